#include "modes/curves_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "curves/bezier_curve.h"
#include "curves/bezier_line_renderer.h"
#include "curves/bezier_spline.h"
#include "curves/curve_follower.h"
#include "curves/path_follower.h"
#include "curves/spline_crawler.h"
#include "curves/static_line_renderer.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/ui.h"
#include "modes/curves_director.h"
#include "modes/dump_numbers.h"
#include "modes/scene_exit.h"

namespace boltsquad {

namespace {

// The objects the dump reads, by name.
constexpr const char* RootName = "Curves";
constexpr const char* PathFollowerNames[] = {"PathOnce", "PathLoop", "PathPingPong"};
constexpr const char* CrawlerName = "Crawler";
constexpr const char* CurveRunnerName = "CurveRunner";
constexpr const char* TrailNames[] = {"TrailShrink", "TrailFixedTime", "TrailFade"};

const Colour Caption(0.86f, 0.89f, 0.96f, 1);
const Colour Dim(0.62f, 0.67f, 0.78f, 1);
const Colour OnceColour(1.0f, 0.62f, 0.18f, 1);
const Colour LoopColour(0.40f, 0.88f, 0.42f, 1);
const Colour PingPongColour(0.35f, 0.72f, 1.0f, 1);
const Colour CrawlerColour(0.96f, 0.42f, 0.86f, 1);
const Colour CurveColour(1.0f, 0.86f, 0.30f, 1);

// The pieces lie on a dark board, seen from straight above with +z up the screen: x runs from
// -4 to 4 and "across" (z) from the trails at the bottom to the followers' spline at the top.
// Paths run a little above the board, so that the followers sit on it. The board reaches well
// past the view on every screen; the view frames the box around the pieces and their captions.
constexpr float PathHeight = 0.21f;
constexpr float PathBase = 4.6f;  // the followers' spline swings 1.2 either side of this line
constexpr float TrailBases[] = {-2.5f, -5.1f, -7.7f};
constexpr float CaptionLeft = -4.3f;
const FramingBox PortraitBox{{-4.8f, 0, -9}, {4.8f, 0, 8.1f}};
// On a landscape screen the trails stand to the right of the rest, their top row level with the
// followers' spline.
const glm::vec3 TrailsBeside{10, 0, 8.3f};
const FramingBox LandscapeBox{{-4.8f, 0, -1.1f}, {14.8f, 0, 8.1f}};

glm::vec3 OnBoard(float x, float across) { return {x, PathHeight, across}; }

LineRenderer& AddLine(SceneObject& object, Colour colour, float width) {
    LineRenderer& line = object.AddComponent<LineRenderer>();
    line.SetWidth(width, width);
    line.AddMaterial(Material(object.Name(), colour));
    return line;
}

SceneObject& AddBody(SceneObject& parent, const char* name, MeshKind kind, Colour colour, glm::vec3 scale) {
    SceneObject& object = CreateObject(name, &parent);
    SceneObject& body = CreateObject(std::string(name) + "Body", &object);
    body.SetLocalScale(scale);
    body.AddComponent<MeshRenderer>(kind, Material(name, colour));
    return object;
}

// Where a label's pivot is, the point that the director keeps it on: a caption's left middle,
// or the bottom or top middle of a tag riding above or below a moving piece.
enum class LabelPlace { Caption, Above, Below };

UiRect& AddLabel(SceneObject& canvas, const std::string& name, const std::string& value, int size,
                 Colour colour, LabelPlace place) {
    SceneObject& object = CreateObject(name, &canvas);
    UiRect& rect = object.AddComponent<UiRect>();
    const bool caption = place == LabelPlace::Caption;
    const glm::vec2 pivot =
        caption ? glm::vec2(0, 0.5f) : glm::vec2(0.5f, place == LabelPlace::Above ? 0 : 1);
    rect.Place({0, 0}, {0, 0}, {caption ? 1000.0f : 360.0f, size * 1.3f}, pivot);
    Text& text = object.AddComponent<Text>(value, size);
    text.Alignment = caption                      ? UiAlignment::MiddleLeft
                     : place == LabelPlace::Above ? UiAlignment::LowerCenter
                                                  : UiAlignment::UpperCenter;
    text.SetColour(colour);
    return rect;
}

// A wave of two curves from x = -4 to 4 along the line `base`: up the screen over the left half,
// down over the right half.
std::vector<glm::vec3> Wave(float base, float height) {
    return {OnBoard(-4, base), OnBoard(-2.7f, base + height), OnBoard(-1.3f, base + height),
            OnBoard(0, base),  OnBoard(1.3f, base - height),  OnBoard(2.7f, base - height),
            OnBoard(4, base)};
}

void BuildBoard(SceneObject& root) {
    SceneObject& board = CreateObject("Board", &root);
    board.SetPosition({0, -0.05f, 0});
    board.SetLocalScale({200, 0.1f, 200});
    board.AddComponent<MeshRenderer>(MeshKind::Box, Material("Board", Colour(0.11f, 0.13f, 0.19f, 1)));
}

// The spline of three curves that the followers share, drawn once as a static line.
BezierSpline& BuildPath(SceneObject& root) {
    SceneObject& object = CreateObject("Path", &root);
    BezierSpline& spline = object.AddComponent<BezierSpline>();
    const float b = PathBase, h = 1.6f;
    spline.Points = {OnBoard(-4, b),         OnBoard(-3.3f, b + h), OnBoard(-2, b + h), OnBoard(-1.33f, b),
                     OnBoard(-0.67f, b - h), OnBoard(0.67f, b - h), OnBoard(1.33f, b),  OnBoard(2, b + h),
                     OnBoard(3.3f, b + h),   OnBoard(4, b)};
    // The joints' neighbours mirror each other, so the path turns smoothly through them.
    spline.modes = {BezierControlPointMode::Free, BezierControlPointMode::Mirrored,
                    BezierControlPointMode::Mirrored, BezierControlPointMode::Free};
    AddLine(object, Caption, 0.07f);
    StaticLineRenderer& drawn = object.AddComponent<StaticLineRenderer>();
    drawn.Spline = &spline;
    drawn.Draw();
    return spline;
}

struct Walkers {
    std::vector<PathFollower*> Paths;
    SplineCrawler* Crawler = nullptr;
    CurveFollower* Runner = nullptr;
};

Walkers BuildWalkers(SceneObject& root, BezierSpline& path) {
    Walkers walkers;
    struct Setting {
        PathFollower::SplineWalkerMode Mode;
        float Duration, Start;
        Colour Look;
    };
    const Setting settings[] = {{PathFollower::SplineWalkerMode::Once, 4, 0, OnceColour},
                                {PathFollower::SplineWalkerMode::Loop, 5, 0.5f, LoopColour},
                                {PathFollower::SplineWalkerMode::PingPong, 3.5f, 0.25f, PingPongColour}};
    for (int i = 0; i < 3; ++i) {
        SceneObject& object =
            AddBody(root, PathFollowerNames[i], MeshKind::Sphere, settings[i].Look, glm::vec3(0.42f));
        PathFollower& follower = object.AddComponent<PathFollower>();
        follower.spline = &path;
        follower.mode = settings[i].Mode;
        follower.duration = settings[i].Duration;
        follower.progress = settings[i].Start;
        object.SetLocalPosition(path.GetPoint(follower.progress));
        walkers.Paths.push_back(&follower);
    }

    // A long box, so that its turning along the path shows.
    SceneObject& crawlerObject =
        AddBody(root, CrawlerName, MeshKind::Box, CrawlerColour, {0.75f, 0.22f, 0.22f});
    SplineCrawler& crawler = crawlerObject.AddComponent<SplineCrawler>();
    crawler.spline = &path;
    crawler.mode = SplineCrawler::SplineWalkerMode::Loop;
    crawler.duration = 7;
    crawler.LookForward = true;
    crawler.progress = 0.75f;
    crawlerObject.SetPosition(path.GetPoint(crawler.progress));
    walkers.Crawler = &crawler;

    // One curve on an object of its own, drawn from its points in world space.
    SceneObject& curveObject = CreateObject("Curve", &root);
    curveObject.SetPosition(OnBoard(-3.8f, 0.3f));
    BezierCurve& curve = curveObject.AddComponent<BezierCurve>();
    curve.points = {{0, 0, 0}, {2.5f, 0, 2.2f}, {5, 0, -1.8f}, {7.6f, 0, 0.6f}};
    LineRenderer& curveLine = AddLine(curveObject, CurveColour * Colour(1, 1, 1, 0.55f), 0.05f);
    std::vector<glm::vec3> samples;
    for (int i = 0; i <= 48; ++i) samples.push_back(curve.GetPoint(static_cast<float>(i) / 48));
    curveLine.SetPositions(std::move(samples));
    SceneObject& runnerObject = AddBody(root, CurveRunnerName, MeshKind::Box, CurveColour, glm::vec3(0.36f));
    CurveFollower& runner = runnerObject.AddComponent<CurveFollower>();
    runner.curve = &curve;
    runner.duration = 3;
    runnerObject.SetPosition(curve.GetPoint(0));
    walkers.Runner = &runner;
    return walkers;
}

// One trail over a path of its own, drawn faintly underneath so that the trail's course shows.
// Paths and lines are in the trails' group's space, which moves with the layout.
BezierLineRenderer& BuildTrail(SceneObject& group, int index, BezierLineRenderer::EraseMode mode,
                               Colour look) {
    const std::string name = TrailNames[index];
    SceneObject& pathObject = CreateObject(name + "Path", &group);
    BezierSpline& spline = pathObject.AddComponent<BezierSpline>();
    spline.Points = Wave(TrailBases[index], 0.9f);
    AddLine(pathObject, Colour(0.30f, 0.35f, 0.47f, 1), 0.03f).UseWorldSpace = false;
    StaticLineRenderer& guide = pathObject.AddComponent<StaticLineRenderer>();
    guide.Spline = &spline;
    guide.PointNumber = 48;
    guide.Draw();

    // The line as authored: thin at its oldest end, full at its head. The trail takes these in
    // when it is created, and brightens the line as it draws it.
    SceneObject& object = CreateObject(name, &group);
    LineRenderer& line = AddLine(object, look, 1);
    line.UseWorldSpace = false;
    line.WidthCurve = Curve::Linear(0, 0.04f, 1, 0.16f);

    line.SortingOrder = 1;
    BezierLineRenderer& trail = object.AddComponent<BezierLineRenderer>();
    trail.spline = &spline;
    trail.duration = 1.5f;
    trail.eraseMode = mode;
    trail.lifeTime = 2.2f;
    trail.activeSize = Curve::Linear(0, 0.04f, 1, 0.16f);
    trail.bounceSizeOnComplete = mode == BezierLineRenderer::EraseMode::ShrinkOnFinish;
    trail.changeOpacityOverDuration = true;
    trail.opacityCurve = Curve::Linear(0, 0.4f, 1, 1);
    return trail;
}

void BuildLabels(SceneObject& canvas, CurvesDirector& director, const Walkers& walkers, SceneObject& trails) {
    SceneObject& title = CreateObject("CurvesTitle", &canvas);
    UiRect& titleRect = title.AddComponent<UiRect>();
    titleRect.SetAnchors({0, 1}, {1, 1});
    titleRect.SetPivot({0.5f, 1});
    titleRect.SetSizeDelta({0, 200});
    SceneObject& heading = CreateObject("CurvesHeading", &title);
    heading.AddComponent<UiRect>().Place({0.5f, 1}, {0, -20}, {1000, 100}, {0.5f, 1});
    heading.AddComponent<Text>("CURVES", 84).Alignment = UiAlignment::MiddleCenter;
    SceneObject& hint = CreateObject("CurvesHint", &title);
    hint.AddComponent<UiRect>().Place({0.5f, 1}, {0, -125}, {1000, 60}, {0.5f, 1});
    Text& hintText = hint.AddComponent<Text>("Keys 1, 2, 3 restart the trails", 40);
    hintText.Alignment = UiAlignment::MiddleCenter;
    hintText.SetColour(Dim);

    auto caption = [&](const char* name, const std::string& text, float across, Colour colour,
                       SceneObject* group = nullptr) {
        UiRect& label = AddLabel(canvas, name, text, 32, colour, LabelPlace::Caption);
        if (group) director.PinTo(label, *group, OnBoard(CaptionLeft, across));
        if (!group) director.Pin(label, OnBoard(CaptionLeft, across));
    };
    caption("PathCaption", "StaticLineRenderer: a spline of three curves", PathBase + 2.75f, Caption);
    caption("WalkersCaption", "PathFollower modes and a SplineCrawler", PathBase + 2.2f, Dim);
    caption("CurveCaption", "CurveFollower: once along one curve", 2.5f, CurveColour);
    const char* trailCaptions[] = {"BezierLineRenderer ShrinkOnFinish (key 1)",
                                   "BezierLineRenderer FixedTime (key 2)", "BezierLineRenderer Fade (key 3)"};
    for (int i = 0; i < 3; ++i)
        caption((std::string(TrailNames[i]) + "Caption").c_str(), trailCaptions[i], TrailBases[i] + 1.15f,
                Caption, &trails);

    // Tags ride with the moving pieces: the path followers' above them, the crawler's below, so
    // that the two do not cover each other where they meet.
    auto tag = [&](Component& walker, const std::string& text, Colour colour, LabelPlace place) {
        UiRect& rect = AddLabel(canvas, walker.Object().Name() + "Tag", text, 30, colour, place);
        director.PinTo(rect, walker.Object(), {0, 0, place == LabelPlace::Above ? 0.32f : -0.3f});
    };
    const char* modes[] = {"Once", "Loop", "PingPong"};
    const Colour looks[] = {OnceColour, LoopColour, PingPongColour};
    for (int i = 0; i < 3; ++i) tag(*walkers.Paths[i], modes[i], looks[i], LabelPlace::Above);
    tag(*walkers.Crawler, "Crawler", CrawlerColour, LabelPlace::Below);
    tag(*walkers.Runner, "CurveFollower", CurveColour, LabelPlace::Above);

    director.SetTitle(titleRect);
}

// The component of type T on the scene's object of that name, or null.
template <class T>
const T* Named(SceneObject& root, const char* name) {
    const SceneObject* object = root.FindDeep(name);
    return object ? object->GetComponent<T>() : nullptr;
}

// A walker that has a mode and a direction: a path follower or a crawler.
template <class Walker>
nlohmann::ordered_json WalkerEntry(const char* name, const char* kind, const Walker& walker) {
    return {{"name", name},
            {"kind", kind},
            {"progress", DumpRounded(walker.progress)},
            {"mode", EnumName(walker.mode)},
            {"goingForward", walker.goingForward},
            {"position", DumpPosition(walker.Object().Position())}};
}

}  // namespace

void BuildCurvesScene(Engine& engine) {
    SceneObject& root = engine.Scene().Create(RootName, nullptr);

    // Straight down on the board, +z up the screen; the director places it for the screen's shape.
    SceneObject& cameraObject = CreateObject("Main Camera", &root);
    cameraObject.SetPosition({0, 20, 0});
    cameraObject.LookAt({0, 0, 0}, {0, 0, 1});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.FieldOfView = 45;

    BuildBoard(root);
    BezierSpline& path = BuildPath(root);
    const Walkers walkers = BuildWalkers(root, path);
    SceneObject& trailGroup = CreateObject("Trails", &root);
    BezierLineRenderer* trails[] = {
        &BuildTrail(trailGroup, 0, BezierLineRenderer::EraseMode::ShrinkOnFinish,
                    Colour(1.0f, 0.45f, 0.38f, 1)),
        &BuildTrail(trailGroup, 1, BezierLineRenderer::EraseMode::FixedTime, Colour(0.30f, 0.92f, 0.82f, 1)),
        &BuildTrail(trailGroup, 2, BezierLineRenderer::EraseMode::Fade, Colour(0.72f, 0.56f, 1.0f, 1))};

    SceneObject& canvasObject = CreateObject("CurvesCanvas", &root);
    Canvas& canvas = canvasObject.AddComponent<Canvas>();
    canvas.ScaleMode = CanvasScaleMode::ScaleWithShorterSide;

    // Last, so that it places the labels after every piece has moved in a frame.
    CurvesDirector& director = CreateObject("CurvesDirector", &root).AddComponent<CurvesDirector>();
    const char* keys[] = {"1", "2", "3"};
    for (int i = 0; i < 3; ++i) director.AddTrail(*trails[i], keys[i]);
    director.AddOnePass(*walkers.Paths[0]);
    director.AddOnePass(*walkers.Runner);
    BuildLabels(canvasObject, director, walkers, trailGroup);
    director.SetLayouts(trailGroup, TrailsBeside, PortraitBox, LandscapeBox);
    director.SetView(camera);
    AddSceneExit(root);
}

void RegisterCurvesScene() { Engine::RegisterScene(CurvesSceneIndex, CurvesSceneName, BuildCurvesScene); }

nlohmann::ordered_json CurvesDump(Engine& engine) {
    SceneObject* root = nullptr;
    for (SceneObject* candidate : engine.Scene().Roots())
        if (candidate->Name() == RootName && !candidate->IsDestroyPending()) root = candidate;
    if (!root) return nullptr;

    nlohmann::ordered_json followers = nlohmann::ordered_json::array();
    for (const char* name : PathFollowerNames)
        if (const auto* follower = Named<PathFollower>(*root, name))
            followers.push_back(WalkerEntry(name, "PathFollower", *follower));
    if (const auto* crawler = Named<SplineCrawler>(*root, CrawlerName))
        followers.push_back(WalkerEntry(CrawlerName, "SplineCrawler", *crawler));
    if (const auto* runner = Named<CurveFollower>(*root, CurveRunnerName))
        followers.push_back({{"name", CurveRunnerName},
                             {"kind", "CurveFollower"},
                             {"progress", DumpRounded(runner->progress)},
                             {"finished", runner->finished},
                             {"position", DumpPosition(runner->Object().Position())}});

    nlohmann::ordered_json trails = nlohmann::ordered_json::array();
    for (const char* name : TrailNames)
        if (const auto* trail = Named<BezierLineRenderer>(*root, name)) {
            const LineRenderer* line = trail->lineRenderer.Get();
            trails.push_back({{"name", name},
                              {"mode", EnumName(trail->eraseMode)},
                              {"progress", DumpRounded(trail->progress)},
                              {"points", trail->pointList.size()},
                              {"startAlpha", line ? DumpRounded(line->StartColour().w) : 0.0}});
        }
    nlohmann::ordered_json section;
    section["followers"] = std::move(followers);
    section["trails"] = std::move(trails);
    return section;
}

}  // namespace boltsquad
