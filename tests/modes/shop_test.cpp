#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shop_fixture.h"

namespace boltsquad::testing {
namespace {

using Json = nlohmann::ordered_json;

struct SwipeCase {
    const char* Name;
    std::vector<float> Moves;  // pixels of each drag event, up positive
    int Turns;                 // +45 each, -45 for negative
    float Left;                // gathered afterwards
};

// Swipes gather per direction and turn once per 150 pixels.
TEST_F(ShopScene, SwipesTurnOncePerHundredAndFiftyPixelsInOneDirection) {
    std::vector<float> tens(32, 10);
    const SwipeCase cases[] = {
        {"up, down, up 100 each", {100, -100, 100}, 0, 100},
        {"320 up in tens", tens, 2, 20},
        {"320 up at once", {320}, 1, 0},
        {"160 down", {-160}, -1, 0},
    };
    for (const SwipeCase& c : cases) {
        SceneObject& target = CreateObject(engine, c.Name);
        swipe->SetTargetTransform(target);
        for (float dy : c.Moves) swipe->Swipe(dy);
        const float expected = 45.0f * static_cast<float>(c.Turns);
        const glm::quat turned = glm::angleAxis(glm::radians(expected), glm::vec3(0, 1, 0));
        EXPECT_NEAR(glm::abs(glm::dot(target.Rotation(), turned)), 1, 1e-5) << c.Name;
        EXPECT_FLOAT_EQ(swipe->CurrentDelta(), c.Left * (c.Turns < 0 ? -1.0f : 1.0f)) << c.Name;
        EXPECT_EQ(controller->Rotated, c.Turns != 0) << c.Name;
        controller->Rotated = false;
        swipe->Swipe(c.Turns < 0 ? 1 : -1);  // a change of direction starts afresh
        swipe->Swipe(c.Turns < 0 ? -1 : 1);
    }
}

struct KeyCase {
    const char* Name;
    std::vector<const char*> Keys;  // down in one frame
    float Degrees;
};

// The up arrow turns by -45 and the down arrow by +45; with both in one frame the up arrow wins.
TEST_F(ShopScene, ArrowKeysTurnTheTargetAndTheUpArrowWinsAFrameWithBoth) {
    const KeyCase cases[] = {{"up", {"Up"}, -45}, {"down", {"Down"}, 45}, {"both", {"Up", "Down"}, -45}};
    for (const KeyCase& c : cases) {
        PullTo(1, CellPoint(2, 1));
        PlaceableObject* held = controller->SelectedPlaceable();
        ASSERT_NE(held, nullptr) << c.Name;
        for (const char* key : c.Keys) input().KeyDown(key);
        Frames(1);
        for (const char* key : c.Keys) input().KeyUp(key);
        Frames(1);
        const glm::quat turned = glm::angleAxis(glm::radians(c.Degrees), glm::vec3(0, 1, 0));
        EXPECT_NEAR(glm::abs(glm::dot(held->Object().Rotation(), turned)), 1, 1e-5) << c.Name;
        Click("RemoveButton");
    }
}

// An entry pulled up onto a free cell leaves a copy there, fixed for turning: the release ends
// the drag although the press began on the panel, and the grid no longer moves it.
TEST_F(ShopScene, AnEntryPulledOntoAFreeCellStaysThereFixedForTurning) {
    PullTo(0, CellPoint(1, 1));
    Json dump = Dump();
    EXPECT_EQ(dump["state"], "rotation");
    EXPECT_EQ(dump["canRotate"], true);
    EXPECT_EQ(dump["held"], "vase");
    EXPECT_EQ(dump["lastSelected"], "ShopItem0");
    PlaceableObject* held = controller->SelectedPlaceable();
    ASSERT_NE(held, nullptr);
    EXPECT_EQ(grid->OnDragPlaceable(), nullptr);
    EXPECT_EQ(held->Object().Position(), grid->PlaceAt(PlaceID(1, 0, 1))->Object().Position());
    EXPECT_TRUE(Find("SwipeArea")->ActiveInHierarchy());
    // Moving and pressing elsewhere changes nothing while it is being turned.
    Press(CellPoint(3, 1));
    MoveTo(CellPoint(0, 1));
    Release();
    EXPECT_EQ(held->Object().Position(), grid->PlaceAt(PlaceID(1, 0, 1))->Object().Position());

    Click("DoneButton");
    dump = Dump();
    EXPECT_EQ(dump["state"], "idle");
    EXPECT_EQ(dump["held"], nullptr);
    EXPECT_EQ(dump["placed"], Json::parse(R"([{"kind": "vase", "cell": [1, 0, 1], "yAngle": 0.0}])"));
    EXPECT_EQ(held->Object().Layer(), PlacedObjectLayer);
    EXPECT_TRUE(held->ShowsOwnMaterials());
    EXPECT_FALSE(Find("SwipeArea")->ActiveInHierarchy());
}

// While a piece is fixed for turning the keyboard finishes the job: the up and down arrows turn
// it (the focus leaves them to the turning) and Return confirms it with "Done".
TEST_F(ShopScene, TheArrowsTurnAndReturnConfirmsAFixedPiece) {
    PullTo(0, CellPoint(1, 1));
    ASSERT_EQ(Dump()["state"], "rotation");
    auto tap = [&](const char* key) {
        input().KeyDown(key);
        Frames(1);
        input().KeyUp(key);
        Frames(2);
    };
    tap("Down");
    tap("Down");
    EXPECT_EQ(Dump()["state"], "rotation");
    tap("Return");
    const Json dump = Dump();
    EXPECT_EQ(dump["state"], "idle");
    EXPECT_EQ(dump["placed"], Json::parse(R"([{"kind": "vase", "cell": [1, 0, 1], "yAngle": 90.0}])"));
}

struct LostCopyCase {
    const char* Name;
    bool OverPanel;  // else over the forbidden patch
};

// A copy let go anywhere it may not stay, before it was ever placed, is destroyed: pulled back
// onto the panel, or onto the forbidden patch.
TEST_F(ShopScene, ACopyLetGoWhereItMayNotStayIsDestroyed) {
    const LostCopyCase cases[] = {{"back over the panel", true}, {"over the forbidden patch", false}};
    for (const LostCopyCase& c : cases) {
        Press(EntryPoint(1));
        MoveTo(CellPoint(2, 2));
        ASSERT_EQ(FurnitureCount(), 1) << c.Name;
        MoveTo(c.OverPanel ? EntryPoint(2) : CellPoint(4, 4));
        Release();
        EXPECT_EQ(FurnitureCount(), 0) << c.Name;
        EXPECT_EQ(controller->SelectedPlaceable(), nullptr) << c.Name;
        EXPECT_EQ(Dump()["state"], "idle") << c.Name;
        EXPECT_TRUE(grid->OccupiedPlaces().empty()) << c.Name;
    }
}

// Confirming records the turn: a later move that is refused brings the object back to its cell
// and to the turn it was given, not the one before.
TEST_F(ShopScene, AConfirmedTurnIsWhereARefusedMoveReturns) {
    PullTo(3, CellPoint(0, 2));
    Key("Up");
    Click("DoneButton");
    EXPECT_EQ(Dump()["placed"][0]["yAngle"], 315.0);
    Key("Down");  // the confirmed object no longer turns
    EXPECT_EQ(Dump()["placed"][0]["yAngle"], 315.0);

    Press(CellPoint(0, 2));
    MoveTo(CellPoint(4, 4));  // the forbidden patch
    EXPECT_EQ(Dump()["held"], "armchair");
    Release();
    const Json placed = Dump()["placed"];
    ASSERT_EQ(placed.size(), 1u);
    EXPECT_EQ(placed[0]["cell"], Json::parse("[0, 0, 2]"));
    EXPECT_EQ(placed[0]["yAngle"], 315.0);
}

// While something is held or being turned, a press on an entry makes no second copy.
TEST_F(ShopScene, ASecondPressOnAnEntryWhileTurningIsRefused) {
    PullTo(0, CellPoint(1, 1));
    ASSERT_TRUE(controller->CanRotate());
    PlaceableObject* first = controller->SelectedPlaceable();
    Press(EntryPoint(2));
    MoveTo(CellPoint(3, 1));
    Release();
    EXPECT_EQ(FurnitureCount(), 1);
    EXPECT_EQ(controller->SelectedPlaceable(), first);
    EXPECT_EQ(Dump()["lastSelected"], "ShopItem0");
    EXPECT_TRUE(log.Contains("the panel makes no other copy"));
}

struct CanDragCase {
    const char* Name;
    bool CanDrag;
    int Copies;
    const char* LastSelected;
};

TEST_F(ShopScene, AnEntryThatMayNotMakeCopiesMakesNone) {
    const CanDragCase cases[] = {{"refused", false, 0, nullptr}, {"allowed", true, 1, "ShopItem3"}};
    for (const CanDragCase& c : cases) {
        Find("ShopItem3")->GetComponent<ScrollPanelItem>()->_canDrag = c.CanDrag;
        PullTo(3, CellPoint(2, 0));
        EXPECT_EQ(FurnitureCount(), c.Copies) << c.Name;
        if (c.LastSelected) EXPECT_EQ(Dump()["lastSelected"], c.LastSelected) << c.Name;
        else EXPECT_EQ(Dump()["lastSelected"], nullptr) << c.Name;
    }
}

// "Remove" takes the object being turned away and frees its cell; nothing is turned afterwards,
// and turning with no target does nothing.
TEST_F(ShopScene, RemoveFreesTheCellAndLeavesNothingToTurn) {
    Key("Up");  // no target yet
    EXPECT_FALSE(controller->Rotated);
    PullTo(2, CellPoint(2, 3));
    EXPECT_EQ(grid->OccupiedPlaces(), (std::vector<PlaceID>{{2, 0, 3}}));
    Click("RemoveButton");
    Frames(1);
    EXPECT_EQ(FurnitureCount(), 0);
    EXPECT_TRUE(grid->OccupiedPlaces().empty());
    EXPECT_EQ(swipe->Target(), nullptr);
    EXPECT_FALSE(controller->CanRotate());
    swipe->Object().SetActive(true);
    Key("Down");
    EXPECT_FALSE(controller->Rotated);
    // Another object can be fixed for turning at once.
    PullTo(1, CellPoint(2, 3));
    EXPECT_TRUE(controller->CanRotate());
}

// A tap on placed furniture selects it again for turning or removing.
TEST_F(ShopScene, ATapOnPlacedFurnitureSelectsItForTurning) {
    PullTo(2, CellPoint(3, 0));
    Click("DoneButton");
    ASSERT_FALSE(controller->CanRotate());
    Press(CellPoint(3, 0));
    Release();
    EXPECT_TRUE(controller->CanRotate());
    EXPECT_EQ(Dump()["held"], "large_bed");
    Key("Down");
    Click("DoneButton");
    EXPECT_EQ(Dump()["placed"][0]["yAngle"], 45.0);
    EXPECT_EQ(Dump()["placed"][0]["cell"], Json::parse("[3, 0, 0]"));
}

// The entries take presses and releases only: a sideways drag on one scrolls the panel, and the
// copy it made is let go over the panel, so it goes.
TEST_F(ShopScene, ASidewaysDragOnAnEntryScrollsThePanel) {
    const float before = Find("ShopPanelContent")->GetComponent<UiRect>()->ScreenRect().Min.x;
    Press(EntryPoint(2));
    MoveTo(EntryPoint(2) + glm::vec2(-200, 0));
    EXPECT_TRUE(Dump()["panelScroll"]);
    Release();
    const float after = Find("ShopPanelContent")->GetComponent<UiRect>()->ScreenRect().Min.x;
    EXPECT_LT(after, before - 150);
    EXPECT_EQ(FurnitureCount(), 0);
}

// Scrolling follows the pointer: off once it leaves the panel with a copy, on again after the drop.
TEST_F(ShopScene, ThePanelScrollsOnlyWhileThePointerIsOverItAndAfterADrop) {
    Press(EntryPoint(0));
    EXPECT_TRUE(Dump()["panelScroll"]);
    MoveTo(CellPoint(1, 0));
    EXPECT_FALSE(Dump()["panelScroll"]);
    Release();
    EXPECT_TRUE(Dump()["panelScroll"]);
}

// A vertical drag over the swipe area, shown while an object is turned, turns it.
TEST_F(ShopScene, ASwipeOverTheSwipeAreaTurnsTheObject) {
    PullTo(0, CellPoint(1, 3));
    const glm::vec2 middle = WidgetPoint("SwipeArea");
    Press(middle);
    MoveTo(middle + glm::vec2(0, 170), 17);
    Release();
    Click("DoneButton");
    EXPECT_EQ(Dump()["placed"][0]["yAngle"], 45.0);
    EXPECT_EQ(Dump()["rotated"], true);
}

TEST_F(ShopScene, ThePanelsLastEntryIsForgottenByASceneLoadAndScrollingWorksBeforeTheFirstFrame) {
    PullTo(0, CellPoint(1, 1));
    ASSERT_NE(ScrollPanelItem::LastSelectedItem(*controller), nullptr);
    engine.LoadScene(ShopSceneName);
    Frames(1);
    PlaceablesSystem* fresh = Find("PlaceablesSystem")->GetComponent<PlaceablesSystem>();
    EXPECT_EQ(ScrollPanelItem::LastSelectedItem(*fresh), nullptr);
    EXPECT_EQ(Dump()["lastSelected"], nullptr);

    Canvas& canvas = CreateObject(engine, "Canvas").AddComponent<Canvas>();
    SceneObject& early = CreateObject(engine, "EarlyPanel", &canvas.Object());
    early.AddComponent<UiRect>();
    ScrollRect& view = early.AddComponent<ScrollRect>();
    view.Horizontal = false;
    ScrollPanel& second = early.AddComponent<ScrollPanel>();  // a second panel, on its way out
    second.EnableScroll();
    EXPECT_TRUE(view.Horizontal);
    SceneObject& bare = CreateObject(engine, "BarePanel", &canvas.Object());
    bare.AddComponent<ScrollPanel>().DisableScroll();  // no scroll view at all: nothing happens
}

TEST_F(ShopScene, TheDumpIsNullWithoutTheScene) {
    Engine other;
    EXPECT_TRUE(ShopDump(other).is_null());
    const Json dump = Dump();
    for (const char* field :
         {"state", "canRotate", "rotated", "held", "placed", "panelScroll", "lastSelected"})
        EXPECT_TRUE(dump.contains(field)) << field;
}

}  // namespace
}  // namespace boltsquad::testing
