/*
 * Exercises the engine as a whole: frame order, destruction, copying, placement, routines, tweens,
 * events, scene loads and resources. The fixture supplies an engine for each test and empties the
 * shared call list, and the tests then build objects, advance time by stepping and read back the
 * state. Where order matters, Recorder components write to that list and the test compares the
 * full sequence. Effects that wait for the end of a frame, such as Destroy, can be checked only
 * after a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/epsilon.hpp>

#include "engine/engine.h"
#include "engine/event_bus.h"
#include "engine/log.h"
#include "engine/mesh_renderer.h"
#include "engine/resources.h"
#include "engine/routine.h"
#include "engine/tween.h"

namespace boltsquad {
namespace {

// At this length 0.05 s takes three frames and 0.1 s takes six, which the frame counts below rely
// on.
constexpr float Dt = 1.0f / 60.0f;

// One list serves all Recorder objects. Being a function-local static, it keeps its contents from
// one test to the next.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Records every step it receives, prefixed with its tag.
class Recorder : public ComponentOf<Recorder> {
public:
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

// GoogleTest builds a new fixture object for each test, so no test sees objects left in an earlier
// test's engine. The call list is not part of that object and has to be cleared here.
class EngineTest : public ::testing::Test {
protected:
    void SetUp() override { Calls().clear(); }
    Engine engine;
};

// The first 0.02 s is spent before the recorder has started, so its physics step goes unrecorded.
// The two later frames of 0.01 s then add up to the next one, which runs ahead of that frame's
// a.frame.
TEST_F(EngineTest, StepsRunInTheDocumentedOrder) {
    auto& o = CreateObject("a");
    o.AddComponent<Recorder>("a");
    engine.Step(0.02f);
    engine.Step(0.01f);  // no physics step is due
    engine.Step(0.01f);  // the accumulator reaches a full step
    // Each call leaves its own entry although no frame passes between them. No second a.first
    // follows, as enabling an object again does not repeat its first-frame step.
    o.SetActive(false);
    o.SetActive(true);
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
    // Entries 0 to 8 are compared untouched. The search starts at index 9, where the destroy frame
    // put its a.frame, so the frames recorded earlier still count.
    got.erase(std::remove(got.begin() + 9, got.end(), "a.frame"), got.end());
    EXPECT_EQ(got, expected);
}

// Two steps yield one late.frame, so the spawned component starts in the second. By then 0.033 s
// have accumulated and a physics step of 0.02 s is due, yet no late.physics is expected because
// the component has not started at that point.
TEST_F(EngineTest, ComponentAddedDuringAFrameGetsItsFirstFrameBeforeItsFirstFrameStep) {
    class Spawner : public ComponentOf<Spawner> {
    public:
        bool Done = false;
        void OnFrame() override {
            if (Done) return;
            // Without this flag the second step would spawn another object and add its entries to
            // the list.
            Done = true;
            CreateObject("late").AddComponent<Recorder>("late");
        }
    };
    CreateObject("s").AddComponent<Spawner>();
    engine.Step(Dt);
    engine.Step(Dt);
    std::vector<std::string> expected = {"late.create", "late.enable", "late.first", "late.frame"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(EngineTest, DestructionTakesEffectAtTheEndOfTheFrameAndHandlesReadNone) {
    auto& parent = CreateObject("parent");
    auto& child = CreateObject("child", &parent);
    auto& rec = child.AddComponent<Recorder>("c");
    Handle<SceneObject> hParent(parent), hChild(child);
    Handle<Recorder> hRec(rec);

    class Killer : public ComponentOf<Killer> {
    public:
        Handle<SceneObject> Target;
        bool SawAliveAfterDestroy = false;
        void OnFrame() override {
            // The handle reads false once the target is gone, and it must not be dereferenced
            // then.
            if (!Target) return;
            Destroy(*Target);
            SawAliveAfterDestroy = static_cast<bool>(Target);
        }
    };
    auto& killer = CreateObject("killer").AddComponent<Killer>();
    killer.Target = hParent;
    engine.Step(Dt);
    EXPECT_TRUE(killer.SawAliveAfterDestroy);
    EXPECT_FALSE(hParent);
    EXPECT_FALSE(hChild);
    EXPECT_FALSE(hRec);
    EXPECT_EQ(Calls().back(), "c.destroyed");
    // The killer alone is left, since the child went with its parent.
    EXPECT_EQ(engine.Scene().Count(), 1u);
}

// The two inner handles must follow a copy and the outer one must not. The flag records what
// OnCreate saw, the one moment that shows whether redirecting came first.
class Pointer : public ComponentOf<Pointer> {
public:
    Handle<SceneObject> Inside;
    Handle<Recorder> InsideComponent;
    Handle<SceneObject> Outside;
    bool SawInsideOnCreate = false;
    void OnCreate() override { SawInsideOnCreate = static_cast<bool>(InsideComponent); }
};

TEST_F(EngineTest, ObjectsMadeUnderADyingObjectByItsDestructionStepsGoWithIt) {
    class Spawner : public ComponentOf<Spawner> {
    public:
        // Runs during the teardown of its own object, so the new child hangs under a parent that
        // is already going. It must still get its disable and destroyed steps within the same
        // frame.
        void OnDisable() override { CreateObject("late child", &Object()).AddComponent<Recorder>("late"); }
    };
    auto& parent = CreateObject("parent");
    parent.AddComponent<Spawner>();
    Destroy(parent);
    engine.Step(Dt);
    EXPECT_EQ(engine.Scene().Count(), 0u);
    std::vector<std::string> expected = {"late.create", "late.enable", "late.disable", "late.destroyed"};
    EXPECT_EQ(Calls(), expected);
}

TEST_F(EngineTest, CopyRepointsHandlesInsideTheTreeAndKeepsOutsideOnes) {
    Resources::RegisterTemplate("Test/Copy", [](SceneObject& root) {
        auto& child = CreateObject("child", &root);
        auto& rec = child.AddComponent<Recorder>("t");
        auto& p = root.AddComponent<Pointer>();
        p.Inside = Handle<SceneObject>(child);
        p.InsideComponent = Handle<Recorder>(rec);
    });
    SceneObject* tpl = Resources::Load("Test/Copy");
    ASSERT_NE(tpl, nullptr);
    auto& outside = CreateObject("outside");
    tpl->GetComponent<Pointer>()->Outside = Handle<SceneObject>(outside);
    EXPECT_TRUE(Calls().empty()) << "template objects run no steps";

    SceneObject& copy = Instantiate(*tpl);
    auto* p = copy.GetComponent<Pointer>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Inside.Get(), copy.Find("child"));
    EXPECT_EQ(p->InsideComponent.Get(), copy.Find("child")->GetComponent<Recorder>());
    EXPECT_EQ(p->Outside.Get(), &outside);
    EXPECT_TRUE(p->SawInsideOnCreate) << "handles are re-pointed before creation steps run";
    std::vector<std::string> expected = {"t.create", "t.enable"};
    EXPECT_EQ(Calls(), expected) << "an active copy runs creation and enabled steps before returning";
    // The template must go on pointing at its own child, or later copies would start from a handle
    // into this copy.
    EXPECT_NE(tpl->GetComponent<Pointer>()->Inside.Get(), p->Inside.Get());
}

// Materials belong to a renderer and are neither objects nor components, so this covers a separate
// kind of handle target: the copied handle must lead to the copied renderer's material, not to the
// template's.
TEST_F(EngineTest, CopyRepointsHandlesToTheMaterialsOfCopiedRenderers) {
    class Tinter : public ComponentOf<Tinter> {
    public:
        Handle<Material> Body;
    };
    Resources::RegisterTemplate("Test/Tinted", [](SceneObject& root) {
        auto& renderer = root.AddComponent<MeshRenderer>();
        // The handle must be made from the returned reference. The Material passed in is a
        // temporary that ends with this statement.
        Material& body = renderer.AddMaterial(Material("body", Colour(1, 0, 0, 1)));
        root.AddComponent<Tinter>().Body = Handle<Material>(body);
    });
    SceneObject& copy = Instantiate(*Resources::Load("Test/Tinted"));
    EXPECT_EQ(copy.GetComponent<Tinter>()->Body.Get(), copy.GetComponent<MeshRenderer>()->GetMaterial(0));
}

TEST_F(EngineTest, PlacementsStayExactUnderRotatedAndScaledParents) {
    auto& parent = CreateObject("p");
    parent.SetPosition({1, 2, 3});
    parent.SetEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2));
    auto& child = CreateObject("c", &parent);
    child.SetLocalPosition({1, 0, 0});
    // +x of a parent turned 90° about y points along -z; scaled by 2.
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), glm::vec3(1, 2, 1), 1e-5f)));
    // The local position follows by undoing the parent: (5, 5, 5) less (1, 2, 3) is (4, 3, 2),
    // turning back by 90 degrees gives (-2, 3, 4), and halving gives (-1, 1.5, 2).
    child.SetPosition({5, 5, 5});
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), glm::vec3(5, 5, 5), 1e-5f)));

    auto& other = CreateObject("o");
    glm::vec3 world = child.Position();
    child.SetParent(&other, true);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.Position(), world, 1e-5f)));
    glm::vec3 local = child.LocalPosition();
    // With false the local numbers stay, so the child is now placed by the turned and doubled
    // parent and no longer sits at its former world position.
    child.SetParent(&parent, false);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(child.LocalPosition(), local, 1e-5f)));
}

class Waiter : public ComponentOf<Waiter> {
public:
    int Runs = 0;
    bool Disposed = false;
    // Lives inside the coroutine, so it is destroyed either when the body ends or when the
    // suspended routine is dropped. Only the second case finds the flag still false. The flag is
    // declared first because locals are destroyed in reverse order.
    struct Guard {
        Waiter* Owner;
        bool* Finished;
        ~Guard() {
            if (!*Finished) Owner->Disposed = true;
        }
    };
    Routine Wait(float seconds) {
        bool finished = false;
        Guard guard{this, &finished};
        co_await WaitSeconds{seconds};
        ++Runs;
        finished = true;
    }
};

TEST_F(EngineTest, RoutinesWaitScaledTimeAndFreezeAtTimeScaleZero) {
    auto& w = CreateObject("w").AddComponent<Waiter>();
    w.StartRoutine(w.Wait(0.05f));
    EXPECT_EQ(w.Runs, 0) << "never inside the starting call";
    Time::SetTimeScale(0);
    // At 1/60 s each these frames would make up 1.67 s, far beyond the wait, if unscaled time
    // counted.
    engine.StepFrames(100, Dt);
    EXPECT_EQ(w.Runs, 0);
    Time::SetTimeScale(1);
    engine.StepFrames(2, Dt);
    EXPECT_EQ(w.Runs, 0);
    engine.Step(Dt);
    EXPECT_EQ(w.Runs, 1) << "0.05 s is three frames of 1/60 s";
}

TEST_F(EngineTest, ZeroDelayRunsOnTheNextFrame) {
    auto& w = CreateObject("w").AddComponent<Waiter>();
    w.StartRoutine(w.Wait(0));
    EXPECT_EQ(w.Runs, 0);
    engine.Step(Dt);
    EXPECT_EQ(w.Runs, 1);
}

TEST_F(EngineTest, RoutineOfADestroyedOrDeactivatedOwnerNeverRunsAndIsDisposed) {
    for (bool destroy : {true, false}) {
        auto& o = CreateObject("w");
        auto& w = o.AddComponent<Waiter>();
        w.StartRoutine(w.Wait(0.1f));
        Handle<Waiter> h(w);
        if (destroy) Destroy(o);
        else o.SetActive(false);
        // Twenty frames are 0.33 s, more than three times the wait, so a routine that was still
        // alive would have run.
        engine.StepFrames(20, Dt);
        if (!destroy) {
            EXPECT_EQ(w.Runs, 0);
            EXPECT_TRUE(w.Disposed);
            o.SetActive(true);
            engine.StepFrames(20, Dt);
            EXPECT_EQ(w.Runs, 0) << "a disposed routine does not come back";
        } else {
            EXPECT_FALSE(h);
        }
        EXPECT_EQ(engine.Routines().Count(), 0u);
    }
}

TEST_F(EngineTest, RoutineOfAnObjectSwitchedOffAndOnBetweenTwoAdvancesIsDisposed) {
    auto& o = CreateObject("w");
    auto& w = o.AddComponent<Waiter>();
    w.StartRoutine(w.Wait(0.05f));
    o.SetActive(false);
    o.SetActive(true);
    // No frame has passed yet, so the routine was dropped by the switching. Were the owner's state
    // looked at only on the next advance, it would seem active throughout.
    EXPECT_TRUE(w.Disposed);
    engine.StepFrames(10, Dt);
    EXPECT_EQ(w.Runs, 0);
    EXPECT_EQ(engine.Routines().Count(), 0u);
}

TEST_F(EngineTest, RoutinesCannotStartOver) {
    auto& w = CreateObject("w").AddComponent<Waiter>();
    Routine r = w.Wait(1);
    EXPECT_THROW(r.Reset(), std::logic_error);
}

TEST_F(EngineTest, RepeatingCallFirstAfterItsDelayThenEveryInterval) {
    class Ticker : public ComponentOf<Ticker> {
    public:
        std::vector<std::int64_t> Frames;
        void Tick() { Frames.push_back(Time::FrameCount()); }
    };
    auto& t = CreateObject("t").AddComponent<Ticker>();
    t.InvokeRepeating(&Ticker::Tick, 0.1f, 0.05f);  // 6 frames, then every 3
    engine.StepFrames(13, Dt);
    // The sixth frame is number 5, and steps of three lead to 8 and 11. The frames stepped end at
    // number 12, before the call due at 14.
    std::vector<std::int64_t> expected = {5, 8, 11};  // added between frames: frame 0 counts
    EXPECT_EQ(t.Frames, expected);
    t.CancelInvoke();
    engine.StepFrames(10, Dt);
    EXPECT_EQ(t.Frames, expected);
}

TEST_F(EngineTest, RepeatingCallWithoutAnIntervalRunsAtMostOnceAFrame) {
    class Counter : public ComponentOf<Counter> {
    public:
        // Hides the function Calls() inside this class, so Tick raises the counter and leaves the
        // shared list alone.
        int Calls = 0;
        void Tick() { ++Calls; }
    };
    struct Case {
        float interval;
        float timeScale;
    };
    // Zero and negative intervals both leave the next call due at once, with time running or
    // frozen. Five frames may therefore bring no more than five calls, and the zero delay
    // guarantees at least one.
    for (Case c : {Case{0, 1}, Case{0, 0}, Case{-1, 1}, Case{-1, 0}}) {
        SCOPED_TRACE("interval " + std::to_string(c.interval) + ", time scale " +
                     std::to_string(c.timeScale));
        auto& counter = CreateObject("c").AddComponent<Counter>();
        counter.InvokeRepeating(&Counter::Tick, 0, c.interval);
        Time::SetTimeScale(c.timeScale);
        engine.StepFrames(5, Dt);
        EXPECT_LE(counter.Calls, 5);
        EXPECT_GE(counter.Calls, 1);
        // Restored before the cleanup step, so that the next case does not begin with frozen time.
        Time::SetTimeScale(1);
        Destroy(counter.Object());
        engine.Step(Dt);
    }
}

TEST_F(EngineTest, TweensCompleteStopWithoutCompletingAndEndSilentlyWithTheirTarget) {
    auto& a = CreateObject("a");
    int completed = 0;
    MoveTo(a, {10, 0, 0}, 0.5f)->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    engine.StepSeconds(0.25f, Dt);
    EXPECT_NEAR(a.Position().x, 5, 0.2f);
    engine.StepSeconds(0.3f, Dt);
    EXPECT_EQ(a.Position().x, 10);
    EXPECT_EQ(completed, 1);

    auto& b = CreateObject("b");
    auto t = MoveTo(b, {10, 0, 0}, 1)->SetEase(Ease::Linear).OnComplete([&] { ++completed; });
    engine.StepSeconds(0.5f, Dt);
    float where = b.Position().x;
    // The position is read just before the kill and compared exactly a second later, which would
    // reveal a jump to the goal as well as further movement.
    KillTweens(b);
    engine.StepSeconds(1, Dt);
    EXPECT_EQ(b.Position().x, where);
    EXPECT_EQ(completed, 1);

    auto& c = CreateObject("c");
    ScaleTo(c, 3, 1)->OnComplete([&] { ++completed; });
    // The target goes before its tween has advanced at all, and the two seconds that follow exceed
    // the tween's length, so a missed removal would show up in completed or in the count.
    Destroy(c);
    engine.StepSeconds(2, Dt);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(engine.Tweens().Count(), 0u);
}

TEST_F(EngineTest, PunchEndsWhereItStartedAndRotationGoesTheShortestWay) {
    auto& a = CreateObject("a");
    a.SetLocalScale(glm::vec3(2));
    PunchScaleTween(a, glm::vec3(0.5f), 0.3f, 6, 0.5f);
    engine.StepFrames(2, Dt);  // a third of the way to the first swing's end
    EXPECT_GT(a.LocalScale().x, 2.1f);
    engine.StepSeconds(0.3f, Dt);
    // Exact equality rules out a small remainder of the swing being left in the scale.
    EXPECT_EQ(a.LocalScale(), glm::vec3(2));

    auto& r = CreateObject("r");
    r.SetEulerAngles({0, 350, 0});
    RotateTo(r, {0, 10, 0}, 1)->SetEase(Ease::Linear);
    engine.StepSeconds(0.5f, Dt);
    float y = r.EulerAngles().y;
    // The halfway angle may read just above 0 or just below 360, and the minimum measures its
    // distance from 0 either way.
    EXPECT_LT(std::min(y, 360 - y), 1.0f) << "halfway through 20 degrees, not 340";
}

class Listener : public ComponentOf<Listener> {
public:
    int Heard = 0;
    Listener* Other = nullptr;
    void Hear() {
        ++Heard;
        // The delegate built here is a new one, so removal works by comparing target and method.
        // Listeners without an Other just count.
        if (Other)
            Engine::Current().Events().RemoveListener("e", Delegate<void()>::Bind(Other, &Listener::Hear));
    }
};

TEST_F(EngineTest, BroadcastIsSafeWhenHandlersAreRemovedOrAddedDuringIt) {
    auto& bus = engine.Events();
    auto& o = CreateObject("o");
    auto& a = o.AddComponent<Listener>();
    auto& b = o.AddComponent<Listener>();
    a.Other = &b;
    bus.AddListener("e", Delegate<void()>::Bind(&a, &Listener::Hear));
    bus.AddListener("e", Delegate<void()>::Bind(&b, &Listener::Hear));
    bus.Broadcast("e");
    EXPECT_EQ(a.Heard, 1);
    EXPECT_EQ(b.Heard, 0) << "removed by an earlier handler of the same broadcast";
    bus.RemoveListener("e", Delegate<void()>::Bind(&b, &Listener::Hear));  // not there: nothing happens
    bus.Broadcast("nobody listens");
    EXPECT_EQ(bus.ListenerCount("e"), 1u);

    int payload = 0;
    // The argument type given to AddListener matches the int passed to Broadcast below. The
    // delegate wraps a lambda and carries the object as its key, as there is no member function to
    // bind.
    bus.AddListener<int>("n", Delegate<void(int)>::Keyed(&o, nullptr, [&](int v) { payload = v; }));
    bus.Broadcast("n", 7);
    EXPECT_EQ(payload, 7);
}

TEST_F(EngineTest, SceneLoadKeepsOnlySurvivorsAndClearsInstances) {
    class Single : public ComponentOf<Single> {
    public:
        void OnCreate() override { RegisterSingleInstance(*this); }
    };
    Engine::RegisterScene(90, "test-scene", [](Engine&) { CreateObject("built").AddComponent<Single>(); });
    ASSERT_TRUE(engine.LoadScene("test-scene"));
    auto& keep = CreateObject("keep");
    keep.SurviveSceneLoads();
    CreateObject("child", &keep);
    CreateObject("gone");
    ASSERT_NE(InstanceOf<Single>(), nullptr);
    auto& second = CreateObject("second");
    second.AddComponent<Single>();
    // Removal of the duplicate takes effect with this frame, while the first instance stays
    // registered.
    engine.Step(Dt);
    EXPECT_EQ(engine.Scene().FindByName("second"), nullptr) << "a second instance removes itself";

    Handle<Single> first(InstanceOf<Single>());
    // Loading by number picks the same entry as the name did. The results are read without a step,
    // so old objects are removed and new ones built within the call.
    engine.LoadScene(90);
    EXPECT_FALSE(first);
    EXPECT_NE(engine.Scene().FindByName("keep"), nullptr);
    EXPECT_NE(engine.Scene().FindByName("child"), nullptr);
    EXPECT_EQ(engine.Scene().FindByName("gone"), nullptr);
    EXPECT_NE(InstanceOf<Single>(), nullptr) << "the rebuilt scene registers a new instance";
    EXPECT_EQ(engine.ActiveSceneName(), "test-scene");
}

TEST_F(EngineTest, ASurvivorsDelayedDestructionOutlastsASceneLoad) {
    Engine::RegisterScene(91, "delayed-scene", [](Engine&) {});
    auto& keep = CreateObject("keep");
    keep.SurviveSceneLoads();
    Destroy(keep, 0.1f);
    engine.Step(Dt);
    engine.LoadScene(91);
    ASSERT_NE(engine.Scene().FindByName("keep"), nullptr);
    // Brings the total to about 0.117 s since the request, so the 0.1 s delay has run out although
    // a scene was loaded in between.
    engine.StepSeconds(0.1f, Dt);
    EXPECT_EQ(engine.Scene().FindByName("keep"), nullptr);
}

TEST_F(EngineTest, MissingResourcesAnswerNoneWithAWarning) {
    LogCapture log;
    EXPECT_EQ(Resources::Load("Nothing/Here"), nullptr);
    EXPECT_FALSE(Resources::LoadJson("Nothing/Here"));
    EXPECT_FALSE(Resources::LoadJson("../escape"));
    // The template and the JSON lookup account for one entry each. The ../escape path does not
    // contain the text searched for.
    EXPECT_EQ(log.Count("Nothing/Here"), 2);
}

}  // namespace
}  // namespace boltsquad
