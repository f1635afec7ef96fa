#include <gtest/gtest.h>

#include "progress/events_name.h"
#include "squad_scene.h"

namespace boltsquad::testing {
namespace {

// Objects from the shop panel: made on demand, dragged, fixed in place, turned, confirmed.
class ShopObjectTest : public SquadScene {
protected:
    void SetUp() override {
        SquadScene::SetUp();
        Build();
        engine.Step(Dt);
        original = &CreateObject(engine, "Vase").AddComponent<PlaceableObject>();
        original->SetPlaceableID(PlaceableID::vase);
        original->Object().AddComponent<BoxCollider>();
        point = &CreateObject(engine, "CreatePoint");
        point->SetPosition({3, 0, 3});
        controller->SetCreatePoint(point);
        engine.Step(Dt);  // the original's first frame
    }
    PlaceableObject* original = nullptr;
    SceneObject* point = nullptr;
};

TEST_F(ShopObjectTest, APanelDragStartsOnACopyThatRotatesAndIsConfirmed) {
    std::vector<std::string> events;
    engine.Events().SetObserver([&](const std::string& key) { events.push_back(key); });
    controller->SetPlaceableObject(*original, nullptr);
    PlaceableObject* held = controller->SelectedPlaceable();
    ASSERT_TRUE(held && held != original);
    EXPECT_EQ(held->Object().Position(), glm::vec3(50, 0, 0));
    EXPECT_EQ(held->LastPosition(), point->Position());
    EXPECT_EQ(held->Object().Layer(), HeldObjectLayer);
    EXPECT_EQ(held->PlaceableState(), PlaceableState::onDrag);
    EXPECT_EQ(grid->OnDragPlaceable(), held);
    EXPECT_EQ(controller->State(), PlaceableMoverState::onDrag);
    EXPECT_EQ(events, (std::vector<std::string>{"placeableOnBeginDrag"}));

    EXPECT_TRUE(controller->SetPlaceableOnScene());
    EXPECT_TRUE(controller->CanRotate());
    EXPECT_EQ(controller->State(), PlaceableMoverState::rotation);
    EXPECT_FALSE(controller->SetPlaceableOnScene());  // a rotation is under way
    controller->OnRotateComplete();
    EXPECT_EQ(controller->State(), PlaceableMoverState::idle);
    EXPECT_EQ(held->PlaceableState(), PlaceableState::toReplace);
    EXPECT_EQ(controller->SelectedPlaceable(), nullptr);
}

// A copy counts as placed only at its first drop where it may stay, not from its first frame:
// released over nothing before that, it is destroyed rather than kept where it was made, so a
// drag out of the panel and back leaves nothing behind.
TEST_F(ShopObjectTest, AReleaseOverNothingDestroysACopyNeverPlaced) {
    controller->SetPlaceableObject(*original, nullptr);
    Handle<SceneObject> copy(&controller->SelectedPlaceable()->Object());
    Play("wait 2\n");
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->GetComponent<PlaceableObject>()->FirstPlaced);  // its first frame has passed
    Play("move 5 950\nwait 1\npress 5 950\nwait 1\nrelease 5 950\nwait 1\n");
    EXPECT_FALSE(copy);
    EXPECT_EQ(controller->SelectedPlaceable(), nullptr);
    EXPECT_EQ(controller->State(), PlaceableMoverState::idle);
}

// While an object is fixed and being turned, presses and releases anywhere are ignored: over a
// fighter, over the surface and over empty space (where a release would otherwise send it back).
TEST_F(ShopObjectTest, PressesAndReleasesDuringARotationAreIgnored) {
    Play("wait 10\n");  // the leader stands in (1, 0, 0)
    PlayerBot* leader = roster->PlayerBots().front().Get();
    ASSERT_NE(leader, nullptr);
    controller->SetPlaceableObject(*original, nullptr);
    PlaceableObject* held = controller->SelectedPlaceable();
    ASSERT_TRUE(controller->SetPlaceableOnScene());
    for (const char* at : {"cell 1 0 0", "cell 3 0 2", "10 950"}) {
        Play(std::string("press ") + at + "\nwait 1\nrelease " + at + "\nwait 1\n");
        EXPECT_EQ(controller->SelectedPlaceable(), held) << at;
        EXPECT_EQ(controller->State(), PlaceableMoverState::rotation) << at;
        EXPECT_EQ(held->Object().Layer(), HeldObjectLayer) << at;
        EXPECT_EQ(leader->Object().Layer(), PlacedObjectLayer) << at;
    }
    EXPECT_EQ(grid->OccupiedPlaces(), (std::vector<PlaceID>{{1, 0, 0}}));
}

TEST_F(ShopObjectTest, OneArgumentDragIgnoresAReleaseOverTheSurfaceAndTakesNoCell) {
    controller->SetPlaceableObject(*original);
    EXPECT_EQ(controller->State(), PlaceableMoverState::idle);
    Play("wait 10\nmove cell 3 0 2\nwait 1\npress cell 3 0 2\nwait 1\nrelease cell 3 0 2\nwait 1\n");
    EXPECT_NE(controller->SelectedPlaceable(), nullptr);  // still held
    EXPECT_EQ(grid->OccupiedPlaces(), (std::vector<PlaceID>{{1, 0, 0}}));
    Handle<SceneObject> copy(&controller->SelectedPlaceable()->Object());
    controller->DestroySelectedObject();
    EXPECT_EQ(controller->State(), PlaceableMoverState::idle);
    engine.Step(Dt);
    EXPECT_FALSE(copy);
}

}  // namespace
}  // namespace boltsquad::testing
