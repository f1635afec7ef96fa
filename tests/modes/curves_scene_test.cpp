/*
 * Plays the Curves scene at a fixed 60 frames a second and reads its state back as JSON from
 * CurvesDump. Because the step is fixed, progress, point counts and alphas can be checked at exact
 * frame numbers. The fixture counts the frames played since the scene was loaded, and At steps
 * only the difference, so checkpoints must be asked for in rising order and a test that steps the
 * engine itself must add to the count. The last test leaves the dump aside and projects the drawn
 * lines through the camera.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/ui/ui_rect.h"
#include "modes/curves_scene.h"
#include "progress/scene_name.h"

namespace boltsquad {
namespace {

using Json = nlohmann::ordered_json;
constexpr float Dt = 1.0f / 60;

class CurvesSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterContent();
        // A fatal failure here makes the framework skip the test body, so no test runs without the
        // scene.
        ASSERT_TRUE(engine.LoadScene(CurvesSceneName));
    }
    // Plays up to `frame` frames since the scene was built.
    Json At(int frame) {
        // Steps only what is missing: At(200) after At(190) plays 10 frames. A frame earlier than
        // the last one would give a negative count.
        engine.StepFrames(frame - _played, Dt);
        _played = frame;
        return CurvesDump(engine);
    }
    // The result refers into `list`, so the dump must outlive it. A temporary dump is fine within
    // a single expression.
    static const Json& Entry(const Json& list, const std::string& name) {
        for (const Json& entry : list)
            if (entry["name"] == name) return entry;
        // Static, so that the reference returned for a missing name stays valid. The failure is
        // recorded and the test goes on.
        static const Json none;
        ADD_FAILURE() << "no " << name;
        return none;
    }
    void PressKey(const char* key) {
        InputSystem& input = engine.System<InputSystem>();
        // Down and up both arrive before the step, so the whole press falls within one frame.
        input.KeyDown(key);
        input.KeyUp(key);
        engine.Step(Dt);
        ++_played;
    }

    // Declared before the engine, so it is built first and destroyed last, and captures what the
    // engine logs while loading or going away.
    LogCapture _log;
    Engine engine;
    int _played = 0;
};

TEST_F(CurvesSceneTest, TheSceneIsRegisteredBesideTheGameByNameAndIndex) {
    EXPECT_EQ(engine.ActiveSceneIndex(), CurvesSceneIndex);
    EXPECT_EQ(engine.ActiveSceneName(), EnumName(SceneName::Curves));
    EXPECT_EQ(ParseEnum<SceneName>("Curves"), SceneName::Curves);
    // A second engine shows that the dump depends on the engine it is given, and that the index
    // loads the scene as the name does.
    Engine other;
    EXPECT_TRUE(CurvesDump(other).is_null());  // nothing loaded there
    EXPECT_TRUE(other.LoadScene(CurvesSceneIndex));
    EXPECT_FALSE(CurvesDump(other).is_null());
}

struct FollowerCase {
    const char* Name;
    const char* Kind;
    double Progress;
    bool GoingForward;  // or, for the curve follower, finished
};

// Each follower's progress after one and three seconds: the one-pass walkers have run, the
// loop has wrapped, the ping-pong has turned, the curve follower has finished.
TEST_F(CurvesSceneTest, EveryFollowerMovesAlongItsPathInItsMode) {
    // At frame 60 the curve runner is a third of the way, a pace of 180 frames for the whole, so
    // by frame 190 it has stopped at 1. PathOnce covers 0.25 a second: 190 / 60 * 0.25 = 0.792.
    const std::vector<std::pair<int, std::vector<FollowerCase>>> checkpoints = {
        {60,
         {{"PathOnce", "PathFollower", 0.25, true},
          {"PathLoop", "PathFollower", 0.7, true},
          {"PathPingPong", "PathFollower", 0.536, true},
          {"Crawler", "SplineCrawler", 0.893, true},
          {"CurveRunner", "CurveFollower", 0.333, false}}},
        {190,
         {{"PathOnce", "PathFollower", 0.792, true},
          {"PathLoop", "PathFollower", 0.133, true},
          {"PathPingPong", "PathFollower", 0.845, false},
          {"Crawler", "SplineCrawler", 0.202, true},
          {"CurveRunner", "CurveFollower", 1, true}}},
    };
    for (const auto& [frame, cases] : checkpoints) {
        // The frame just before, taken first because the scene cannot go back, to tell whether
        // each follower moved.
        const Json before = At(frame - 1);
        const Json dump = At(frame);
        ASSERT_EQ(dump["followers"].size(), 5u);
        for (const FollowerCase& c : cases) {
            const Json& f = Entry(dump["followers"], c.Name);
            EXPECT_EQ(f["kind"], c.Kind) << c.Name;
            EXPECT_NEAR(f["progress"].get<double>(), c.Progress, 0.002) << c.Name << " at frame " << frame;
            // The curve follower's entry has "finished" where the others have "goingForward"; the
            // case's one flag stands for whichever is there.
            const char* flag = f.contains("finished") ? "finished" : "goingForward";
            EXPECT_EQ(f[flag], c.GoingForward) << c.Name << " " << flag;
            const bool resting = f.contains("finished") && f["finished"] == true;
            // A finished follower must stay exactly where it was, and one still running must have
            // moved within the single frame.
            EXPECT_EQ(f["position"] != Entry(before["followers"], c.Name)["position"], !resting) << c.Name;
        }
    }
    const Json last = CurvesDump(engine);
    EXPECT_EQ(Entry(last["followers"], "PathOnce")["mode"], "Once");
    EXPECT_EQ(Entry(last["followers"], "PathPingPong")["mode"], "PingPong");
    EXPECT_EQ(Entry(last["followers"], "Crawler")["mode"], "Loop");
    EXPECT_FALSE(Entry(last["followers"], "CurveRunner").contains("mode"));
    // The restart every few seconds runs the one-pass walkers again.
    const Json restarted = At(305);
    // The curve runner needs 9 of its 180 frames to reach 0.05, so the restart must come within
    // the last few frames before 305.
    EXPECT_LT(Entry(restarted["followers"], "PathOnce")["progress"].get<double>(), 0.05);
    EXPECT_LT(Entry(restarted["followers"], "CurveRunner")["progress"].get<double>(), 0.05);
    EXPECT_EQ(Entry(restarted["followers"], "CurveRunner")["finished"], false);
}

// The three trails grow together, then each goes its own way: shrunk away, faded out, eaten
// down to its last points; every few seconds all three start again.
TEST_F(CurvesSceneTest, TrailsGrowEraseEachTheirWayAndStartAgain) {
    const Json growing = At(30);
    for (const char* name : {"TrailShrink", "TrailFixedTime", "TrailFade"}) {
        const Json& t = Entry(growing["trails"], name);
        // One point to begin with and four more each frame: 1 + 4 * 30 = 121. Drawing takes 90
        // frames, so progress is 30 / 90 = 0.333.
        EXPECT_EQ(t["points"], 121) << name;
        EXPECT_NEAR(t["progress"].get<double>(), 0.333, 0.002) << name;
        EXPECT_NEAR(t["startAlpha"].get<double>(), 0.6, 0.002) << name;  // brightening as it draws
    }
    EXPECT_EQ(Entry(growing["trails"], "TrailShrink")["mode"], "ShrinkOnFinish");
    EXPECT_EQ(Entry(growing["trails"], "TrailFixedTime")["mode"], "FixedTime");
    EXPECT_EQ(Entry(growing["trails"], "TrailFade")["mode"], "Fade");

    const Json complete = At(100);
    // The fixed-time trail still has all its points here, so its count serves as the measure for
    // the others.
    const int whole = Entry(complete["trails"], "TrailFixedTime")["points"];
    EXPECT_NEAR(whole, 1 + 4 * 90, 4);
    // Ten frames after the drawing ended, progress reads 9999 rather than 1.
    for (const Json& t : complete["trails"]) EXPECT_EQ(t["progress"], 9999) << t["name"];
    EXPECT_LT(Entry(complete["trails"], "TrailShrink")["points"].get<int>(), whole);
    // Fading changes the alpha and leaves the points alone, here and when the trail is invisible
    // at frame 200.
    EXPECT_EQ(Entry(complete["trails"], "TrailFade")["points"], whole);
    EXPECT_NEAR(Entry(complete["trails"], "TrailFade")["startAlpha"].get<double>(), 0.85, 0.04);

    const Json erasing = At(200);
    EXPECT_EQ(Entry(erasing["trails"], "TrailShrink")["points"], 0);
    EXPECT_EQ(Entry(erasing["trails"], "TrailFade")["startAlpha"], 0);
    EXPECT_EQ(Entry(erasing["trails"], "TrailFade")["points"], whole);
    const int eaten = Entry(erasing["trails"], "TrailFixedTime")["points"];
    EXPECT_TRUE(eaten < whole && eaten > 6) << eaten;
    // The erasing stops at 6 points instead of emptying the trail.
    EXPECT_EQ(Entry(At(290)["trails"], "TrailFixedTime")["points"], 6);

    const Json restarted = At(305);
    for (const Json& t : restarted["trails"]) {
        // The limit of 0.07 is about 6 of the 90 drawing frames; five frames in, progress is 5 /
        // 90 = 0.056 and a trail has 21 points.
        EXPECT_LT(t["progress"].get<double>(), 0.07) << t["name"];
        EXPECT_LE(t["points"].get<int>(), 1 + 4 * 5) << t["name"];
        EXPECT_GT(t["startAlpha"].get<double>(), 0.35) << t["name"];
    }
    // The message is evaluated only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(_log.Lines().empty()) << _log.Lines().front().Text;
}

TEST_F(CurvesSceneTest, EachNumberKeyRestartsItsOwnTrail) {
    At(200);  // the shrinking trail gone, the fading one faded, the other being eaten
    const std::vector<std::pair<const char*, const char*>> keys = {
        {"1", "TrailShrink"}, {"3", "TrailFade"}, {"2", "TrailFixedTime"}};
    for (auto [key, name] : keys) {
        const Json before = CurvesDump(engine);
        PressKey(key);
        // The trail restarts in the frame of the key press and draws its first step in this one: 1
        // / 90 of the way, 1 + 4 points.
        engine.Step(Dt);
        ++_played;
        const Json after = CurvesDump(engine);
        for (const Json& t : after["trails"]) {
            const Json& old = Entry(before["trails"], t["name"]);
            if (t["name"] == name) {
                EXPECT_NEAR(t["progress"].get<double>(), 1.0 / 90, 0.002) << key;
                EXPECT_EQ(t["points"], 5) << key;
                EXPECT_NEAR(t["startAlpha"].get<double>(), 0.4, 0.01) << key;
            } else {
                // A restart would drop the progress to almost nothing. It may rise, since a trail
                // restarted by an earlier key is drawing again.
                EXPECT_GE(t["progress"].get<double>(), old["progress"].get<double>())
                    << key << " left " << t["name"];
            }
        }
    }
}

// The whole scene stays on the screen, below the title, whatever the screen's shape: in one
// column on a portrait screen, the trails beside the rest on a landscape one.
TEST_F(CurvesSceneTest, TheViewFramesEveryPieceOnAnyScreen) {
    // At 80 of 90 frames the trails are nearly drawn in full, so the view is tested with long
    // lines.
    At(80);
    const std::vector<glm::vec2> screens = {{540, 960}, {1280, 720}, {1080, 1080}, {400, 1000}, {1920, 600}};
    for (glm::vec2 screen : screens) {
        engine.System<CameraSystem>().SetScreenSize(screen);
        // Lets the camera and the layout follow the new size before anything is measured.
        engine.Step(Dt);
        Camera* camera = Camera::Main(engine);
        ASSERT_NE(camera, nullptr);
        SceneObject* root = engine.Scene().FindByName("Curves");
        ASSERT_NE(root, nullptr);
        // Read again for each size. Screen y grows upwards, so the title's lower edge is its Min.y
        // and the lines must stay under it.
        const float titleBottom = root->FindDeep("CurvesTitle")->GetComponent<UiRect>()->ScreenRect().Min.y;
        int points = 0;
        for (const LineRenderer* line : root->GetComponentsInChildren<LineRenderer>())
            for (glm::vec3 world : line->WorldPositions()) {
                const glm::vec3 p = camera->WorldToScreenPoint(world);
                ++points;
                EXPECT_TRUE(p.x > 0 && p.x < screen.x && p.y > 0 && p.y < titleBottom)
                    << line->Object().Name() << " at " << p.x << ", " << p.y << " on " << screen.x << "x"
                    << screen.y;
            }
        // Without this the loop would pass on a scene that draws nothing.
        EXPECT_GT(points, 500);
    }
}

}  // namespace
}  // namespace boltsquad
