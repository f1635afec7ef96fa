#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <nlohmann/json.hpp>

#include "battle_harness.h"
#include "combat/coins_manager.h"
#include "combat/enemy_bot1.h"
#include "combat/gun_base.h"
#include "combat/health_bar.h"
#include "combat/laser_gun.h"
#include "content/battle_content.h"
#include "content/content.h"
#include "content/enemy_templates.h"
#include "content/game_session.h"
#include "core/layers.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/mesh_renderer.h"
#include "progress/save_load_system.h"
#include "progress/score.h"
#include "screens/pointer_button.h"
#include "screens/win_window.h"

namespace boltsquad::testing {
namespace {

const char* Kinds[] = {"Shade", "SpiderBot", "SpookBot", "ShadowBoss", "BatLordBot"};

bool IsBoss(const std::string& kind) { return kind == "ShadowBoss" || kind == "BatLordBot"; }

class BattleContentTest : public ::testing::Test {
protected:
    // Templates built by earlier tests (from the shipped assets) would answer for the paths here.
    void SetUp() override {
        Resources::ClearBuiltTemplates();
        RegisterContent();
    }
    void TearDown() override { Resources::ClearBuiltTemplates(); }
    static EnemyBot1& Kind(const std::string& kind) {
        SceneObject* root = Resources::Load(EnemyTemplates::PathOfKind(kind));
        return *root->GetComponent<EnemyBot1>();
    }
    static glm::vec3 HitSize(EnemyBot1& bot) {
        auto* box = dynamic_cast<BoxCollider*>(bot.Colliders().front().Get());
        return box ? box->Size : glm::vec3(0);
    }
    std::string Lines() const {
        std::string text;
        for (const auto& line : log.Lines()) text += line.Text + "\n";
        return text;
    }
    LogCapture log;
    Engine engine;
};

// Every kind is a complete enemy: its side, health, guns facing the squad, hit volumes on the
// enemies' layer waiting for its stage, an overhead bar, effects and the animator it drives.
TEST_F(BattleContentTest, EveryEnemyKindIsComplete) {
    for (const char* kind : Kinds) {
        SCOPED_TRACE(kind);
        EnemyBot1& bot = Kind(kind);
        EXPECT_EQ(bot.Team().TeamIndex(), TeamIndex::EnemyTeam);
        EXPECT_GT(bot.MaxHealth(), 0);
        ASSERT_FALSE(bot.Guns().empty());
        for (const auto& gun : bot.Guns()) {
            ASSERT_TRUE(gun);
            EXPECT_LT(gun->Object().Forward().z, -0.99f);
            // At the height of the squad's hit volumes (at full size), so that the shots can land.
            const float height = bot.Object().InverseTransformPoint(gun->Object().Position()).y;
            EXPECT_GT(height, 0.3f);
            EXPECT_LT(height, 1.5f);
            if (auto* beam = dynamic_cast<LaserGun*>(gun.Get())) {
                EXPECT_EQ(beam->Team().TeamIndex(), TeamIndex::EnemyTeam);
            }
        }
        ASSERT_FALSE(bot.Colliders().empty());
        for (const auto& collider : bot.Colliders()) {
            EXPECT_EQ(&collider->Object(), &bot.Object())
                << "hits reach the bot on the collider's own object";
            EXPECT_EQ(collider->Object().Layer(), EnemyLayer);
            EXPECT_FALSE(collider->IsTrigger);
            EXPECT_FALSE(collider->Enabled());
        }
        // The squad's shots fly between 0.7 and 1.7 units up; every kind's hit volume spans that.
        EXPECT_GE(HitSize(bot).y, 1.6f);
        ASSERT_NE(bot.Root(), nullptr);
        EXPECT_FALSE(bot.Root()->ActiveSelf());
        ASSERT_NE(bot.HealthFill(), nullptr);
        EXPECT_NE(bot.HealthFill()->Object().Parent()->GetComponentInParent<HealthBar>(), nullptr);
        EXPECT_NE(bot.HitEffect(), nullptr);
        EXPECT_NE(bot.Object().FindDeep("ActivateVFX"), nullptr);
        EXPECT_NE(bot.Object().FindDeep("DieVFX"), nullptr);
        ASSERT_NE(bot.GetAnimator(), nullptr);
        EXPECT_TRUE(bot.GetAnimator()->GetBool("Idle"));
        EXPECT_GT(bot.GetAnimator()->GetLayerWeight(1), 0);
        EXPECT_NE(bot.Object().GetComponent<RigidBody>(), nullptr);
    }
}

// Told apart at a glance: each kind has a colour of its own, and the bosses are clearly bigger
// and tougher than every other kind.
TEST_F(BattleContentTest, KindsDifferInColourAndTheBossesInSizeAndToughness) {
    std::vector<Colour> colours;
    for (const char* kind : Kinds) {
        EnemyBot1& bot = Kind(kind);
        MeshRenderer* main = bot.Root()->GetComponentInChildren<MeshRenderer>(true);
        ASSERT_NE(main, nullptr);
        const Colour c = main->Materials().front()->GetColour("_Color");
        for (const Colour& other : colours)
            EXPECT_GT(glm::length(glm::vec3(c) - glm::vec3(other)), 0.3f) << kind;
        colours.push_back(c);
    }
    for (const char* boss : Kinds)
        for (const char* other : Kinds) {
            if (!IsBoss(boss) || IsBoss(other)) continue;
            const glm::vec3 b = HitSize(Kind(boss)), o = HitSize(Kind(other));
            EXPECT_GT(b.x * b.y * b.z, 2 * o.x * o.y * o.z) << boss << " against " << other;
            EXPECT_GE(Kind(boss).MaxHealth(), 4 * Kind(other).MaxHealth()) << boss << " against " << other;
        }
}

struct GroupFile {
    int Level;
    int Stage;
};

std::vector<GroupFile> AuthoredGroups() {
    std::vector<GroupFile> files;
    for (int level = 1; level <= 3; ++level)
        for (int stage = 1; stage <= BattleStages; ++stage) files.push_back({level, stage});
    files.push_back({3, 5});
    return files;
}

// Every stage of every level has its group, ahead of the squad and within its reach, and the
// closing stage of level 3 brings a boss.
TEST_F(BattleContentTest, EveryStageHasAGroupInTheField) {
    for (const GroupFile& g : AuthoredGroups()) {
        const std::string path = EnemyBotsManager::GroupPath(g.Level, g.Stage);
        SCOPED_TRACE(path);
        SceneObject* root = Resources::Load(path);
        ASSERT_NE(root, nullptr);
        auto* group = root->GetComponent<EnemyBotsGroup>();
        ASSERT_NE(group, nullptr);
        ASSERT_FALSE(group->EnemyBots().empty());
        bool boss = false;
        for (const auto& handle : group->EnemyBots()) {
            auto* bot = static_cast<EnemyBot1*>(handle.Get());
            EXPECT_NE(bot->Object().Parent(), root) << "each bot stands on a holder of its own";
            boss |= IsBoss(bot->Object().Name());
            std::vector<glm::vec3> places{bot->Object().Position(), bot->AttackPoint()->Position(),
                                          bot->RetreatPoint()->Position()};
            for (const auto& point : bot->MovePoints()) places.push_back(point->Position());
            for (const glm::vec3& p : places) {
                EXPECT_LE(std::abs(p.x), 5.0f);
                EXPECT_GE(p.z, 8.0f);
                EXPECT_LE(p.z, 25.0f);
            }
            // Where a bot stays for good, the squad's shots must be able to reach it.
            EXPECT_LE(std::abs(bot->AttackPoint()->Position().x), 2.0f);
            EXPECT_LE(std::abs(bot->RetreatPoint()->Position().x), 2.0f);
        }
        if (g.Level == 3 && g.Stage == 5) {
            EXPECT_TRUE(boss);
        }
    }
    EXPECT_EQ(log.Count("refused"), 0);
}

// ---- Broken and incomplete group files

struct BrokenCase {
    const char* Name;
    std::string Text;
    const char* Field;  // what the warning names
};

const std::string Good =
    R"({"kind": "Shade", "position": [0, 0, 15], "health": 50, "hopDuration": 2, "movePoints": [[1, 0, 15]],
        "attackPoint": [0, 0, 9], "retreatPoint": [0, 0, 20]})";

std::string With(const std::string& field, const std::string& value) {
    nlohmann::json enemy = nlohmann::json::parse(Good);
    if (value.empty()) enemy.erase(field);
    else enemy[field] = nlohmann::json::parse(value);
    return nlohmann::json{{"enemies", {enemy}}}.dump();
}

// A list of `n` move points.
std::string Points(int n) {
    nlohmann::json points = nlohmann::json::array();
    for (int i = 0; i < n; ++i) points.push_back({1, 0, 15});
    return points.dump();
}

// A group of `n` good enemies.
std::string Many(int n) {
    nlohmann::json enemies = nlohmann::json::array();
    for (int i = 0; i < n; ++i) enemies.push_back(nlohmann::json::parse(Good));
    return nlohmann::json{{"enemies", enemies}}.dump();
}

const BrokenCase BrokenCases[] = {
    {"NotJson", "{\"enemies\": [", "not valid JSON"},
    {"NoEnemies", "{}", "enemies: missing"},
    {"EmptyEnemies", R"({"enemies": []})", "enemies: expected a list of at least one enemy"},
    {"UnknownTopField", R"({"enemies": [], "boss": 1})", "boss: unknown field"},
    {"NoKind", With("kind", ""), "enemies[0].kind: missing"},
    {"UnknownKind", With("kind", "\"Dragon\""), "enemies[0].kind: expected one of"},
    {"NoHealth", With("health", ""), "enemies[0].health: missing"},
    {"ZeroHealth", With("health", "0"), "enemies[0].health: expected a number above 0"},
    {"TextHop", With("hopDuration", "\"fast\""), "enemies[0].hopDuration: expected a number above 0"},
    {"ShortPoint", With("position", "[1, 2]"), "enemies[0].position: expected a point [x, y, z]"},
    {"NoMovePoints", With("movePoints", "[]"),
     "enemies[0].movePoints: expected a list of at least one point"},
    {"BadMovePoint", With("movePoints", "[[1, 0, 15], [1, \"a\", 2]]"), "enemies[0].movePoints[1]: expected"},
    {"NoRetreat", With("retreatPoint", ""), "enemies[0].retreatPoint: missing"},
    {"BadState", With("state", "\"Dance\""), "enemies[0].state: expected Move, MoveToAttack"},
    {"NegativeCoolDown", With("coolDown", "-1"), "enemies[0].coolDown: expected a number above 0"},
    {"Typo", With("heath", "10"), "enemies[0].heath: unknown field"},
    // Numbers the battle cannot play: off the battlefield, paces too fast, amounts too large.
    {"FarPosition", With("position", "[3.4e38, 0, 15]"),
     "enemies[0].position: expected a point on the battlefield"},
    {"FarBehind", With("position", "[0, 0, -1e9]"),
     "enemies[0].position: expected a point on the battlefield"},
    {"FarMovePoint", With("movePoints", "[[1, 0, 15], [1, 1e20, 15]]"),
     "enemies[0].movePoints[1]: expected a point on the battlefield"},
    {"FarAttackPoint", With("attackPoint", "[-1e6, 0, 9]"),
     "enemies[0].attackPoint: expected a point on the battlefield"},
    {"HugeHealth", With("health", "1e300"), "enemies[0].health: expected at most 1e+06"},
    {"TinyHop", With("hopDuration", "1e-30"), "enemies[0].hopDuration: expected at least 0.05"},
    {"TinyCoolDown", With("coolDown", "1e-30"), "enemies[0].coolDown: expected at least 0.05"},
    {"EndlessCoolDown", With("coolDown", "1e30"), "enemies[0].coolDown: expected at most 600"},
    {"HugeBeam", With("beamDamage", "1e39"), "enemies[0].beamDamage: expected at most 1e+06"},
    {"ManyMovePoints", With("movePoints", Points(65)), "enemies[0].movePoints: expected at most 64 points"},
    {"TooManyEnemies", Many(51), "enemies: expected at most 50 enemies, not 51"},
};

class BrokenGroupTest : public BattleContentTest, public ::testing::WithParamInterface<BrokenCase> {
protected:
    void SetUp() override {
        BattleContentTest::SetUp();
        std::filesystem::create_directories(folder.Path() / "BotsGroup");
        Resources::SetAssetFolder(folder.Path());
    }
    void TearDown() override {
        Resources::SetAssetFolder({});
        BattleContentTest::TearDown();
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(folder.Path() / "BotsGroup" / (name + ".json")) << text;
    }
    TemporaryDataFolder folder{"boltsquad-groups"};
};

// A broken or incomplete file is refused as a whole, with a warning naming the file and the field.
TEST_P(BrokenGroupTest, IsRefusedNamingTheFileAndTheField) {
    const BrokenCase& c = GetParam();
    Write("EnemyBotsGroup_1_1", c.Text);
    EXPECT_EQ(Resources::Load("BotsGroup/EnemyBotsGroup_1_1"), nullptr);
    int naming = 0;
    for (const auto& line : log.Lines())
        naming += line.Text.find("BotsGroup/EnemyBotsGroup_1_1.json") != std::string::npos &&
                  line.Text.find(c.Field) != std::string::npos;
    EXPECT_EQ(naming, 1) << Lines();
    // Mended, the same path loads.
    Write("EnemyBotsGroup_1_1", With("state", "\"Retreat\""));
    SceneObject* group = Resources::Load("BotsGroup/EnemyBotsGroup_1_1");
    ASSERT_NE(group, nullptr);
    auto* bot = static_cast<EnemyBot1*>(group->GetComponent<EnemyBotsGroup>()->EnemyBots().front().Get());
    EXPECT_EQ(bot->State(), BaseEnemyState::Retreat);
    EXPECT_EQ(bot->MaxHealth(), 50);
    EXPECT_EQ(bot->HopDuration(), 2);
}

INSTANTIATE_TEST_SUITE_P(Files, BrokenGroupTest, ::testing::ValuesIn(BrokenCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A pipe at a group's name would block the game for good; a link could read any file. Both are
// refused, naming the file, and the stage counts as cleared.
TEST_F(BrokenGroupTest, APipeOrALinkAtAGroupsNameIsRefused) {
    const std::filesystem::path file = folder.Path() / "BotsGroup" / "EnemyBotsGroup_1_1.json";
    const std::pair<const char*, std::function<void()>> planted[] = {
        {"it is a pipe, not a file", [&] { ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0); }},
        {"it is a link, not a file",
         [&] {
             Write("Real", Good);
             std::filesystem::create_symlink(folder.Path() / "BotsGroup" / "Real.json", file);
         }},
    };
    for (const auto& [says, plant] : planted) {
        SCOPED_TRACE(says);
        std::filesystem::remove(file);
        plant();
        log.Clear();
        EXPECT_EQ(Resources::Load("BotsGroup/EnemyBotsGroup_1_1"), nullptr);
        EXPECT_EQ(log.Count(says), 1) << Lines();
        EXPECT_EQ(log.Count("EnemyBotsGroup_1_1.json"), 1) << Lines();
    }
}

// The optional fields tune the enemy's guns: every gun's pace, its bullets' damage, its beams' damage.
TEST_F(BrokenGroupTest, AGroupFileTunesItsEnemiesGuns) {
    nlohmann::json enemy = nlohmann::json::parse(Good);
    enemy["kind"] = "BatLordBot";
    enemy["coolDown"] = 0.7;
    enemy["bulletDamage"] = 4;
    enemy["beamDamage"] = 12;
    Write("EnemyBotsGroup_2_3", nlohmann::json{{"enemies", {enemy}}}.dump());
    SceneObject* group = Resources::Load("BotsGroup/EnemyBotsGroup_2_3");
    ASSERT_NE(group, nullptr) << Lines();
    auto* bot = static_cast<EnemyBot1*>(group->GetComponent<EnemyBotsGroup>()->EnemyBots().front().Get());
    int beams = 0, bullets = 0;
    for (const auto& gun : bot->Guns()) {
        EXPECT_NEAR(gun->CoolDownTime(), 0.7f, 1e-6f);
        if (auto* beam = dynamic_cast<LaserGun*>(gun.Get())) {
            ++beams;
            EXPECT_EQ(beam->Damage(), 12);
        } else {
            ++bullets;
            EXPECT_EQ(gun->BulletDamage(), 4.0f);
        }
    }
    EXPECT_EQ(beams, 1);
    EXPECT_EQ(bullets, 2);
}

// ---- The battle in the game scene

class BattleSceneTest : public ::testing::Test {
protected:
    void SetUp() override {
        game.Start();
        engine.StepSeconds(0.2f, 1.0f / 60);
    }
    TemporaryDataFolder folder{"boltsquad-battle-scene"};
    LogCapture log;
    GameSession game{{.Seed = 1, .Folder = folder.Path()}};
    Engine& engine = game.GameEngine();
};

TEST_F(BattleSceneTest, TheSceneHasTheWavesAndTheCoinShower) {
    EnemyBotsManager* waves = EnemyBotsManager::Instance(engine);
    ASSERT_NE(waves, nullptr);
    EXPECT_EQ(waves->MaxStages(), 4);
    ASSERT_NE(BattleOutcome::Instance(engine), nullptr);
    EXPECT_EQ(BattleOutcome::Instance(engine)->Phase(), BattlePhase::Building);
    ASSERT_NE(waves->PlayerBot(), nullptr) << "the fresh game's leader has announced itself";
    CoinsManager* coins = CoinsManager::Instance(engine);
    ASSERT_NE(coins, nullptr);
    EXPECT_GE(coins->Points().size(), 15u);
    for (const auto& spot : coins->Points()) {
        const glm::vec3 p = spot->Position();
        EXPECT_LE(std::abs(p.x), 4.5f);
        EXPECT_GT(p.z, 3.5f);   // ahead of the squad's cells
        EXPECT_LT(p.z, 12.0f);  // short of the enemies
    }
}

// A new player's squad (the leader and the three guided purchases, no merge) wins level 1
// from the battle start to "win", steering as a player would.
TEST(WholeBattleTest, ANewPlayersSquadWinsLevelOne) {
    const WeaponID M = WeaponID::machinegun, L = WeaponID::laser, S = WeaponID::shotGun;
    BattleHarness battle(1, {Leader(), {M, {0, 0, 0}}, {L, {2, 0, 0}}, {S, {3, 0, 0}}}, 1);
    battle.Start();
    const BattleResult result = battle.Play(300, [&battle](float) { return battle.TrackNearestEnemy(); });
    EXPECT_TRUE(result.Won);
    EXPECT_EQ(result.Wins, 1);
    EXPECT_EQ(result.Loses, 0);
    EXPECT_EQ(result.Stage, 4);
    EXPECT_EQ(std::count(battle.Events.begin(), battle.Events.end(), "stage2"), 1);
    EXPECT_GE(std::count(battle.Events.begin(), battle.Events.end(), "firstScoreDonate"), 1);
    EXPECT_EQ(Score::Instance(battle.engine)->Money(), 300 + 3 * 5 * 10 + 150)
        << "three showers of five coins, none for the win, and the win window's reward of level 1";
}

// ---- The balance, played out by a player who keeps the squad in front of the nearest enemy

struct BalanceCase {
    const char* Name;
    int Level;
    std::vector<FighterSpec> Squad;
    bool Wins;
};

const WeaponID M = WeaponID::machinegun, L = WeaponID::laser, S = WeaponID::shotGun;

// A full grid of fighters that never merged: the strongest squad without merges.
std::vector<FighterSpec> FullGridUnmerged() {
    std::vector<FighterSpec> squad{Leader()};
    const WeaponID weapons[] = {M, L, S};
    int n = 0;
    for (int k = 0; k < 3; ++k)
        for (int i = 0; i < 5; ++i)
            if (!(i == 1 && k == 0)) squad.push_back({weapons[n++ % 3], {i, 0, k}});
    return squad;
}

const BalanceCase BalanceCases[] = {
    // After the guided purchases: level 1 is won, level 2 is not.
    {"NewSquad_Level2_Lost", 2, {Leader(), {M, {0, 0, 0}}, {L, {2, 0, 0}}, {S, {3, 0, 0}}}, false},
    // Six purchases, merged into three fighters of level 1 and two plain ones: level 2 is won.
    {"AFewMerges_Level2_Won",
     2,
     {Leader(1), {M, {0, 0, 0}, 1}, {L, {2, 0, 0}, 1}, {S, {3, 0, 0}}, {S, {4, 0, 0}}},
     true},
    // Fourteen purchases and no merge lose level 3 ...
    {"FullGridUnmerged_Level3_Lost", 3, FullGridUnmerged(), false},
    // ... twenty merged into seven fighters of levels 1 and 2 win it.
    {"MergedSquad_Level3_Won",
     3,
     {Leader(2),
      {M, {0, 0, 0}, 2},
      {M, {2, 0, 0}, 2},
      {L, {3, 0, 0}, 2},
      {S, {4, 0, 0}, 2},
      {M, {0, 0, 1}, 1},
      {L, {2, 0, 1}, 1}},
     true},
};

class BalanceTest : public ::testing::TestWithParam<BalanceCase> {};

TEST_P(BalanceTest, OneOutcome) {
    const BalanceCase& c = GetParam();
    BattleHarness battle(c.Level, c.Squad, 1);
    battle.Start();
    const BattleResult result = battle.Play(600, [&battle](float) { return battle.TrackNearestEnemy(); });
    EXPECT_EQ(result.Won, c.Wins);
    EXPECT_EQ(result.Lost, !c.Wins);
    EXPECT_EQ(result.Wins, c.Wins ? 1 : 0);
    EXPECT_EQ(result.Loses, c.Wins ? 0 : 1);
    if (!c.Wins) {
        EXPECT_FALSE(BotsParent::Instance(battle.engine)->Object().ActiveSelf())
            << "the fallen squad is hidden";
        for (const auto& group : EnemyBotsManager::Instance(battle.engine)->Groups())
            for (const auto& bot : group->EnemyBots())
                if (bot) {
                    for (const auto& gun : bot->Guns()) EXPECT_FALSE(gun->CanFire());
                }
    }
}

INSTANTIATE_TEST_SUITE_P(Squads, BalanceTest, ::testing::ValuesIn(BalanceCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A stored level below the first plays level 1 everywhere: its layout, its enemies (a real
// fight, no win without one) and the windows' level and reward.
TEST(WholeBattleTest, AStoredLevelBelowTheFirstPlaysLevelOne) {
    for (int stored : {0, -3}) {
        BattleHarness battle(stored, {Leader()}, 1);
        EXPECT_EQ(SaveLoadSystem::Instance(battle.engine)->Model.Level, 1) << stored;
        EXPECT_EQ(WinWindow::Instance(battle.engine)->LevelText()->Value, "LEVEL 1") << stored;
        EXPECT_EQ(WinWindow::Instance(battle.engine)->RewardValue(), 150) << stored;
        battle.Start();
        battle.engine.StepSeconds(15, BattleHarness::Frame);
        EXPECT_EQ(EnemyBotsManager::Instance(battle.engine)->GameLevel(), 1) << stored;
        EXPECT_FALSE(BattleOutcome::Instance(battle.engine)->Phase() == BattlePhase::Won) << stored;
        EXPECT_GT(EnemyBotsManager::Instance(battle.engine)->AliveEnemies(), 0) << stored;
        EXPECT_TRUE(
            battle.Log.Contains("saved level " + std::to_string(stored) + " is below the first level"));
    }
}

// Delayed actions whose owner goes on purpose say nothing: the enemies' flinch recoveries when
// their holders go, the click block and the windows' steps when the scene loads again.
TEST(WholeBattleTest, ABattleAndTheNextLoadLogNoDelayedActionFaults) {
    BattleHarness battle(1, {Leader(), {M, {0, 0, 0}}, {L, {2, 0, 0}}, {S, {3, 0, 0}}}, 36);
    battle.Start();
    const BattleResult result = battle.Play(300, [&battle](float) { return battle.TrackNearestEnemy(); });
    ASSERT_TRUE(result.Won || result.Lost);
    battle.engine.StepSeconds(1.5f, BattleHarness::Frame);
    // The window's button, through the click dispatcher, whose click block is still on when the
    // scene loads.
    PointerButton* button = nullptr;
    for (const auto& object : battle.engine.Scene().Objects())
        if ((object->Name() == "NextLevelButton" || object->Name() == "RestartButton") &&
            object->ActiveInHierarchy())
            button = object->GetComponent<PointerButton>();
    ASSERT_NE(button, nullptr);
    button->OnPointerClick();
    battle.engine.StepSeconds(1, BattleHarness::Frame);
    EXPECT_EQ(std::count(battle.Events.begin(), battle.Events.end(), "loaded"), 2)
        << "the scene loaded again";
    EXPECT_EQ(battle.Log.Count("action cant start"), 0);
}

// Over a whole battle, no enemy's gun is ready to fire after the enemy's death (in the 1.2 s
// before its holder goes).
TEST(WholeBattleTest, NoEnemyFiresAfterItsDeath) {
    BattleHarness battle(1, {Leader(), {M, {0, 0, 0}}, {L, {2, 0, 0}}, {S, {3, 0, 0}}}, 36);
    battle.Start();
    int deadButArmed = 0;
    const BattleResult result = battle.Play(300, [&](float) {
        for (const auto& group : EnemyBotsManager::Instance(battle.engine)->Groups())
            if (group)
                for (const auto& bot : group->EnemyBots())
                    if (bot && bot->Died())
                        for (const auto& gun : bot->Guns()) deadButArmed += gun && gun->CanFire();
        return battle.TrackNearestEnemy();
    });
    EXPECT_TRUE(result.Won || result.Lost);
    EXPECT_EQ(deadButArmed, 0) << "gun-frames of dead enemies ready to fire";
}

}  // namespace
}  // namespace boltsquad::testing
