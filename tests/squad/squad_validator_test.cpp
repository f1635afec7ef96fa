/*
 * Tests the squad validator from both sides: lawful states must give no report, and each broken
 * link between fighter, cell, record and roster must give one. BuildSquad restores a saved squad
 * and collects the frame-end reports in `reported`, while direct calls to ValidateSquad show the
 * state at that moment. The BrokenSquadTest cases do one piece of damage between frames, step once
 * and look for the message. The remaining tests cover the exceptions: a held fighter, a fallen
 * one, a fallen leader and a saved fighter without a cell.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "progress/events_name.h"
#include "progress/squad_record.h"
#include "squad/squad_validator.h"
#include "squad_scene.h"

namespace boltsquad::testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;

// A saved squad of a leader in (1, 0, 0) and two laser fighters in (0, 0, 0) and (0, 0, 2),
// restored, with the frame-end check installed whatever the build, reporting into `reported`.
class SquadValidatorTest : public SquadScene {
protected:
    void BuildSquad() {
        MainModel saved;
        saved.FirstStart = false;
        saved.BotModels.Add(1, Record(1, BotRang::master, WeaponID::machinegun, {1, 0, 0}, 0));
        // The expected messages name fighters by ID: 100 is the one that BrokenSquadTest::Laser
        // answers.
        saved.BotModels.Add(100, Record(100, BotRang::slave, WeaponID::laser, {0, 0, 0}, 0));
        saved.BotModels.Add(200, Record(200, BotRang::slave, WeaponID::laser, {0, 0, 2}, 1));
        Save(saved);
        Build(true);
        // Set before the first frames are played, so a violation during the restore is caught too.
        // Reports are appended, so one that lasts several frames would appear several times.
        engine.System<SquadValidation>().OnViolation = [this](const std::vector<std::string>& v) {
            reported.insert(reported.end(), v.begin(), v.end());
        };
        Play("wait 10\n");
        ASSERT_EQ(roster->PlayerBots().size(), 3u);
    }
    std::vector<std::string> reported;
};

TEST_F(SquadValidatorTest, TheCheckIsRegisteredWithTheGridAndRosterWhenTheBuildValidates) {
    if (!SquadValidationBuilt) GTEST_SKIP() << "built without BOLTSQUAD_VALIDATE";
    // Not BuildSquad, which asks for the system itself and so would hide whether the scene
    // registers it.
    Build();
    EXPECT_NE(engine.FindSystem<SquadValidation>(), nullptr);
}

// Declared ahead to break a circle: Breakage needs the fixture's name for its function, and the
// fixture needs Breakage as its parameter type.
class BrokenSquadTest;

// Break does the damage through the fixture, and Reported is a part of the expected message, not
// the whole of it.
struct Breakage {
    const char* Name;
    std::function<void(BrokenSquadTest&)> Break;
    const char* Reported;
    friend void PrintTo(const Breakage& b, std::ostream* os) { *os << b.Name; }
};

// The using declarations make protected members of SquadScene public, because the Break lambdas
// are not members of the fixture.
class BrokenSquadTest : public SquadValidatorTest, public ::testing::WithParamInterface<Breakage> {
public:
    using SquadScene::engine;
    using SquadScene::grid;
    using SquadScene::Model;
    using SquadScene::Record;
    using SquadScene::roster;
    // Found by its recorded place, so it must be fetched before that record is moved; afterwards
    // BotAt would answer null.
    PlayerBot* Laser() { return BotAt({0, 0, 0}); }
    GridPlace& Cell(PlaceID place) { return *grid->PlaceAt(place); }
};

// Each way of breaking the rule is reported after the frame in which it happened.
TEST_P(BrokenSquadTest, IsReportedAfterTheFrame) {
    BuildSquad();
    // The restored squad has to be without reports, or the message found below might not come from
    // the damage.
    ASSERT_THAT(reported, IsEmpty());
    GetParam().Break(*this);
    // Exactly one frame, so the check reports once and `reported` can equal a single direct
    // ValidateSquad below.
    engine.Step(Dt);
    // The whole list is printed into one string, so the text is found whichever line carries it.
    EXPECT_THAT(::testing::PrintToString(reported), HasSubstr(GetParam().Reported));
    EXPECT_EQ(ValidateSquad(engine), reported);
}

INSTANTIATE_TEST_SUITE_P(
    Breakages, BrokenSquadTest,
    ::testing::Values(
        Breakage{"RecordNamesAnotherCell",
                 [](BrokenSquadTest& self) {
                     // Only the record moves; the fighter and its occupied cell stay at (0, 0, 0).
                     SquadRecord(&self.Model()).Move(*self.Laser()->BotModel, {4, 0, 2});
                 },
                 "stands on cell (0, 0, 0) but its record names (4, 0, 2)"},
        Breakage{"CellMarkedFree",
                 [](BrokenSquadTest& self) {
                     self.grid->Vacate(self.Cell({0, 0, 0}));
                 },
                 "stands on cell (0, 0, 0), which is marked free"},
        Breakage{"CellWithoutAFighter",
                 [](BrokenSquadTest& self) {
                     // The crate has a placeable but no PlayerBot, so the cell is taken by
                     // something that is not in the squad.
                     PlaceableObject& crate =
                         CreateObject(self.engine, "Crate").AddComponent<PlaceableObject>();
                     self.grid->Occupy(self.Cell({3, 0, 1}), crate);
                 },
                 "cell (3, 0, 1) is occupied, but no fighter of the squad stands on it"},
        Breakage{"FighterOffItsCell",
                 [](BrokenSquadTest& self) {
                     self.Laser()->Object().SetPosition({-2, 0, 0.5f});
                 },
                 "is at (-2.000, 0.000, 0.500), off its cell (0, 0, 0)"},
        Breakage{"RecordWithoutAFighter",
                 [](BrokenSquadTest& self) {
                     // Added while the scene is already running, after the restore, so no fighter
                     // is built for it.
                     SquadRecord(&self.Model())
                         .Add(BrokenSquadTest::Record(300, BotRang::slave, WeaponID::shotGun, {4, 0, 0}, 0));
                 },
                 "fighter 300 is in the progress record but not in the squad"},
        Breakage{"MergedAwayRecordKept",
                 [](BrokenSquadTest& self) {
                     self.roster->DestroyBot(*self.Laser());  // the roster lets go, the record keeps it
                 },
                 "fighter 100 is in the progress record but not in the squad"},
        Breakage{"SecondLeader",
                 [](BrokenSquadTest& self) {
                     // The copy gets a free cell and a record that names it, so that its rank is
                     // what stands out. Members count from 0: the leader is 0, the lasers 1 and 2,
                     // the copy 3.
                     SceneObject& copy = Instantiate(*Resources::Load("Test/Leader"), &self.roster->Object());
                     PlayerBot* second = copy.GetComponent<PlayerBot>();
                     self.grid->AddPlaceable(*second->Placeable(), {4, 0, 0});
                     SquadRecord(&self.Model()).Move(*second->BotModel, {4, 0, 0});
                     self.roster->AddBot(*second);
                 },
                 "is a leader but member 3 of the squad; only the first member may lead"}),
    [](const auto& info) { return std::string(info.param.Name); });

// During a drag the held fighter follows the pointer; its cell stays its own until the drop.
TEST_F(SquadValidatorTest, AHeldFighterMayLeaveItsCell) {
    BuildSquad();
    Play("press cell 0 0 0\nwait 1\nmove cell 3 0 1\nwait 2\n");
    PlayerBot* held = BotAt({0, 0, 0});
    ASSERT_EQ(controller->SelectedPlaceable(), held->Placeable());
    // The cells are sqrt(9 + 1) = 3.16 apart, so a limit of 1 shows that the fighter really left
    // without depending on its exact place under the pointer.
    EXPECT_GT(glm::distance(held->Object().Position(), grid->PlaceAt({0, 0, 0})->Object().Position()), 1.0f);
    EXPECT_THAT(ValidateSquad(engine), IsEmpty());
    Play("release cell 3 0 1\nwait 1\n");
    // Also covers the frames played during the drag, not just the state after the drop.
    EXPECT_THAT(reported, IsEmpty());
    ExpectConsistent();
}

// A sacrificed fighter leaves the squad at once, dies over half a second, and keeps its record
// and its cell: the next load brings it back. The squad runs with its container in battle.
TEST_F(SquadValidatorTest, AFallenFighterKeepsItsRecordAndCellWhileTheSquadRuns) {
    BuildSquad();
    BroadcastEvent<BattleStartEvent>(engine);
    roster->SetTargetPosition({0.5f, 0, 3});
    // A handle, because the roster lets the fighter go and its object is destroyed later: the
    // handle then reads false, where a raw pointer would dangle. Of the two lasers, this one has
    // the lower level and is expected to fall.
    Handle<PlayerBot> victim(BotAt({0, 0, 0}));
    roster->DestroyWeakBot();
    ASSERT_TRUE(victim->Died());
    // Longer than the half second of dying, so the object is gone afterwards.
    Play("wait 1s\n");
    EXPECT_FALSE(victim);
    EXPECT_EQ(roster->Object().Position(), glm::vec3(0.5f, 0, 3));
    EXPECT_THAT(reported, IsEmpty());
    EXPECT_EQ(roster->PlayerBots().size(), 2u);
    EXPECT_EQ(Model().BotModels.Count(), 3u);
    EXPECT_EQ(grid->OccupiedPlaces(), (std::vector<PlaceID>{{0, 0, 0}, {0, 0, 2}, {1, 0, 0}}));
    // This entry accounts for the difference above: two members, but three records and three
    // occupied cells.
    ASSERT_EQ(roster->FallenRecords().size(), 1u);
    EXPECT_EQ(roster->FallenRecords()[0]->ID, 100.0);
}

// Once the leader falls the battle is lost: it stays first in the list, then reads none.
TEST_F(SquadValidatorTest, NothingIsCheckedOnceTheLeaderHasFallen) {
    BuildSquad();
    BroadcastEvent<BattleStartEvent>(engine);
    Member(0)->Die();
    Play("wait 1s\n");
    EXPECT_EQ(Member(0), nullptr);
    EXPECT_THAT(reported, IsEmpty());
}

// A saved fighter for which no cell is left stays in the record, outside the squad.
TEST_F(SquadValidatorTest, AnUnplacedSavedFighterIsNoViolation) {
    MainModel saved;
    saved.FirstStart = false;
    // Both records name (0, 0, 0), the only cell of the 1 × 1 × 1 grid built below. The leader
    // takes it, which leaves fighter 2 without one.
    saved.BotModels.Add(1, Record(1, BotRang::master, WeaponID::machinegun, {0, 0, 0}, 0));
    saved.BotModels.Add(2, Record(2, BotRang::slave, WeaponID::laser, {0, 0, 0}, 0));
    Save(saved);
    Build(false, {1, 1, 1});
    engine.System<SquadValidation>().OnViolation = [this](const std::vector<std::string>& v) {
        reported.insert(reported.end(), v.begin(), v.end());
    };
    Play("wait 10\n");
    EXPECT_EQ(roster->PlayerBots().size(), 1u);
    ASSERT_EQ(roster->UnplacedRecords().size(), 1u);
    EXPECT_EQ(roster->UnplacedRecords()[0]->ID, 2.0);
    EXPECT_THAT(reported, IsEmpty());
}

}  // namespace
}  // namespace boltsquad::testing
