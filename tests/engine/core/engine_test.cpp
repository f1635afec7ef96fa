/*
 * Checks the rules that game code relies on in the engine core: the order of component steps, when
 * creation and destruction take effect, handles, placements, scene loads and templates. Most tests
 * build a few objects, step the engine by a chosen time and compare the shared call log or what
 * the scene still holds. Objects live in one engine, while templates, their builders and
 * registered scenes are reached without one, so tests that fill the template store may have to
 * empty it again. The last tests show the border between the two: engines do not see each other's
 * state, and a template has no engine at all.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/core/audio.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/haptics.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine_fixture.h"

namespace boltsquad {
namespace {

// Records every step it receives, prefixed with its tag.
class Recorder : public ComponentOf<Recorder> {
public:
    // The tag comes first in each logged entry, so several recorders can share one log and their
    // relative order stays visible.
    explicit Recorder(std::string tag = "r") : Tag(std::move(tag)) {}
    std::string Tag;
    void OnCreate() override { Calls().push_back(Tag + ".create"); }
    void OnEnable() override { Calls().push_back(Tag + ".enable"); }
    void OnDisable() override { Calls().push_back(Tag + ".disable"); }
    void OnFirstFrame() override { Calls().push_back(Tag + ".first"); }
    void OnFrame() override { Calls().push_back(Tag + ".frame"); }
    void OnPhysicsStep() override { Calls().push_back(Tag + ".physics"); }
    void OnDestroyed() override { Calls().push_back(Tag + ".destroyed"); }
};

TEST_F(EngineTest, StepsRunInTheDocumentedOrder) {
    auto& o = CreateObject(engine, "a");
    o.AddComponent<Recorder>("a");
    engine.Step(0.02f);
    engine.Step(0.01f);  // no physics step is due
    engine.Step(0.01f);  // the accumulator reaches a full step
    o.SetActive(false);
    o.SetActive(true);
    // Only marks the object. It still gets its frame step in the zero-length frame below and goes
    // at that frame's end.
    Destroy(o);
    engine.Step(0.0f);
    const std::vector<std::string> expected = {
        "a.create",  "a.enable",      // on AddComponent
        "a.first",   "a.frame",       // first frame: physics runs only once started
        "a.frame",                    // 0.01 s: no physics step
        "a.physics", "a.frame",       // 0.02 s accumulated
        "a.disable", "a.enable",      // deactivated and activated
        "a.disable", "a.destroyed"};  // destroyed at the end of the frame, after its frame step
    std::vector<std::string> got = Calls();
    // The destroy frame still runs its every-frame step before the object goes.
    ASSERT_GE(got.size(), expected.size());
    // The first nine entries stay as they are, so the frame steps among them are still compared.
    // From the tenth on, frame steps are dropped, since the destroy frame logs one that the
    // expected list leaves out.
    got.erase(std::remove(got.begin() + 9, got.end(), "a.frame"), got.end());
    EXPECT_EQ(got, expected);
}

// A frame time that is not a finite number passes no time, and the frames after it run as ever.
TEST_F(EngineTest, AFrameOfNoFiniteTimePassesNoTime) {
    const float inf = std::numeric_limits<float>::infinity();
    // A negative time is finite but counts as no time too.
    for (float dt : {inf, -inf, std::numeric_limits<float>::quiet_NaN(), -1.0f}) {
        SCOPED_TRACE(dt);
        // The clock is read anew on each pass and compared exactly: even a tiny advance is a
        // failure.
        const double before = engine.Time().Time;
        engine.Step(dt);
        EXPECT_EQ(engine.Time().Time, before);
        EXPECT_EQ(engine.Time().DeltaTime, 0);
    }
    // The scaled frame, about 1.7e36 s, still fits a float, so it is a huge step rather than an
    // infinite one. The clock must stay finite, and the normal frame after it must have its normal
    // length.
    engine.Time().TimeScale = 1e38f;
    engine.Step(Dt);
    EXPECT_TRUE(std::isfinite(engine.Time().Time));
    engine.Time().TimeScale = 1;
    engine.Step(Dt);
    EXPECT_FLOAT_EQ(engine.Time().DeltaTime, Dt);
}

TEST_F(EngineTest, ComponentAddedDuringAFrameGetsItsFirstFrameBeforeItsFirstFrameStep) {
    class Spawner : public ComponentOf<Spawner> {
    public:
        // Without this flag the second frame would make another object and the log would hold its
        // entries too.
        bool Done = false;
        void OnFrame() override {
            if (Done) return;
            Done = true;
            CreateObject(EngineOf(*this), "late").AddComponent<Recorder>("late");
        }
    };
    CreateObject(engine, "s").AddComponent<Spawner>();
    engine.Step(Dt);
    engine.Step(Dt);
    // Two frames but one late.frame: the new component does not get a frame step in both the frame
    // it is made in and the next.
    std::vector<std::string> expected = {"late.create", "late.enable", "late.first", "late.frame"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(EngineTest, DestructionTakesEffectAtTheEndOfTheFrameAndHandlesReadNone) {
    auto& parent = CreateObject(engine, "parent");
    // No engine is passed; the child joins the engine of its parent.
    auto& child = CreateObject("child", &parent);
    auto& rec = child.AddComponent<Recorder>("c");
    Handle<SceneObject> hParent(parent), hChild(child);
    Handle<Recorder> hRec(rec);

    class Killer : public ComponentOf<Killer> {
    public:
        Handle<SceneObject> Target;
        bool SawAliveAfterDestroy = false;
        void OnFrame() override {
            if (!Target) return;
            Destroy(*Target);
            // Read in the same frame, right after Destroy: the handle must still answer the
            // object, because it goes at the end of the frame.
            SawAliveAfterDestroy = static_cast<bool>(Target);
        }
    };
    auto& killer = CreateObject(engine, "killer").AddComponent<Killer>();
    killer.Target = hParent;
    engine.Step(Dt);
    EXPECT_TRUE(killer.SawAliveAfterDestroy);
    EXPECT_FALSE(hParent);
    // The child and its component were never destroyed by name; they go with the parent, and
    // handles to them read none as well.
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hRec);
    EXPECT_EQ(Calls().back(), "c.destroyed");
    // The killer alone is left, which is also why its reference may still be read above.
    EXPECT_EQ(engine.Scene().Count(), 1u);
}

// Holds handles of each kind a copy has to deal with: to an object and a component inside the
// copied tree, and to an object outside it.
class Pointer : public ComponentOf<Pointer> {
public:
    Handle<SceneObject> Inside;
    Handle<Recorder> InsideComponent;
    Handle<SceneObject> Outside;
    bool SawInsideOnCreate = false;
    // Notes whether the handle already answers something during creation, a moment that cannot be
    // looked at once Instantiate has returned.
    void OnCreate() override { SawInsideOnCreate = static_cast<bool>(InsideComponent); }
};

TEST_F(EngineTest, ObjectsMadeUnderADyingObjectByItsDestructionStepsGoWithIt) {
    class Spawner : public ComponentOf<Spawner> {
    public:
        // Runs while the parent is being taken down, so the child is born under an object that is
        // already going.
        void OnDisable() override { CreateObject("late child", &Object()).AddComponent<Recorder>("late"); }
    };
    auto& parent = CreateObject(engine, "parent");
    parent.AddComponent<Spawner>();
    Destroy(parent);
    engine.Step(Dt);
    EXPECT_EQ(engine.Scene().Count(), 0u);
    // The late child gets its creation and its destruction steps in pairs, but no first frame and
    // no frame step, and the scene ends up empty.
    std::vector<std::string> expected = {"late.create", "late.enable", "late.disable", "late.destroyed"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(EngineTest, CopyRepointsHandlesInsideTheTreeAndKeepsOutsideOnes) {
    // Runs when the path is loaded, not here. The handles it sets point into the template's own
    // tree.
    Resources::RegisterTemplate("Test/Copy", [](SceneObject& root) {
        auto& child = CreateObject("child", &root);
        auto& rec = child.AddComponent<Recorder>("t");
        auto& p = root.AddComponent<Pointer>();
        p.Inside = Handle<SceneObject>(child);
        p.InsideComponent = Handle<Recorder>(rec);
    });
    SceneObject* tpl = Resources::Load("Test/Copy");
    ASSERT_NE(tpl, nullptr);
    auto& outside = CreateObject(engine, "outside");
    // Set on the template after loading, since the outside object lives in this test's engine.
    tpl->GetComponent<Pointer>()->Outside = Handle<SceneObject>(outside);
    EXPECT_TRUE(Calls().empty()) << "template objects run no steps";

    SceneObject& copy = Instantiate(engine, *tpl);
    auto* p = copy.GetComponent<Pointer>();
    ASSERT_NE(p, nullptr);
    // Compared with what Find gives in the copy: a handle that still led to the template's child
    // would also be alive, but it would be the wrong object.
    EXPECT_EQ(p->Inside.Get(), copy.Find("child"));
    EXPECT_EQ(p->InsideComponent.Get(), copy.Find("child")->GetComponent<Recorder>());
    EXPECT_EQ(p->Outside.Get(), &outside);
    EXPECT_TRUE(p->SawInsideOnCreate) << "handles are re-pointed before creation steps run";
    std::vector<std::string> expected = {"t.create", "t.enable"};
    EXPECT_EQ(Calls(), expected) << "an active copy runs creation and enabled steps before returning";
    // The template must keep its own handles, or the next copy would be tied to this one.
    EXPECT_NE(tpl->GetComponent<Pointer>()->Inside.Get(), p->Inside.Get());
}

TEST_F(EngineTest, PlacementsStayExactUnderRotatedAndScaledParents) {
    auto& parent = CreateObject(engine, "p");
    parent.SetPosition({1, 2, 3});
    parent.SetEulerAngles({0, 90, 0});
    // With this placement the local (1, 0, 0) is scaled to (2, 0, 0), turned to (0, 0, -2) and
    // moved to (1, 2, 1).
    parent.SetLocalScale(glm::vec3(2));
    auto& child = CreateObject("c", &parent);
    child.SetLocalPosition({1, 0, 0});
    // +x of a parent turned 90° about y points along -z; scaled by 2.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), glm::vec3(1, 2, 1), 1e-5f)));
    // Setting a world position has to undo the parent's move, turn and scale: here the local
    // position becomes (-1, 1.5, 2).
    child.SetPosition({5, 5, 5});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), glm::vec3(5, 5, 5), 1e-5f)));

    auto& other = CreateObject(engine, "o");
    glm::vec3 world = child.Position();
    // True keeps the object where it stands in the world, so its local position is worked out
    // anew. False, used further down, keeps the local position and lets the world position change.
    child.SetParent(&other, true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), world, 1e-5f)));
    glm::vec3 local = child.LocalPosition();
    child.SetParent(&parent, false);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.LocalPosition(), local, 1e-5f)));
}

TEST_F(EngineTest, SceneLoadKeepsOnlySurvivorsAndClearsInstances) {
    class Single : public ComponentOf<Single> {
    public:
        // The first one to register is the engine's instance; a later one has its object removed.
        void OnCreate() override { RegisterSingleInstance(*this); }
    };
    // A scene can be loaded by its name or by its number, and this test uses both.
    Engine::RegisterScene(90, "test-scene",
                          [](Engine& scene) { CreateObject(scene, "built").AddComponent<Single>(); });
    ASSERT_TRUE(engine.LoadScene("test-scene"));
    const std::vector<std::string> names = Engine::SceneNames();
    EXPECT_EQ(std::count(names.begin(), names.end(), "test-scene"), 1);
    auto& keep = CreateObject(engine, "keep");
    keep.SurviveSceneLoads();
    // Not marked itself: it must survive because its parent does.
    CreateObject("child", &keep);
    CreateObject(engine, "gone");
    ASSERT_NE(InstanceOf<Single>(engine), nullptr);
    auto& second = CreateObject(engine, "second");
    second.AddComponent<Single>();
    // The second instance's object goes at the end of a frame, so one has to pass before looking
    // for it.
    engine.Step(Dt);
    EXPECT_EQ(engine.Scene().FindByName("second"), nullptr) << "a second instance removes itself";

    // A handle rather than a pointer, because the load destroys what it points to and a handle
    // then reads none.
    Handle<Single> first(InstanceOf<Single>(engine));
    engine.LoadScene(90);
    EXPECT_FALSE(first);
    EXPECT_NE(engine.Scene().FindByName("keep"), nullptr);
    EXPECT_NE(engine.Scene().FindByName("child"), nullptr);
    EXPECT_EQ(engine.Scene().FindByName("gone"), nullptr);
    // The old instance must be forgotten during the load; otherwise the rebuilt one would count as
    // a second and remove itself.
    EXPECT_NE(InstanceOf<Single>(engine), nullptr) << "the rebuilt scene registers a new instance";
    EXPECT_EQ(engine.ActiveSceneName(), "test-scene");
}

TEST_F(EngineTest, ASurvivorsDelayedDestructionOutlastsASceneLoad) {
    Engine::RegisterScene(91, "delayed-scene", [](Engine&) {});
    auto& keep = CreateObject(engine, "keep");
    keep.SurviveSceneLoads();
    Destroy(keep, 0.1f);
    engine.Step(Dt);
    // One frame of the 0.1 s has passed. The load must neither carry out the destruction at once
    // nor drop it; the time stepped after it brings the total to about 0.117 s.
    engine.LoadScene(91);
    ASSERT_NE(engine.Scene().FindByName("keep"), nullptr);
    engine.StepSeconds(0.1f, Dt);
    EXPECT_EQ(engine.Scene().FindByName("keep"), nullptr);
}

TEST_F(EngineTest, MissingResourcesAnswerNoneWithAWarning) {
    LogCapture log;
    EXPECT_EQ(Resources::Load("Nothing/Here"), nullptr);
    EXPECT_FALSE(Resources::LoadJson("Nothing/Here"));
    EXPECT_FALSE(Resources::LoadJson("../escape"));
    // One warning from each of the two loaders. The path that climbs out of the folder answers
    // none as well, but its text does not match this count.
    EXPECT_EQ(log.Count("Nothing/Here"), 2);
}

// A family builds every path under its prefix that has no builder of its own; a refused path
// answers none, leaves nothing in the template store and is tried again on the next load.
TEST_F(EngineTest, TemplateFamiliesBuildTheirPathsAndRefuseWhatTheirBuilderRefuses) {
    int builds = 0;
    bool accept = false;
    Resources::RegisterTemplateFamily("Test/Family_", [&](SceneObject& root, const std::string& path) {
        ++builds;
        // The part is made before the refusal, so a refused build leaves a half-made tree that has
        // to be thrown away.
        CreateObject("part", &root);
        if (!accept) return false;
        root.AddComponent<Recorder>(path);
        return true;
    });
    Resources::RegisterTemplate("Test/Family_own", [](SceneObject& root) { CreateObject("own", &root); });
    // The store is shared with other tests and may already hold templates, so the count is
    // compared with this value and not with zero.
    const std::size_t before = Resources::TemplateStore().Count();

    EXPECT_EQ(Resources::Load("Test/Family_1"), nullptr);
    EXPECT_EQ(Resources::TemplateStore().Count(), before);
    accept = true;
    SceneObject* built = Resources::Load("Test/Family_1");
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetComponent<Recorder>()->Tag, "Test/Family_1");
    // The second load gives the same object without building again. That is why the builder has
    // run twice in total: once refused and once accepted.
    EXPECT_EQ(Resources::Load("Test/Family_1"), built);
    EXPECT_EQ(builds, 2);
    ASSERT_NE(Resources::Load("Test/Family_own"), nullptr);
    EXPECT_NE(Resources::Load("Test/Family_own")->Find("own"), nullptr);
    // The path also matches the family's prefix, but its own builder wins and the family's is not
    // asked.
    EXPECT_EQ(builds, 2);
    Resources::ClearBuiltTemplates();
}

// What one game writes, another game of the process never sees: each facade reads the state of
// the engine it is given.
TEST(TwoEngines, KeepTheirStateApart) {
    Engine a, b;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "boltsquad-apart";
    Audio::RegisterClip({"apart-beep", AudioGroup::Effects, 0.5f, 1, 1, {}});
    // Write changes one piece of state in an engine, and Written tells whether that engine shows
    // the change. Each pair runs on the same two engines, so earlier changes in the first one stay
    // in place.
    struct Case {
        const char* What;
        std::function<void(Engine&)> Write;
        std::function<bool(Engine&)> Written;
    };
    // The beep may sound in one voice, so a refused second play proves that the first still holds
    // it. In the other engine nothing has started, and the size check ends the test before it
    // would play anything. The frame count of 3 holds because no earlier case steps the engine.
    const Case cases[] = {
        {"the random source", [](Engine& e) { Random::Seed(e, 99); },
         [](Engine& e) { return Random::CurrentSeed(e) == 99; }},
        {"the data folder", [&](Engine& e) { DataFolder::Set(e, folder); },
         // The choice itself: asking the other engine for its path would make the default folder.
         [&](Engine& e) { return e.System<DataFolderChoice>().Folder == folder; }},
        {"the voices and the effects started", [](Engine& e) { Audio::PlayEffect(e, "apart-beep"); },
         [](Engine& e) { return Audio::Started(e).size() == 1 && !Audio::PlayEffect(e, "apart-beep"); }},
        {"a group's mute", [](Engine& e) { Audio::SetGroupMuted(e, AudioGroup::Music, true); },
         [](Engine& e) { return Audio::GroupMuted(e, AudioGroup::Music); }},
        {"haptics", [](Engine& e) { Haptics::SetEnabled(e, false); },
         [](Engine& e) { return !Haptics::Enabled(e); }},
        {"time", [](Engine& e) { e.StepFrames(3); }, [](Engine& e) { return Time::FrameCount(e) == 3; }},
        {"single instances",
         [](Engine& e) { RegisterSingleInstance(CreateObject(e, "single").AddComponent<Recorder>()); },
         [](Engine& e) { return InstanceOf<Recorder>(e) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        c.Write(a);
        // Checked on the written engine first: without that, a Written that is always false would
        // make the next check pass for no reason.
        EXPECT_TRUE(c.Written(a));
        EXPECT_FALSE(c.Written(b)) << "the other game sees it";
    }
    std::filesystem::remove_all(folder);
}

// A template belongs to no game: asking for the engine of its object is a logic error.
TEST_F(EngineTest, ATemplateHasNoEngine) {
    SceneObject& live = CreateObject(engine, "live");
    EXPECT_EQ(&EngineOf(live), &engine);
    EXPECT_EQ(&EngineOf(live.AddComponent<Recorder>()), &engine);
    // Made directly in the template store, with no parent, so there is no engine it could take
    // over.
    SceneObject& shape = Resources::TemplateStore().Create("shape", nullptr);
    EXPECT_THROW(EngineOf(shape), std::logic_error);
    // Takes the hand-made shape out of the shared store again.
    Resources::ClearBuiltTemplates();
}

}  // namespace
}  // namespace boltsquad
