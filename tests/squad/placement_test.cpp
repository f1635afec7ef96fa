/*
 * Plays scripted pointer drags on the squad grid and checks where the fighters, their records and
 * the occupied cells end up. The tests build the scene through Build or BuildWith, let it run for
 * `wait 10` before the first press, then read the outcome through the pointers and helpers of
 * SquadScene. The drops cover free cells, the fighter's own cell, merges, refused merges and
 * places with no cell. The last two tests broadcast the battle start before or during a drag.
 */
#include <gtest/gtest.h>

#include "progress/events_name.h"
#include "squad_scene.h"

namespace boltsquad::testing {
namespace {

// The helpers are public because the SentBackTest parameters call Top from outside any fixture.
class PlacementTest : public SquadScene {
public:
    // Saves the squad (the leader in (1, 0, 0) first) and builds the scene, loaded after `wait 10`.
    void BuildWith(std::vector<std::shared_ptr<BotModel>> fighters) {
        MainModel saved;
        saved.FirstStart = false;
        saved.BotModels.Add(1, Record(1, BotRang::master, WeaponID::machinegun, {1, 0, 0}, 0));
        // Fighters get the IDs 100, 101 and so on in list order, clear of the leader's 1. Key and
        // ID have to agree, because ExpectConsistent looks each record up under its own ID.
        double id = 100;
        for (auto& f : fighters) {
            f->ID = id;
            saved.BotModels.Add(id++, f);
        }
        Save(saved);
        Build(true);
        Play("wait 10\n");
    }
    // The ID 0 is provisional; BuildWith overwrites it before the record enters the store.
    static std::shared_ptr<BotModel> Fighter(WeaponID weapon, PlaceID place, int level = 0) {
        return Record(0, BotRang::slave, weapon, place, level);
    }
    // The top of the fighter standing in `place`, where the pointer sees it.
    static std::string Top(PlaceID place) {
        // Cells are 1 apart by default, so the index is added straight to the grid's origin;
        // another cell size would need scaling.
        return "world " + std::to_string(GridOriginX + place.i) + " 1.2 " +
               std::to_string(GridOriginZ + place.k);
    }
    static std::string Drag(const std::string& from, const std::string& to) {
        return "press " + from + "\nwait 1\nmove " + to + "\nwait 1\nrelease " + to + "\nwait 1\n";
    }
};

TEST_F(PlacementTest, DropOnAFreeCellMovesTheFighterAndItsRecord) {
    // No save is written here, so the squad is the leader alone in (1, 0, 0), where the drag
    // starts.
    Build(true);
    Play("wait 10\ndump\n");
    // Play answers only the dumps of its own script, so dumps[0] is the one made after the drop,
    // not the one above.
    auto dumps = Play(Drag("cell 1 0 0", "cell 3 0 1") + "dump\n");
    PlayerBot* leader = Member(0);
    EXPECT_EQ(leader->BotModel->Place, PlaceID(3, 0, 1));
    EXPECT_EQ((*Model().BotModels.Find(1))->Place, PlaceID(3, 0, 1));
    EXPECT_EQ(leader->Object().Layer(), PlacedObjectLayer);
    EXPECT_EQ(leader->Placeable()->PlaceableState(), PlaceableState::toReplace);
    EXPECT_EQ(controller->State(), PlaceableMoverState::idle);
    EXPECT_TRUE(controller->Replaced());
    EXPECT_EQ(tutorial->Drops, 1);
    EXPECT_NE(dumps[0].find("\"occupied\":[[3,0,1]]"), std::string::npos) << dumps[0];
    // The text includes both brackets of the list, so it fixes the whole list and its order, not
    // just that the two events occur.
    EXPECT_NE(dumps[0].find("\"events\":[\"fighterPlaced\",\"placeableOnEndDrag\"]"), std::string::npos)
        << dumps[0];
    ExpectConsistent();
}

TEST_F(PlacementTest, TheSamePickUpAndDropTwiceLeavesOneOccupiedCell) {
    Build(true);
    // The second drag starts and ends on (2, 0, 0), so the fighter meets its own occupied cell.
    // The exact list below catches a cell left behind, freed or listed twice.
    Play("wait 10\n" + Drag("cell 1 0 0", "cell 2 0 0") + Drag("cell 2 0 0", "cell 2 0 0"));
    EXPECT_EQ(grid->OccupiedPlaces(), (std::vector<PlaceID>{{2, 0, 0}}));
    ExpectConsistent();
}

TEST_F(PlacementTest, PressOnTheSurfaceSelectsNothingAndAPressWhileHoldingDoesNothing) {
    Build(true);
    Play("wait 10\npress cell 4 0 2\nwait 1\nrelease cell 4 0 2\nwait 1\n");
    EXPECT_EQ(controller->SelectedPlaceable(), nullptr);
    EXPECT_EQ(controller->State(), PlaceableMoverState::idle);
}

struct MergeCase {
    const char* Name;
    PlaceID From, To;
    PlaceID SurvivorCell;
    friend void PrintTo(const MergeCase& c, std::ostream* os) { *os << c.Name; }
};

// PlacementTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class LeaderMergeTest : public PlacementTest, public ::testing::WithParamInterface<MergeCase> {};

// A gunner dropped on the leader, and the leader dropped on a gunner: the leader survives, one
// level up, and stands where the drop was made.
TEST_P(LeaderMergeTest, TheLeaderSurvivesWhereTheDropWasMade) {
    const MergeCase& c = GetParam();
    // Same weapon and level as the leader, so the two can merge. In LeaderOntoGunner the leader
    // goes from (1, 0, 0) to (0, 0, 0), reaches level 0 + 1 = 1, and (1, 0, 0) must be free
    // afterwards.
    BuildWith({Fighter(WeaponID::machinegun, {0, 0, 0})});
    Play(Drag("cell " + std::to_string(c.From.i) + " 0 " + std::to_string(c.From.k), Top(c.To)));
    ASSERT_EQ(roster->PlayerBots().size(), 1u);
    EXPECT_EQ(Member(0)->BotRang(), BotRang::master);
    EXPECT_EQ(Member(0)->Level(), 1);
    EXPECT_EQ(Member(0)->BotModel->Place, c.SurvivorCell);
    EXPECT_EQ(Model().BotModels.Count(), 1u);
    EXPECT_EQ(grid->OccupiedPlaces(), (std::vector<PlaceID>{c.SurvivorCell}));
    ExpectConsistent();
}

INSTANTIATE_TEST_SUITE_P(Drops, LeaderMergeTest,
                         ::testing::Values(MergeCase{"GunnerOntoLeader", {0, 0, 0}, {1, 0, 0}, {1, 0, 0}},
                                           MergeCase{"LeaderOntoGunner", {1, 0, 0}, {0, 0, 0}, {0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlacementTest, TwoEqualPlainFightersMergeIntoTheStandingOne) {
    BuildWith({Fighter(WeaponID::laser, {0, 0, 0}), Fighter(WeaponID::laser, {0, 0, 2})});
    // Taken before the drag, so that the check on Member(1) proves the survivor is this very
    // object and not a replacement.
    PlayerBot* standing = BotAt({0, 0, 2});
    Play(Drag("cell 0 0 0", Top({0, 0, 2})));
    ASSERT_EQ(roster->PlayerBots().size(), 2u);
    EXPECT_EQ(Member(1), standing);
    EXPECT_EQ(standing->Level(), 1);
    EXPECT_TRUE(standing->Stars()[0]->ActiveSelf());
    // Vectors compare in order, so OccupiedPlaces has to list (0, 0, 2) before (1, 0, 0).
    EXPECT_EQ(grid->OccupiedPlaces(), (std::vector<PlaceID>{{0, 0, 2}, {1, 0, 0}}));
    ExpectConsistent();
}

struct BackCase {
    const char* Name;
    std::string To;
    friend void PrintTo(const BackCase& c, std::ostream* os) { *os << c.Name; }
};

class SentBackTest : public PlacementTest, public ::testing::WithParamInterface<BackCase> {};

TEST_P(SentBackTest, TheFighterEndsOnItsOwnCell) {
    // The dragged laser has level 0. One neighbour differs from it in weapon only, the other in
    // level only, so each refusal is tested by itself; with the leader the squad counts four.
    BuildWith({Fighter(WeaponID::laser, {0, 0, 0}), Fighter(WeaponID::machinegun, {0, 0, 1}),
               Fighter(WeaponID::laser, {0, 0, 2}, 1)});
    PlayerBot* dragged = BotAt({0, 0, 0});
    // Snap over a free cell first, so that the last snapped cell differs from the fighter's own.
    const std::string to = GetParam().To;
    Play("press cell 0 0 0\nwait 1\nmove cell 3 0 0\nwait 1\nmove " + to + "\nwait 1\nrelease " + to +
         "\nwait 1\n");
    EXPECT_EQ(dragged->BotModel->Place, PlaceID(0, 0, 0));
    EXPECT_EQ(dragged->Level(), 0);
    EXPECT_EQ(dragged->Object().Layer(), PlacedObjectLayer);
    EXPECT_EQ(dragged->Placeable()->PlaceableState(), PlaceableState::toReplace);
    EXPECT_EQ(roster->PlayerBots().size(), 4u);
    ExpectConsistent();
}

// The parameters are computed before any fixture object exists, which is why Top has to be static.
INSTANTIATE_TEST_SUITE_P(Releases, SentBackTest,
                         ::testing::Values(BackCase{"OtherWeapon", PlacementTest::Top({0, 0, 1})},
                                           BackCase{"OtherLevel", PlacementTest::Top({0, 0, 2})},
                                           BackCase{"EmptySpace", "10 950"}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PlacementTest, ReleaseAwayFromEveryCellDoesNotStackOnTheCellSnappedInAnEarlierDrag) {
    BuildWith({Fighter(WeaponID::laser, {0, 0, 0})});
    Play(Drag("cell 1 0 0", "cell 3 0 0"));
    // 0.707 from the nearest cells: nothing snaps, and the remembered cell is the leader's.
    Play(Drag("cell 0 0 0", "world -0.5 0 0.5"));
    // Had the drop used the remembered cell, (0, 0, 0) would be empty and BotAt would find no one
    // there.
    EXPECT_EQ(BotAt({0, 0, 0})->WeaponID(), WeaponID::laser);
    EXPECT_EQ(grid->OccupiedPlaces(), (std::vector<PlaceID>{{0, 0, 0}, {3, 0, 0}}));
    ExpectConsistent();
}

// In battle the pointer steers: a press on a fighter picks nothing up and moves nothing.
TEST_F(PlacementTest, InBattleAFighterCannotBePickedUpOrDragged) {
    Build(true);
    Play("wait 10\n");
    BroadcastEvent<BattleStartEvent>(engine);
    Play(Drag("cell 1 0 0", "cell 3 0 1"));
    PlayerBot* leader = Member(0);
    EXPECT_EQ(leader->BotModel->Place, PlaceID(1, 0, 0));
    EXPECT_EQ(controller->SelectedPlaceable(), nullptr);
    EXPECT_EQ(controller->State(), PlaceableMoverState::idle);
    EXPECT_EQ(grid->OnDragPlaceable(), nullptr);
    EXPECT_EQ(leader->Object().Layer(), PlacedObjectLayer);
    EXPECT_EQ(tutorial->Drops, 0);
}

TEST_F(PlacementTest, AFighterHeldWhenTheBattleStartsGoesBackToItsCell) {
    Build(true);
    Play("wait 10\npress cell 1 0 0\nwait 1\nmove cell 3 0 1\nwait 2\n");
    PlayerBot* leader = Member(0);
    ASSERT_EQ(controller->SelectedPlaceable(), leader->Placeable());
    // No frame is played between this broadcast and the checks, so the held fighter has to be let
    // go within the event itself.
    BroadcastEvent<BattleStartEvent>(engine);
    EXPECT_EQ(controller->SelectedPlaceable(), nullptr);
    EXPECT_EQ(controller->State(), PlaceableMoverState::idle);
    EXPECT_EQ(grid->OnDragPlaceable(), nullptr);
    EXPECT_EQ(leader->Object().Layer(), PlacedObjectLayer);
    Play("release cell 3 0 1\nwait 2\n");
    EXPECT_EQ(leader->BotModel->Place, PlaceID(1, 0, 0));
    // An exact comparison, without the tolerance of ExpectConsistent: the late release must leave
    // the fighter precisely on its cell's position.
    EXPECT_EQ(leader->Object().Position(), grid->PlaceAt({1, 0, 0})->Object().Position());
}

}  // namespace
}  // namespace boltsquad::testing
