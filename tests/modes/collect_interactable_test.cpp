#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "collect_fixture.h"
#include "engine/physics/collider.h"
#include "modes/collect_interactable.h"

namespace boltsquad {
namespace {

// A carrier that carries nothing; it only has a name to be told apart.
class StubCarrier : public ComponentOf<StubCarrier>, public ICarrier {
public:
    boltsquad::CarrierType CarrierType() const override { return boltsquad::CarrierType::worker; }
    MovableID Dream() const override { return MovableID::none; }
    bool CheckCarrierCapacity() const override { return false; }
    bool SetMovableObject(MovableObject&) override { return false; }
    MovableObject* GetMovableObject() override { return nullptr; }
    MovableObject* GetMovableObject(MovableID) override { return nullptr; }
    SceneObject& GetTransform() override { return Object(); }
    void SetDestination(glm::vec3) override {}
    void GoTo(glm::vec3) override {}
};

// Records what the base tells it, by the carriers' object names.
class RecordingZone : public ComponentOf<RecordingZone, Interactable> {
public:
    std::vector<std::string> Calls;
    void StartInteract(ICarrier& carrier) override {
        Calls.push_back("start " + carrier.GetTransform().Name());
    }
    void StopInteract(ICarrier& carrier) override {
        Calls.push_back("stop " + carrier.GetTransform().Name());
    }
    void Interact() override {}
};

class InteractableTest : public CollectTest {
protected:
    void SetUp() override {
        SceneObject& zoneObject = Make("Zone");
        BoxCollider& volume = zoneObject.AddComponent<BoxCollider>();
        volume.IsTrigger = true;
        volume.Size = glm::vec3(2);
        zone = &zoneObject.AddComponent<RecordingZone>();
    }
    // A carrier (or, without one, a plain body) standing far from the zone.
    SceneObject& Walker(const std::string& name, bool carrier = true) {
        SceneObject& object = Make(name);
        object.SetPosition(Away);
        object.AddComponent<SphereCollider>().Radius = 0.3f;
        if (carrier) object.AddComponent<StubCarrier>();
        return object;
    }
    void MoveTo(SceneObject& object, glm::vec3 position) {
        object.SetPosition(position);
        engine.StepFrames(2, Dt);
    }

    static constexpr glm::vec3 Away{10, 0, 0};
    RecordingZone* zone = nullptr;
};

TEST_F(InteractableTest, TheLastCarrierToLeaveStopsTheInteraction) {
    SceneObject& first = Walker("First");
    SceneObject& second = Walker("Second");
    SceneObject& stone = Walker("Stone", /*carrier=*/false);
    MoveTo(first, {0, 0, 0});
    MoveTo(second, {0.5f, 0, 0});
    MoveTo(stone, {-0.5f, 0, 0});
    EXPECT_EQ(zone->CarrierCount(), 2) << "an object without a carrier is not listed";
    MoveTo(first, Away);
    EXPECT_EQ(zone->Calls, (std::vector<std::string>{"start First", "start Second"}));
    MoveTo(second, Away);
    MoveTo(stone, Away);
    EXPECT_EQ(zone->Calls, (std::vector<std::string>{"start First", "start Second", "stop Second"}));
    EXPECT_EQ(zone->CarrierCount(), 0);
}

// One carrier with two volumes enters twice and is listed twice.
TEST_F(InteractableTest, ACarrierThatEntersTwiceIsListedTwice) {
    SceneObject& walker = Walker("Walker");
    SceneObject& arm = Make("Arm", &walker);
    arm.SetLocalPosition({1.2f, 0, 0});
    arm.AddComponent<SphereCollider>().Radius = 0.3f;
    MoveTo(walker, {-1.5f, 0, 0});  // the arm inside, the walker itself out
    EXPECT_EQ(zone->CarrierCount(), 1);
    MoveTo(walker, {-0.5f, 0, 0});  // both inside
    EXPECT_EQ(zone->CarrierCount(), 2);
    MoveTo(walker, Away);
    EXPECT_EQ(zone->Calls, (std::vector<std::string>{"start Walker", "start Walker", "stop Walker"}));
}

// A carrier whose component is destroyed while its volume stays inside is dropped from the
// list, never handed to the zone again, and the zone takes the next one as usual.
TEST_F(InteractableTest, ACarrierDestroyedInsideIsPrunedFromTheList) {
    SceneObject& gone = Walker("Gone");
    MoveTo(gone, {0, 0, 0});
    ASSERT_EQ(zone->CarrierCount(), 1);
    Destroy(*gone.GetComponent<StubCarrier>());
    engine.Step(Dt);
    EXPECT_EQ(zone->CarrierCount(), 0);
    MoveTo(gone, Away);
    SceneObject& next = Walker("Next");
    MoveTo(next, {0, 0, 0});
    MoveTo(next, Away);
    EXPECT_EQ(zone->Calls, (std::vector<std::string>{"start Gone", "start Next", "stop Next"}));
}

}  // namespace
}  // namespace boltsquad
