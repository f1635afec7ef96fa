#include <gtest/gtest.h>

#include <set>

#include "core/timer.h"
#include "progress/events_name.h"
#include "squad_scene.h"

namespace boltsquad::testing {
namespace {

class BotsParentTest : public SquadScene {
protected:
    void TearDown() override {
        WallClock::Set(engine, {});
        SquadScene::TearDown();
    }
    // Saves the records in order and plays until the squad is restored.
    void Restore(const std::vector<std::shared_ptr<BotModel>>& records, glm::ivec3 counts = {5, 1, 3}) {
        MainModel saved;
        saved.FirstStart = false;
        for (const auto& r : records) saved.BotModels.Add(r->ID, r);
        Save(saved);
        Build(true, counts);
        Play("wait 10\n");
    }
};

// A camera that does not follow the squad: the point beside it is where the squad goes.
class CameraAtX : public ComponentOf<CameraAtX>, public ISquadCamera {
public:
    float X = 1;
    bool InView = true;
    void OnCreate() override { RegisterRole<ISquadCamera>(*this); }
    float PositionX() const override { return X; }
    bool InBattleView() const override { return InView; }
};

// The scene's first purchase is a machine gunner (the leader's merge partner), with a tutorial in
// the scene or not; later ones are drawn from every weapon kind.
TEST_F(BotsParentTest, TheScenesFirstPurchaseIsAMachineGunnerThenRandom) {
    WallClock::Set(engine,
                   [] { return std::int64_t{17'000'000'000'000'000}; });  // one instant for every purchase
    Build();
    Play("wait 10\n");  // the leader stands in (1, 0, 0)
    EXPECT_FALSE(roster->FirstBotCreated());
    PlayerBot* first = roster->CreateRandomBot();
    PlayerBot* second = roster->CreateRandomBot();
    ASSERT_TRUE(first && second);
    EXPECT_TRUE(roster->FirstBotCreated());
    EXPECT_EQ(first->WeaponID(), WeaponID::machinegun);
    EXPECT_EQ(first->BotModel->Place, PlaceID(0, 0, 0));
    EXPECT_EQ(second->BotModel->Place, PlaceID(0, 0, 1));
    // The record in the store is the fighter's own; two purchases at one clock reading keep both.
    EXPECT_DOUBLE_EQ(first->BotModel->ID, Timer::GetCurrentTimeMilliSec(engine));
    EXPECT_NE(first->BotModel->ID, second->BotModel->ID);
    EXPECT_EQ(Model().BotModels.Find(second->BotModel->ID)->get(), second->BotModel.get());
    EXPECT_EQ(Member(2), second);

    std::set<WeaponID> kinds{second->WeaponID()};
    for (int n = 0; n < 12; ++n)
        if (PlayerBot* bot = roster->CreateRandomBot()) kinds.insert(bot->WeaponID());
    EXPECT_GE(kinds.size(), 2u);
    EXPECT_FALSE(grid->CheckAboutEmptyPlace());
    EXPECT_EQ(roster->CreateRandomBot(), nullptr);  // a full grid makes nothing
    EXPECT_EQ(Model().BotModels.Count(), 15u);
    ExpectConsistent();
}

TEST_F(BotsParentTest, SavedSquadIsRestoredLeaderFirstWithOneUpgradePerLevel) {
    Restore({Record(1, BotRang::master, WeaponID::machinegun, {1, 0, 0}, 1),
             Record(200, BotRang::slave, WeaponID::laser, {0, 0, 2}, 2),
             Record(300, BotRang::slave, WeaponID::laser, {4, 0, 1}, 2)});
    ASSERT_EQ(roster->PlayerBots().size(), 3u);
    EXPECT_EQ(Member(0)->BotRang(), BotRang::master);
    EXPECT_EQ(Member(0)->BotModel->Place, PlaceID(1, 0, 0));
    for (std::size_t n : {1u, 2u}) {
        PlayerBot* laser = Member(n);
        EXPECT_EQ(laser->WeaponID(), WeaponID::laser);
        EXPECT_EQ(laser->Level(), 2);
        // Each upgrade scales the body by 1.1, and 1.1 * 1.1 = 1.21. One upgrade would give 1.1
        // and three 1.331.
        EXPECT_NEAR(laser->Body()->LocalScale().x, 1.21f, 1e-5f);  // two upgrades
        // Stars count from index 0: level 2 lights index 1 and leaves index 2 dark.
        EXPECT_TRUE(laser->Stars()[1]->ActiveSelf());
        EXPECT_FALSE(laser->Stars()[2]->ActiveSelf());
        // Compares addresses, not contents: a restored fighter must work on the stored record, or
        // later changes to it would miss the save.
        EXPECT_EQ(laser->BotModel.get(), Model().BotModels.Find(laser->BotModel->ID)->get());
    }
    EXPECT_EQ(Member(2)->BotModel->Place, PlaceID(4, 0, 1));
    ExpectConsistent();
}

TEST_F(BotsParentTest, DamagedPlacesGoToTheFirstFreeCell) {
    // On a grid of five columns x runs from 0 to 4, so 7 is outside. The next record claims the
    // leader's cell, and the last has a valid cell but a weapon number without a kind.
    auto outside = Record(200, BotRang::slave, WeaponID::laser, {7, 0, 0}, 0);
    auto doubled = Record(300, BotRang::slave, WeaponID::shotGun, {1, 0, 0}, 1);
    auto unknown = Record(400, BotRang::slave, static_cast<WeaponID>(7), {3, 0, 0}, 2);
    Restore({Record(1, BotRang::master, WeaponID::machinegun, {1, 0, 0}, 0), outside, doubled, unknown});
    ASSERT_EQ(roster->PlayerBots().size(), 4u);
    // The damaged places are settled in record order: the first takes (0, 0, 0) and the second the
    // next free cell, (0, 0, 1).
    EXPECT_EQ(Member(1)->BotModel->Place, PlaceID(0, 0, 0));
    EXPECT_EQ(Member(2)->BotModel->Place, PlaceID(0, 0, 1));
    // An unknown weapon becomes a machine gun, while the saved level is kept.
    EXPECT_EQ(Member(3)->WeaponID(), WeaponID::machinegun);
    EXPECT_EQ(Member(3)->Level(), 2);
    EXPECT_TRUE(log.Contains("a place outside the grid (7, 0, 0); moved to the free cell (0, 0, 0)"));
    EXPECT_TRUE(log.Contains("a cell already taken (1, 0, 0); moved to the free cell (0, 0, 1)"));
    ExpectConsistent();
}

// A damaged save may carry any level; each saved level costs one upgrade on restore, so a huge
// one would stall the start, and merging from the top of the range would overflow.
TEST_F(BotsParentTest, SavedLevelsOutsideTheStarsAreBroughtIntoRange) {
    struct Case {
        int Saved, Restored;
        bool Warned;
    };
    // The valid levels are 0 to 3. The cases take the top level and the one just above it, the
    // largest int and a negative level; only a changed level is warned about.
    const Case cases[] = {{2, 2, false}, {3, 3, false}, {4, 3, true}, {2147483647, 3, true}, {-5, 0, true}};
    std::vector<std::shared_ptr<BotModel>> records{
        Record(1, BotRang::master, WeaponID::machinegun, {1, 0, 0}, 0)};
    for (int n = 0; n < static_cast<int>(std::size(cases)); ++n)
        records.push_back(Record(100 + n, BotRang::slave, WeaponID::laser, {0, 0, n % 3}, cases[n].Saved));
    // With n % 3, the fourth and fifth fighters would repeat the cells of the first two. Index 0
    // is the leader, so they sit at 4 and 5; they get cells of their own to keep place warnings
    // out of this test.
    records[4]->Place = {2, 0, 0};
    records[5]->Place = {3, 0, 0};
    Restore(records);
    ASSERT_EQ(roster->PlayerBots().size(), std::size(cases) + 1);
    for (std::size_t n = 0; n < std::size(cases); ++n) {
        const Case& c = cases[n];
        PlayerBot* bot = Member(n + 1);
        EXPECT_EQ(bot->Level(), c.Restored) << c.Saved;
        // The corrected level must also reach the stored record, or the next save would carry the
        // bad one on.
        EXPECT_EQ((*Model().BotModels.Find(100.0 + n))->Level, c.Restored) << c.Saved;
        EXPECT_EQ(bot->Stars()[2]->ActiveSelf(), c.Restored == 3) << c.Saved;
        const std::string warning =
            "saved at level " + std::to_string(c.Saved) + "; restored at level " + std::to_string(c.Restored);
        EXPECT_EQ(log.Contains(warning), c.Warned) << c.Saved;
    }
    ExpectConsistent();
}

TEST_F(BotsParentTest, FighterWithoutAFreeCellStaysInTheSaveUnplaced) {
    // A grid of two cells: the leader and fighter 200 fill it, and fighter 300 claims a cell
    // already taken with none left to move to.
    Restore({Record(1, BotRang::master, WeaponID::machinegun, {0, 0, 0}, 0),
             Record(200, BotRang::slave, WeaponID::laser, {0, 0, 1}, 0),
             Record(300, BotRang::slave, WeaponID::laser, {0, 0, 1}, 0)},
            {1, 1, 2});
    EXPECT_EQ(roster->PlayerBots().size(), 2u);
    EXPECT_EQ(Model().BotModels.Count(), 3u);
    // The unplaced record keeps its saved place, so the fighter is not lost to the player.
    EXPECT_EQ((*Model().BotModels.Find(300))->Place, PlaceID(0, 0, 1));
    EXPECT_TRUE(log.Contains("no cell is free; it is kept in the save but not placed"));
    ExpectConsistent();
}

TEST_F(BotsParentTest, ThousandsOfBadFightersWarnInAFewLines) {
    std::vector<std::shared_ptr<BotModel>> records{
        Record(1, BotRang::master, WeaponID::machinegun, {1, 0, 0}, 0)};
    // Each record is bad in several ways: a place outside the grid, a level out of range and, for
    // odd n, a second master. One line per fault would make thousands.
    for (int n = 0; n < 2000; ++n)
        records.push_back(
            Record(100 + n, n % 2 ? BotRang::master : BotRang::slave, WeaponID::laser, {9, 9, 9}, 99));
    Restore(records);
    int warnings = 0;
    // The condition adds 1 or 0, so only warnings that mention a fighter are counted.
    for (const auto& line : log.Lines())
        warnings += line.Level == LogLevel::Warning && line.Text.find("fighter") != std::string::npos;
    EXPECT_LT(warnings, 30);
    EXPECT_TRUE(log.Contains("more warnings about saved fighters like these"));
    EXPECT_TRUE(log.Contains("more warnings about the saved record like these"));
    // The leader and the first 14 others fill the 15 cells; the remaining records stay in the
    // store, 2001 with the leader's.
    EXPECT_EQ(roster->PlayerBots().size(), 15u);
    EXPECT_EQ(Model().BotModels.Count(), 2001u);
    ExpectConsistent();
}

// Victim is an index into the squad, in the same order as Levels, so 0 would be the leader.
struct WeakCase {
    const char* Name;
    std::vector<int> Levels;  // the leader first
    std::size_t Victim;
    friend void PrintTo(const WeakCase& c, std::ostream* os) { *os << c.Name; }
};

class DestroyWeakBotTest : public BotsParentTest, public ::testing::WithParamInterface<WeakCase> {};

TEST_P(DestroyWeakBotTest, KillsTheChosenFighter) {
    const WeakCase& c = GetParam();
    std::vector<std::shared_ptr<BotModel>> records{
        Record(1, BotRang::master, WeaponID::machinegun, {1, 0, 0}, c.Levels[0])};
    // The fighters stand along z from 0 to n - 1 in the first column. It has three cells, so a
    // case can hold at most four levels with the leader's.
    for (std::size_t n = 1; n < c.Levels.size(); ++n)
        records.push_back(
            Record(100.0 + n, BotRang::slave, WeaponID::laser, {0, 0, static_cast<int>(n - 1)}, c.Levels[n]));
    Restore(records);
    // Taken before the call, because the squad's list is shorter after it and the index would no
    // longer find the same fighter.
    PlayerBot* victim = Member(c.Victim);
    roster->DestroyWeakBot();
    EXPECT_TRUE(victim->Died());
    EXPECT_EQ(roster->PlayerBots().size(), c.Levels.size() - 1);
    for (const auto& h : roster->PlayerBots()) EXPECT_NE(h.Get(), victim);
    EXPECT_EQ(Model().BotModels.Count(), c.Levels.size());  // the record stays
}

// The lowest level goes, and of equals the last: in {1, 2, 1, 1} that is index 3. The leader is
// passed over even when lowest: {1, 3, 2} loses the fighter at level 2, not the leader at level 1.
INSTANTIATE_TEST_SUITE_P(Squads, DestroyWeakBotTest,
                         ::testing::Values(WeakCase{"LastOfTheLowest", {1, 2, 1, 1}, 3},
                                           WeakCase{"LowestLevel", {1, 3, 2}, 2},
                                           WeakCase{"SecondOfTwo", {0, 0}, 1}),
                         [](const auto& info) { return std::string(info.param.Name); });

// The squad is steered in battle only: before it, its fighters stand on their cells.
TEST_F(BotsParentTest, MoveToAimsInLineWithThePointWithinItsBandAndTheSquadEasesThereAtTenUnitsASecond) {
    Build(true);
    Play("wait 10\n");  // the leader stands in (1, 0, 0)
    BroadcastEvent<BattleStartEvent>(engine);
    CameraAtX& camera = CreateObject(engine, "Camera controller").AddComponent<CameraAtX>();
    roster->SetOffSet({0, 0, -2});
    const BotsParent::DepthBand band = roster->SteeringDepthBand();
    ASSERT_LT(band.Near, 0.5f);
    EXPECT_EQ(band.Far, BotsParent::MaxAhead);

    // {the point under the pointer, the squad's target}: in line with the point (the camera's
    // place is in the point already), sideways within MaxSide, in depth within the band.
    const float side = BotsParent::MaxSide;
    struct Case {
        glm::vec3 Point, Target;
    };
    for (const Case c : {Case{{1, 0, 2.5f}, {1, 0, 0.5f}}, Case{{-2, 0, 2}, {-2, 0, 0}},
                         Case{{9, 0, 2}, {side, 0, 0}}, Case{{-9, 0, 2}, {-side, 0, 0}},
                         Case{{0, 0, 30}, {0, 0, band.Far}}, Case{{0, 0, -40}, {0, 0, band.Near}}}) {
        BroadcastEvent<EventsName::onArea1>(engine, c.Point);
        EXPECT_EQ(roster->TargetPosition(), c.Target) << c.Point.x << ", " << c.Point.z;
    }

    // While the camera flies to the battle view, a point under the pointer is not taken.
    camera.InView = false;
    BroadcastEvent<EventsName::onArea1>(engine, glm::vec3(3, 0, 2));
    EXPECT_EQ(roster->TargetPosition(), glm::vec3(0, 0, band.Near));

    roster->Object().SetPosition({0, 0, 0});
    roster->SetTargetPosition({0, 0, 25});
    engine.StepFrames(149, Dt);
    EXPECT_GT(25 - roster->Object().Position().z, 0.0f);
    engine.StepFrames(1, Dt);
    EXPECT_EQ(roster->Object().Position(), glm::vec3(0, 0, 25));
}

// The band's near edge is where the leader's mark (its bar, or its feet without one) comes into
// the picture: a nearer squad would show it below the screen's bottom edge.
TEST_F(BotsParentTest, TheDepthBandsNearEdgeKeepsTheLeaderInThePicture) {
    Build(true);
    Play("wait 10\n");
    const BotsParent::DepthBand band = roster->SteeringDepthBand();
    const glm::vec3 leader = Member(0)->Object().Position() - roster->Object().Position();
    const float margin = BotsParent::BarMargin * camera->Viewport().y;
    EXPECT_GE(camera->WorldToScreenPoint(leader + glm::vec3(0, 0, band.Near)).y, margin - 0.5f);
    EXPECT_LT(camera->WorldToScreenPoint(leader + glm::vec3(0, 0, band.Near - 0.05f)).y, margin);
}

}  // namespace
}  // namespace boltsquad::testing
