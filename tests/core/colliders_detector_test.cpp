/*
 * Checks how a detector obtains its collider and when it reports contacts. The fixture supplies a
 * door, probes that start out of reach and a recorder that turns events into strings. A test
 * usually adds the detector, steps one frame so that it settles on a collider, then moves a probe
 * and steps again to get a round of contacts. Other tests cover colliders set by hand, the last
 * detected collider and copying.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/colliders_detector.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/collider.h"

namespace boltsquad {
namespace {

// One physics step per frame, so each frame is one round of contacts.
constexpr float Dt = 0.02f;

// The engine is declared before the door because the door is a reference initialised from it, and
// members are built in declaration order.
class CollidersDetectorTest : public ::testing::Test {
protected:
    // A small solid sphere far from the detector.
    SphereCollider& MakeProbe(const std::string& name, bool trigger = false) {
        SceneObject& probe = CreateObject(engine, name);
        probe.SetPosition({5, 0, 0});
        auto& sphere = probe.AddComponent<SphereCollider>();
        sphere.Radius = 0.2f;
        sphere.IsTrigger = trigger;
        return sphere;
    }
    // Subscribes a handler that records the other side's name.
    void Record(CollidersDetector& detector, const char* tag = "heard") {
        // The tag is part of the key, so one test can subscribe twice under different tags. It is
        // captured as a bare pointer, so pass string literals, which outlive the handler.
        detector.TriggerEnterEvent +=
            Delegate<void(Collider&)>::Keyed(this, tag, [this, tag](Collider& other) {
                Heard.push_back(std::string(tag) + ":" + other.Object().Name());
            });
    }

    Engine engine;
    LogCapture log;
    SceneObject& door = CreateObject(engine, "Door");
    std::vector<std::string> Heard;
};

TEST_F(CollidersDetectorTest, AnObjectWithoutAColliderGetsABoxTriggerOnItsFirstFrame) {
    auto& detector = door.AddComponent<CollidersDetector>();
    // The collider is not looked for when the component is added but on its first frame, which is
    // why tests step once before moving a probe.
    EXPECT_EQ(detector.Trigger(), nullptr);
    engine.Step(Dt);
    auto* box = door.GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsTrigger);
    EXPECT_EQ(detector.Trigger(), box);
    EXPECT_TRUE(log.Contains("Trigger on 'Door' (ID: " + std::to_string(detector.InstanceId()) +
                             ") not found. Added BoxCollider"));
}

// A collider found on the object is used as it is: a solid one stays solid and alone.
TEST_F(CollidersDetectorTest, AColliderOnTheObjectIsUsedUnchanged) {
    auto& solid = door.AddComponent<BoxCollider>();
    auto& detector = door.AddComponent<CollidersDetector>();
    Record(detector);
    engine.Step(Dt);
    EXPECT_EQ(detector.Trigger(), &solid);
    EXPECT_FALSE(solid.IsTrigger);
    // A count of one shows that no box was added beside the existing collider.
    EXPECT_EQ(door.GetComponents<Collider>().size(), 1u);
    EXPECT_FALSE(log.Contains("not found"));

    SphereCollider& probe = MakeProbe("Probe");  // solid against solid: no contact at all
    probe.Object().SetPosition({0, 0, 0});
    // Several frames are stepped so that a late contact would be caught as well.
    engine.StepFrames(3, Dt);
    EXPECT_TRUE(Heard.empty());
}

TEST_F(CollidersDetectorTest, ASetColliderIsKeptEvenOnAnotherObject) {
    SceneObject& frame = CreateObject(engine, "Frame");
    auto& elsewhere = frame.AddComponent<SphereCollider>();
    auto& detector = door.AddComponent<CollidersDetector>();
    // The collider is set before the first frame, so the detector neither searches the door nor
    // adds a box to it. Its solid state is left alone too.
    detector.SetTrigger(&elsewhere);
    engine.Step(Dt);
    EXPECT_EQ(detector.Trigger(), &elsewhere);
    EXPECT_EQ(door.GetComponent<Collider>(), nullptr);
    EXPECT_FALSE(elsewhere.IsTrigger);
}

// HeardSoFar is the whole record expected after the step, not only what the step adds, so an
// unwanted event in any frame breaks the comparison from there on.
struct ContactStep {
    float ProbeX;
    std::vector<std::string> HeardSoFar;
};

// Only a beginning contact raises the event: staying inside and leaving do not, coming back does.
TEST_F(CollidersDetectorTest, TheEventIsRaisedOnEachBeginningContactOnly) {
    auto& detector = door.AddComponent<CollidersDetector>();
    Record(detector);
    SphereCollider& probe = MakeProbe("Probe");
    engine.Step(Dt);  // the first frame adds the trigger

    const std::vector<ContactStep> timeline = {
        {5, {}},
        {0, {"heard:Probe"}},                 // begins
        {0.1f, {"heard:Probe"}},              // stays
        {-0.1f, {"heard:Probe"}},             // stays
        {5, {"heard:Probe"}},                 // ends
        {5, {"heard:Probe"}},                 // apart
        {0, {"heard:Probe", "heard:Probe"}},  // begins again
    };
    for (std::size_t i = 0; i < timeline.size(); ++i) {
        // The probe moves before the step, so the contacts of that same frame already see the new
        // position.
        probe.Object().SetPosition({timeline[i].ProbeX, 0, 0});
        engine.Step(Dt);
        EXPECT_EQ(Heard, timeline[i].HeardSoFar) << "step " << i;
    }
    EXPECT_EQ(detector.LastDetectedCollider(), &probe);
}

TEST_F(CollidersDetectorTest, EachOfTwoEnteringTogetherIsHeard) {
    Record(door.AddComponent<CollidersDetector>());
    SphereCollider& a = MakeProbe("A");
    // One probe is solid and the other is itself a trigger; the detector's trigger must report
    // both kinds.
    SphereCollider& b = MakeProbe("B", true);
    engine.Step(Dt);
    a.Object().SetPosition({0.2f, 0, 0});
    b.Object().SetPosition({-0.2f, 0, 0});
    engine.Step(Dt);
    // Sorting keeps the test independent of the order in which one frame reports its two contacts.
    std::sort(Heard.begin(), Heard.end());
    EXPECT_EQ(Heard, (std::vector<std::string>{"heard:A", "heard:B"}));
}

TEST_F(CollidersDetectorTest, SubscribersRunInTheOrderTheySubscribed) {
    auto& detector = door.AddComponent<CollidersDetector>();
    Record(detector, "first");
    Record(detector, "second");
    EXPECT_EQ(detector.TriggerEnterEvent.Count(), 3u);  // after the built-in empty handler
    SphereCollider& probe = MakeProbe("Probe");
    engine.Step(Dt);
    probe.Object().SetPosition({0, 0, 0});
    engine.Step(Dt);
    EXPECT_EQ(Heard, (std::vector<std::string>{"first:Probe", "second:Probe"}));
}

TEST_F(CollidersDetectorTest, WithNoSubscriberAContactStillRecordsTheCollider) {
    auto& detector = door.AddComponent<CollidersDetector>();
    SphereCollider& probe = MakeProbe("Probe");
    engine.Step(Dt);
    // The frame that adds the trigger records nothing while the probe is still apart.
    EXPECT_EQ(detector.LastDetectedCollider(), nullptr);
    probe.Object().SetPosition({0, 0, 0});
    engine.Step(Dt);
    EXPECT_EQ(detector.LastDetectedCollider(), &probe);
    Destroy(probe.Object());
    engine.Step(Dt);
    // A destroyed collider must read as null after the next frame, so callers of
    // LastDetectedCollider never receive a dead object.
    EXPECT_EQ(detector.LastDetectedCollider(), nullptr);
}

// Subscribers belong to the detector they subscribed to; a copy starts with the empty handler only.
TEST_F(CollidersDetectorTest, ACopyKeepsTheColliderButNoSubscribers) {
    auto& solid = door.AddComponent<BoxCollider>();
    auto& detector = door.AddComponent<CollidersDetector>();
    detector.SetTrigger(&solid);
    Record(detector);
    // No frame is stepped after this, so the copy's collider must come from the copying itself and
    // not from a first-frame search.
    SceneObject& copy = Instantiate(engine, door);
    auto* copied = copy.GetComponent<CollidersDetector>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->TriggerEnterEvent.Count(), 1u);
    // The link is redirected to the copy's own box; pointing at the original's would tie the two
    // doors together.
    EXPECT_EQ(copied->Trigger(), copy.GetComponent<BoxCollider>());
    EXPECT_NE(copied->InstanceId(), detector.InstanceId());
}

}  // namespace
}  // namespace boltsquad
