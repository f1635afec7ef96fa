/*
 * Drives a courier through picking goods up, handing them out and delivering them. Walking into a
 * loose item puts it on the courier's back, which is a grid container of three slots; the delivery
 * zone later moves goods from there into a container of its own. Tests move the courier by setting
 * its position and then step the engine, since contacts, layout and the delivery timer advance
 * with frames. A grid has to be stepped once before anything can be put in it.
 */
#include <gtest/gtest.h>

#include <vector>

#include "collect_fixture.h"
#include "engine/core/event_bus.h"
#include "engine/physics/collider.h"
#include "modes/collect_carrier.h"
#include "modes/collect_delivery_zone.h"
#include "modes/collect_grid_container.h"
#include "progress/events_name.h"

namespace boltsquad {
namespace {

// A courier with a back of three slots, goods laid out along x, and a delivery zone of two.
class CarrierTest : public CollectTest {
protected:
    // The marker comes first because Grid hands it to the containers it sets up.
    void SetUp() override {
        marker = &Make("Marker");
        courier = &Make("Courier");
        courier->SetPosition(Start);
        courier->AddComponent<SphereCollider>().Radius = 0.3f;
        carrier = &courier->AddComponent<PlayerCarrier>();
        carrier->_back = &Grid(Make("Back", courier), 3);
        engine.Step(Dt);  // the back's first frame lays out its slots
    }
    // One column of slots going up: slot i stands 0.5 * i above the container's origin.
    GridContainer& Grid(SceneObject& object, int slots) {
        GridContainer& grid = object.AddComponent<GridContainer>();
        grid._pointsCount = {1, slots, 1};
        grid._cellSize = {1, 0.5f, 1};
        grid._pointMarker = marker;
        return grid;
    }
    // The object is named after its kind, which lets the zone test recognise goods by name. Both
    // volumes have radius 0.3, so contact needs centres within 0.6; items laid 2 apart are met one
    // at a time.
    MovableObject& Item(MovableID kind, float x) {
        SceneObject& object = Make(EnumName(kind));
        object.SetPosition({x, 0, 0});
        SphereCollider& volume = object.AddComponent<SphereCollider>();
        volume.Radius = 0.3f;
        volume.IsTrigger = true;
        return object.AddComponent<MovableObject>(kind);
    }
    // The courier jumps straight to the position, so goods lying between the two places are not
    // touched.
    void WalkTo(glm::vec3 position) {
        courier->SetPosition(position);
        engine.StepFrames(2, Dt);
    }
    // Kinds in the order the goods were taken up. That need not be their order by height: a later
    // item can fill a lower slot that was freed.
    std::vector<MovableID> Carried() {
        std::vector<MovableID> kinds;
        for (const MovableObject* item : carrier->Carried()) kinds.push_back(item->MovableID());
        return kinds;
    }

    // 5 away from the nearest goods, so nothing is picked up during the setup step.
    static constexpr glm::vec3 Start{-5, 0, 0};
    SceneObject* marker = nullptr;
    SceneObject* courier = nullptr;
    PlayerCarrier* carrier = nullptr;
};

// Goods walked into go on the back bottom up while there is room; the rest stay where they lie.
TEST_F(CarrierTest, WalkingIntoGoodsStacksThemOnTheBackUpToItsCapacity) {
    std::vector<MovableObject*> items = {&Item(MovableID::apple, 0), &Item(MovableID::cash, 2),
                                         &Item(MovableID::coal, 4), &Item(MovableID::steak, 6)};
    for (float x : {0.0f, 2.0f, 4.0f, 6.0f}) WalkTo({x, 0, 0});
    EXPECT_EQ(Carried(), (std::vector<MovableID>{MovableID::apple, MovableID::cash, MovableID::coal}));
    EXPECT_EQ(carrier->Capacity(), 3);
    EXPECT_FALSE(carrier->CheckCarrierCapacity());
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(items[i]->IsAttached());
        EXPECT_FALSE(items[i]->GetComponent<SphereCollider>()->Enabled()) << "it touches nothing on the back";
        // The courier stopped at x = 6, so the three items are there at heights 0, 0.5 and 1.
        EXPECT_EQ(items[i]->Object().Position(), glm::vec3(6, 0.5f * i, 0)) << "it rides on the back";
    }
    EXPECT_FALSE(items[3]->IsAttached());
    EXPECT_EQ(items[3]->Object().Position(), glm::vec3(6, 0, 0));
}

// Taking out takes the top item, or the top one of a kind; its slot is free for the next.
TEST_F(CarrierTest, TakingOutTakesFromTheTop) {
    // Two apples with cash between them tell "the top item" apart from "the top one of a kind".
    for (auto [kind, x] :
         {std::pair{MovableID::apple, 0.0f}, {MovableID::cash, 2.0f}, {MovableID::apple, 4.0f}}) {
        Item(kind, x);
        WalkTo({x, 0, 0});
    }
    MovableObject* top = carrier->GetMovableObject();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->MovableID(), MovableID::apple);
    EXPECT_FALSE(top->IsAttached());
    // Asking for a kind that is not carried gives null and leaves the load as it is.
    EXPECT_EQ(carrier->GetMovableObject(MovableID::coal), nullptr);
    // The upper apple is already out, so this reaches past the cash to the apple in slot 0.
    EXPECT_EQ(carrier->GetMovableObject(MovableID::apple)->MovableID(), MovableID::apple);
    EXPECT_EQ(Carried(), (std::vector<MovableID>{MovableID::cash}));
    EXPECT_TRUE(carrier->_back->Places()[0].EmptyPlace());
    EXPECT_FALSE(carrier->_back->Places()[1].EmptyPlace());

    Item(MovableID::steak, 8);
    WalkTo({8, 0, 0});
    EXPECT_EQ(Carried(), (std::vector<MovableID>{MovableID::cash, MovableID::steak}));
    // The steak is second in the list yet lies at height 0, since the cash kept slot 1 and slot 0
    // was free.
    EXPECT_EQ(carrier->Carried()[1]->Object().Position(), glm::vec3(8, 0, 0)) << "into the lowest free slot";
}

TEST_F(CarrierTest, GoodsDestroyedOnTheBackLeaveRoomAgain) {
    MovableObject& apple = Item(MovableID::apple, 0);
    Item(MovableID::cash, 2);
    WalkTo({0, 0, 0});
    WalkTo({2, 0, 0});
    Destroy(apple.Object());
    // Destruction is completed by the frame, so `apple` must not be used after this step.
    engine.Step(Dt);
    EXPECT_EQ(Carried(), (std::vector<MovableID>{MovableID::cash}));
    // Three slots less the one under the cash.
    EXPECT_EQ(carrier->_back->EmptyPlaceCount(), 2);
    EXPECT_EQ(carrier->GetMovableObject()->MovableID(), MovableID::cash);
    EXPECT_EQ(carrier->GetMovableObject(), nullptr);
}

// In the zone the goods move onto its pile one by one, from the top of the back, each with
// "addScore"; what finds the pile full stays on the back.
TEST_F(CarrierTest, TheZoneTakesTheGoodsOneByOneWhileThereIsRoom) {
    for (auto [kind, x] :
         {std::pair{MovableID::apple, 0.0f}, {MovableID::cash, 2.0f}, {MovableID::coal, 4.0f}}) {
        Item(kind, x);
        WalkTo({x, 0, 0});
    }
    SceneObject& zoneObject = Make("Zone");
    zoneObject.SetPosition({20, 0, 0});
    BoxCollider& volume = zoneObject.AddComponent<BoxCollider>();
    volume.IsTrigger = true;
    // The zone spans x from 18.5 to 21.5, well away from the goods and from the courier's way to
    // them.
    volume.Size = glm::vec3(3);
    DeliveryZone& zone = zoneObject.AddComponent<DeliveryZone>();
    SceneObject& pile = Make("Pile", &zoneObject);
    zone._container = &Grid(pile, 2);
    int scores = 0;
    engine.Events().AddListener(EventKey(EventsName::addScore),
                                Delegate<void()>::Keyed(this, &scores, [&] { ++scores; }));
    // Lays out the pile's slots before the courier arrives.
    engine.Step(Dt);

    courier->SetPosition({20, 0, 0});
    // A single step instead of WalkTo, so the time since the first delivery is known to the frame.
    engine.Step(Dt);
    EXPECT_EQ(scores, 1) << "the first at once";
    EXPECT_EQ(zone.Delivered(), 1);
    EXPECT_EQ(Carried(), (std::vector<MovableID>{MovableID::apple, MovableID::cash}));
    // Stops two frames short of the interval; the three frames after it end one frame past it,
    // enough for the second delivery.
    engine.StepSeconds(zone._interval - 2 * Dt, Dt);
    EXPECT_EQ(scores, 1);
    engine.StepSeconds(3 * Dt, Dt);
    EXPECT_EQ(scores, 2);
    engine.StepSeconds(1, Dt);
    EXPECT_EQ(scores, 2) << "the pile is full";
    EXPECT_EQ(Carried(), (std::vector<MovableID>{MovableID::apple}));
    // The pile reverses the back's order: coal was on top, left first and took the lowest slot,
    // then cash went above it.
    EXPECT_EQ(zone._container->Places()[0].HeldObject()->Name(), "coal");
    EXPECT_EQ(zone._container->Places()[1].HeldObject()->Name(), "cash");

    WalkTo({0, 0, 0});
    // Leaving ends the interaction even though the courier still carries the apple.
    EXPECT_FALSE(zone.Interacting());
}

}  // namespace
}  // namespace boltsquad
