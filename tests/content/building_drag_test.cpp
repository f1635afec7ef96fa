// Dragging fighters in the real game scene, as a player's pointer does it: picks by the visible
// body, taps that change nothing, releases that always give the fighters their own look back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "combat/player_bot.h"
#include "combat/player_general_bot.h"
#include "content/content.h"
#include "content/fighter_templates.h"
#include "content/game_scene.h"
#include "content/game_session.h"
#include "content/squad_content.h"
#include "core/data_store.h"
#include "core/layers.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/resources.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/ui_rect.h"
#include "progress/main_model.h"
#include "progress/main_model_file.h"
#include "progress/score.h"
#include "squad/bots_parent.h"
#include "squad/drag_feedback.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

struct Saved {
    BotRang Rank;
    WeaponID Weapon;
    PlaceID Place;
    int Level;
};

// The leader in (1, 0, 0) and the front row filled with fighters no two of which can merge.
const std::vector<Saved> FullFrontRow = {
    {BotRang::master, WeaponID::machinegun, {1, 0, 0}, 0},
    {BotRang::slave, WeaponID::laser, {0, 0, 0}, 0},
    {BotRang::slave, WeaponID::shotGun, {2, 0, 0}, 0},
    {BotRang::slave, WeaponID::machinegun, {3, 0, 0}, 1},
    {BotRang::slave, WeaponID::laser, {4, 0, 0}, 1},
};

class BuildingDragTest : public ::testing::Test {
protected:
    void SaveSquad(const std::vector<Saved>& squad) {
        MainModel model;
        model.FirstStart = false;
        model.MoneyCount = 0;
        double id = 1;
        for (const Saved& s : squad)
            model.BotModels.Add(id, std::make_shared<BotModel>(id, s.Rank, s.Weapon, s.Place, s.Level)), ++id;
        Data<MainModel>::SaveData(DataFolder::Path(engine), model);
    }

    // Plays `script` after the saved squad has been restored; answers its dumps.
    std::vector<nlohmann::json> Play(const std::string& script) {
        const ScriptResult result = PlayScript("wait 15\n" + script, Game());
        EXPECT_EQ(result.Status, 0);
        EXPECT_TRUE(result.Problems.empty()) << result.Problems.front();
        std::vector<nlohmann::json> dumps;
        for (const std::string& line : result.Dumps) dumps.push_back(nlohmann::json::parse(line));
        return dumps;
    }

    static std::string World(float x, float y, float z) {
        return "world " + std::to_string(x) + " " + std::to_string(y) + " " + std::to_string(z);
    }
    // A point on the body of the fighter standing in `place`, at `height` above the ground.
    static std::string Body(PlaceID place, float height) {
        return World(GridOriginX + place.i, height, GridOriginZ + place.k);
    }

    // A fresh game on the test's data folder.
    GameOptions Game() const { return {.Seed = 11, .Folder = _data.Path()}; }

    testing::TemporaryDataFolder _data{"boltsquad-drag"};
    LogCapture _log;
    GameSession _game{Game()};
    Engine& engine = _game.GameEngine();
};

// Where each fighter stands, by cell, as a dump shows the squad.
std::vector<std::vector<int>> Cells(const nlohmann::json& dump) {
    std::vector<std::vector<int>> cells;
    for (const auto& f : dump["squad"]) cells.push_back(f["cell"].get<std::vector<int>>());
    return cells;
}

void ExpectOwnLooks(const nlohmann::json& dump, const std::string& what) {
    for (const auto& f : dump["squad"])
        EXPECT_TRUE(f["ownLook"].get<bool>()) << what << ": a fighter kept another look: " << f.dump();
}

struct ReleaseCase {
    const char* Name;
    std::string Press, Release;
};

class ReturnedDragTest : public BuildingDragTest, public ::testing::WithParamInterface<ReleaseCase> {};

// Every release that sends the fighter home, and every tap, leaves every fighter where it stood
// with its own materials.
TEST_P(ReturnedDragTest, EveryFighterStaysAndShowsItsOwnMaterials) {
    const ReleaseCase& c = GetParam();
    SaveSquad(FullFrontRow);
    const auto dumps = Play("dump\npress " + c.Press + "\nwait 2\nmove " + c.Release + "\nwait 5\nrelease " +
                            c.Release + "\nwait 5\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Cells(dumps[1]), Cells(dumps[0]));
    EXPECT_EQ(dumps[1]["occupied"], dumps[0]["occupied"]);
    for (std::size_t n = 0; n < dumps[1]["squad"].size(); ++n)
        EXPECT_EQ(dumps[1]["squad"][n]["position"], dumps[0]["squad"][n]["position"]) << dumps[1]["squad"][n];
    ExpectOwnLooks(dumps[1], c.Name);
}

const PlaceID Laser{0, 0, 0};
INSTANTIATE_TEST_SUITE_P(
    Releases, ReturnedDragTest,
    ::testing::Values(ReleaseCase{"OffTheGridOnTheGround", "cell 0 0 0", "world 3.5 0 6"},
                      ReleaseCase{"OverNothing", "cell 0 0 0", "10 950"},
                      ReleaseCase{"OntoAnUnequalFighter", "cell 0 0 0", "world 0 0.5 0"},
                      ReleaseCase{"TapAtTheFeet", "cell 0 0 0", "cell 0 0 0"},
                      ReleaseCase{"TapOnTheHead", "world -2 1 0", "world -2 1 0"},
                      ReleaseCase{"TapOnTheLeadersCrest", "world -1 1.5 0", "world -1 1.5 0"}),
    [](const auto& info) { return std::string(info.param.Name); });

// A tap on any fighter, at its feet or on its head, changes nothing: the fighter behind it is
// neither moved into nor merged with.
TEST_F(BuildingDragTest, ATapOnAnyFighterChangesNothing) {
    std::vector<Saved> squad = FullFrontRow;
    // Behind each front fighter, one it would merge with.
    squad.push_back({BotRang::slave, WeaponID::laser, {0, 0, 1}, 0});
    squad.push_back({BotRang::slave, WeaponID::machinegun, {3, 0, 1}, 1});
    SaveSquad(squad);
    std::string script = "dump\n";
    for (const Saved& s : squad)
        for (float height : {0.1f, 0.5f, 1.0f})
            script += "press " + Body(s.Place, height) + "\nwait 3\nrelease " + Body(s.Place, height) +
                      "\nwait 3\n";
    const auto dumps = Play(script + "dump\n");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Cells(dumps[1]), Cells(dumps[0]));
    EXPECT_EQ(dumps[1]["squad"].size(), squad.size()) << "a tap merged two fighters";
    ExpectOwnLooks(dumps[1], "after the taps");
}

// After a merge, a drag that snaps to no cell is refused, rather than landing in the cell that
// the merge's drag snapped to last (the absorbed fighter's, now empty).
TEST_F(BuildingDragTest, ADragAfterAMergeLandsOnlyInACellItPassedOver) {
    SaveSquad({{BotRang::master, WeaponID::machinegun, {1, 0, 0}, 0},
               {BotRang::slave, WeaponID::shotGun, {0, 0, 0}, 0},
               {BotRang::slave, WeaponID::shotGun, {0, 0, 1}, 0}});
    const auto dumps = Play("press cell 0 0 1\nwait 2\nmove cell 0 0 2\nwait 2\nmove " +
                            Body({0, 0, 0}, 0.5f) + "\nwait 5\nrelease " + Body({0, 0, 0}, 0.5f) +
                            "\nwait 5\ndump\n"
                            // Straight from the leader to the ground far beside the grid.
                            "press cell 1 0 0\nwait 2\nmove world 3.5 0 6\nwait 5\nrelease world 3.5 0 6\n"
                            "wait 5\ndump\n");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_EQ(dumps[0]["squad"].size(), 2u) << "the two shotgunners merged";
    EXPECT_EQ(dumps[1]["squad"][0]["cell"], (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(dumps[1]["occupied"], dumps[0]["occupied"]);
    ExpectOwnLooks(dumps[1], "after the refused drag");
}

struct TopLevelCase {
    int Level;
    std::string Preview;
    std::size_t SquadAfter;
    friend void PrintTo(const TopLevelCase& c, std::ostream* os) { *os << "level " << c.Level; }
};

class MergeLevelTest : public BuildingDragTest, public ::testing::WithParamInterface<TopLevelCase> {};

// Two equal machine gunners: below the top level the drag shows the merge and the release makes
// it; at the top level (five stars) it shows the refusal and the release changes nothing.
TEST_P(MergeLevelTest, ThePreviewSaysWhatTheReleaseDoes) {
    const TopLevelCase& c = GetParam();
    SaveSquad({{BotRang::master, WeaponID::machinegun, {1, 0, 0}, 0},
               {BotRang::slave, WeaponID::machinegun, {0, 0, 0}, c.Level},
               {BotRang::slave, WeaponID::machinegun, {0, 0, 1}, c.Level}});
    // The front one is dragged: the held body is not in the pointer's way to the one behind.
    const std::string partner = Body({0, 0, 1}, 0.5f);
    const auto dumps = Play("dump\npress cell 0 0 0\nwait 2\nmove cell 0 0 2\nwait 2\nmove " + partner +
                            "\nwait 5\ndump\nrelease " + partner + "\nwait 5\ndump\n");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[1]["drag"]["preview"], c.Preview);
    EXPECT_EQ(dumps[1]["drag"]["cell"], (std::vector<int>{0, 0, 1}));
    ASSERT_EQ(dumps[2]["squad"].size(), c.SquadAfter);
    if (c.SquadAfter == 3) {
        EXPECT_EQ(Cells(dumps[2]), Cells(dumps[0]));
        EXPECT_EQ(dumps[2]["squad"], dumps[0]["squad"]) << "nothing changed";
    } else {
        EXPECT_EQ(dumps[2]["squad"][1]["level"], c.Level + 1);
    }
    ExpectOwnLooks(dumps[2], "after the release");
}

INSTANTIATE_TEST_SUITE_P(Levels, MergeLevelTest,
                         ::testing::Values(TopLevelCase{4, "merge", 2}, TopLevelCase{5, "refused", 3}),
                         [](const auto& info) { return "Level" + std::to_string(info.param.Level); });

// With the whole front row filled, every cell of the second and third rows takes a drop when
// the pointer points at the part of the cell's tile that the fighter in front leaves in view.
TEST_F(BuildingDragTest, WithAFullFrontRowEveryCellBehindItCanBeDroppedInto) {
    std::vector<Saved> squad = FullFrontRow;
    squad.push_back({BotRang::slave, WeaponID::shotGun, {4, 0, 2}, 2});
    SaveSquad(squad);
    std::string script;
    // The shotgunner walks the rows behind, one cell after another.
    PlaceID at{4, 0, 2};
    std::vector<PlaceID> walk;
    for (int k = 1; k <= 2; ++k)
        for (int i = 0; i < GridCounts.x; ++i)
            if (PlaceID(i, 0, k) != at) walk.push_back({i, 0, k});
    for (const PlaceID& to : walk) {
        const std::string point = World(GridOriginX + to.i, 0, GridOriginZ + to.k + 0.3f);
        script += "press " + Body(at, 0.8f) + "\nwait 2\nmove " + point + "\nwait 5\nrelease " + point +
                  "\nwait 5\ndump\n";
        at = to;
    }
    const auto dumps = Play(script);
    ASSERT_EQ(dumps.size(), walk.size());
    for (std::size_t n = 0; n < walk.size(); ++n) {
        const PlaceID to = walk[n];
        EXPECT_EQ(dumps[n]["squad"].back()["cell"], (std::vector<int>{to.i, to.j, to.k}))
            << "cell " << to.i << " 0 " << to.k;
        EXPECT_EQ(Cells(dumps[n]).size(), squad.size());
        ExpectOwnLooks(dumps[n], "after a drop");
    }
}

struct PickCase {
    const char* Path;
    int Level;
    friend void PrintTo(const PickCase& c, std::ostream* os) { *os << c.Path << " at level " << c.Level; }
};

class PickVolumeTest : public ::testing::TestWithParam<PickCase> {
protected:
    void SetUp() override { RegisterContent(); }
    void TearDown() override { Resources::ClearBuiltTemplates(); }
    LogCapture _log;
    Engine engine;
};

// The pointer picks a fighter where its body is seen, at every level: just under the top of its
// head and at its torso's side it is hit, a little above the head or beside the torso it is not.
TEST_P(PickVolumeTest, ThePickVolumesFollowTheVisibleBody) {
    const PickCase& c = GetParam();
    SceneObject& fighter = Instantiate(engine, *Resources::Load(c.Path));
    auto* bot = fighter.GetComponent<PlayerBot>();
    ASSERT_NE(bot, nullptr);
    for (int n = 0; n < c.Level; ++n) bot->UpgradeBot(2);
    engine.StepFrames(1);
    SceneObject* head = fighter.Find("Body")->Find("Head");
    SceneObject* torso = fighter.Find("Body")->Find("Torso");
    ASSERT_TRUE(head && torso);
    const float top = head->Position().y + head->LossyScale().y / 2;
    const float side = torso->Position().x + torso->LossyScale().x / 2;
    const glm::vec3 forward{0, 0, 1};
    auto hits = [&](glm::vec3 from) {
        auto hit = Physics::Raycast(engine, from, forward, Physics::Infinity, LayerMask({PlacedObjectLayer}));
        return hit && &hit->Object->Root() == &fighter;
    };
    EXPECT_TRUE(hits({0, top - 0.03f, -5}));
    EXPECT_FALSE(hits({0, top + 0.03f, -5}));
    EXPECT_TRUE(hits({side - 0.03f, torso->Position().y, -5}));
    EXPECT_FALSE(hits({side + 0.06f, torso->Position().y, -5}));
}

INSTANTIATE_TEST_SUITE_P(Fighters, PickVolumeTest,
                         ::testing::Values(PickCase{FighterTemplates::MachineGunner, 0},
                                           PickCase{FighterTemplates::MachineGunner, 5},
                                           PickCase{FighterTemplates::Laser, 0},
                                           PickCase{FighterTemplates::Laser, 5},
                                           PickCase{FighterTemplates::ShotGunner, 3}));

}  // namespace
}  // namespace boltsquad

namespace boltsquad {
namespace {

// The drag's feedback in the game scene, with the engine at hand to look at the bodies.
class DragFeedbackTest : public BuildingDragTest {
protected:
    void Start(const std::vector<Saved>& squad) {
        SaveSquad(squad);
        _game.Start();
        engine.StepSeconds(0.3f, 1.0f / 60);
        runner.Attach(engine);
    }
    void TearDown() override { runner.Detach(); }
    std::vector<nlohmann::json> Run(const std::string& script) {
        const std::size_t before = runner.Dumps().size();
        EXPECT_FALSE(runner.Parse(script));
        runner.Run(engine);
        std::vector<nlohmann::json> dumps;
        for (std::size_t n = before; n < runner.Dumps().size(); ++n)
            dumps.push_back(nlohmann::json::parse(runner.Dumps()[n]));
        return dumps;
    }
    SceneObject* BodyAt(PlaceID place) {
        for (const auto& h : BotsParent::Instance(engine)->PlayerBots())
            if (h && h->BotModel && h->BotModel->Place == place) return h->Body();
        return nullptr;
    }
    ScriptRunner runner;
};

// Over a free cell the cell lights up; over an equal fighter the merge is shown (and the
// partner glows); over an unequal one the refusal; over nothing, the way home. The dragged
// body floats above them all, onto the partner's head for a merge, and comes down on release.
TEST_F(DragFeedbackTest, TheMarkerShowsWhatTheReleaseWouldDo) {
    Start({{BotRang::master, WeaponID::machinegun, {1, 0, 0}, 0},
           {BotRang::slave, WeaponID::shotGun, {0, 0, 0}, 0},
           {BotRang::slave, WeaponID::shotGun, {2, 0, 0}, 0},
           {BotRang::slave, WeaponID::laser, {3, 0, 0}, 0}});
    const auto dumps = Run("dump\npress " + Body({0, 0, 0}, 0.4f) +
                           "\nwait 2\nmove cell 0 0 2\nwait 3\ndump\n"
                           "move " +
                           Body({2, 0, 0}, 0.4f) + "\nwait 3\ndump\nmove " + Body({3, 0, 0}, 0.5f) +
                           "\nwait 3\ndump\nmove 10 950\nwait 3\ndump\nrelease 10 950\nwait 30\ndump\n");
    ASSERT_EQ(dumps.size(), 6u);
    EXPECT_TRUE(dumps[0]["drag"].is_null());
    EXPECT_EQ(dumps[1]["drag"]["preview"], "cell");
    EXPECT_EQ(dumps[1]["drag"]["cell"], (std::vector<int>{0, 0, 2}));
    EXPECT_NEAR(dumps[1]["drag"]["lift"].get<float>(), DragFeedback::Lift, 1e-3f);
    EXPECT_EQ(dumps[2]["drag"]["preview"], "merge");
    EXPECT_EQ(dumps[2]["drag"]["cell"], (std::vector<int>{2, 0, 0}));
    EXPECT_GT(dumps[2]["drag"]["lift"].get<float>(), 0.7f) << "onto the partner's head";
    EXPECT_EQ(dumps[2]["squad"][1]["position"], dumps[2]["squad"][2]["position"]) << "over the partner";
    EXPECT_FALSE(dumps[2]["squad"][2]["ownLook"].get<bool>()) << "the partner glows";
    EXPECT_EQ(dumps[3]["drag"]["preview"], "refused");
    EXPECT_EQ(dumps[3]["drag"]["cell"], (std::vector<int>{3, 0, 0}));
    EXPECT_TRUE(dumps[3]["squad"][2]["ownLook"].get<bool>()) << "the glow ends with the merge preview";
    EXPECT_EQ(dumps[4]["drag"]["preview"], "home");
    EXPECT_TRUE(dumps[4]["drag"]["cell"].is_null());
    EXPECT_TRUE(dumps[5]["drag"].is_null());
    EXPECT_EQ(Cells(dumps[5]), Cells(dumps[0]));
    ExpectOwnLooks(dumps[5], "after the release");
    SceneObject* body = BodyAt({0, 0, 0});
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->LocalPosition(), glm::vec3(0)) << "the body is back on its feet, the shake over";
}

// A refused release shakes the fighter on its way home; a tap does not, and a purchase pops in.
TEST_F(DragFeedbackTest, AReturnShakesAndAPurchasePops) {
    Start({{BotRang::master, WeaponID::machinegun, {1, 0, 0}, 0},
           {BotRang::slave, WeaponID::shotGun, {0, 0, 0}, 0},
           {BotRang::slave, WeaponID::laser, {2, 0, 0}, 0}});
    SceneObject* shotgunner = BodyAt({0, 0, 0});
    ASSERT_NE(shotgunner, nullptr);
    auto widestSwing = [&] {
        float widest = 0;
        for (int n = 0; n < 30; ++n) {
            engine.Step(1.0f / 60);
            widest = std::max(widest, std::abs(shotgunner->LocalPosition().x));
        }
        return widest;
    };
    Run("press " + Body({0, 0, 0}, 0.4f) + "\nwait 2\nmove " + Body({2, 0, 0}, 0.5f) + "\nwait 3\nrelease " +
        Body({2, 0, 0}, 0.5f) + "\n");
    EXPECT_GT(widestSwing(), 0.05f) << "refused: the body shakes";
    Run("wait 60\n");
    EXPECT_EQ(shotgunner->LocalPosition(), glm::vec3(0));
    Run("press " + Body({0, 0, 0}, 0.4f) + "\nwait 3\nrelease " + Body({0, 0, 0}, 0.4f) + "\n");
    EXPECT_EQ(widestSwing(), 0) << "a tap is no refusal";

    Score::Instance(engine)->AddScoreValue(100);
    const glm::vec3 rest = glm::vec3(1);
    Run("click GetFightersButton\nwait 4\n");
    SceneObject* bought = BotsParent::Instance(engine)->PlayerBots().back()->Body();
    ASSERT_NE(bought, nullptr);
    EXPECT_GT(bought->LocalScale().x, rest.x + 0.01f) << "the new fighter pops in";
    Run("wait 60\n");
    EXPECT_EQ(bought->LocalScale(), rest);
}

}  // namespace
}  // namespace boltsquad

namespace boltsquad {
namespace {

// Where an interface element of a world canvas lands on the screen.
Rect2D Projected(const UiRect& rect) {
    Rect2D r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const glm::vec3& corner : rect.WorldCorners()) {
        const glm::vec2 p(Camera::Main(EngineOf(rect))->WorldToScreenPoint(corner));
        r.Min = glm::min(r.Min, p);
        r.Max = glm::max(r.Max, p);
    }
    return r;
}

// Where a fighter's body (its pick volumes) lands on the screen.
Rect2D BodyOnScreen(const PlayerBot& bot) {
    Rect2D r{glm::vec2(1e9f), glm::vec2(-1e9f)};
    for (const auto& volume : bot.PlacingColliders())
        if (volume) {
            const Bounds b = volume->Bounds();
            for (int n = 0; n < 8; ++n) {
                const glm::vec3 c{(n & 1) ? b.Max.x : b.Min.x, (n & 2) ? b.Max.y : b.Min.y,
                                  (n & 4) ? b.Max.z : b.Min.z};
                const glm::vec2 p(Camera::Main(EngineOf(bot))->WorldToScreenPoint(c));
                r.Min = glm::min(r.Min, p);
                r.Max = glm::max(r.Max, p);
            }
        }
    return r;
}

// On a 540 × 960 screen a full grid of 15 shows every fighter's stars at least 24 pixels wide,
// centred on the fighter and below the top of its own body, so never over the fighter behind;
// the leader's bar keeps segments a few pixels wide and stays below the leader's head too.
TEST_F(DragFeedbackTest, StarsAndTheLeadersBarReadAtAGlance) {
    std::vector<Saved> squad;
    for (int i = 0; i < GridCounts.x; ++i)
        for (int k = 0; k < GridCounts.z; ++k) {
            const bool leader = i == 1 && k == 0;
            squad.push_back({leader ? BotRang::master : BotRang::slave,
                             k == 1   ? WeaponID::laser
                             : k == 2 ? WeaponID::shotGun
                                      : WeaponID::machinegun,
                             {i, 0, k},
                             leader ? 0 : (i + k) % 6});
        }
    std::stable_partition(squad.begin(), squad.end(),
                          [](const Saved& s) { return s.Rank == BotRang::master; });
    Start(squad);
    const auto& bots = BotsParent::Instance(engine)->PlayerBots();
    ASSERT_EQ(bots.size(), 15u);
    for (const auto& handle : bots) {
        const PlayerBot& bot = *handle;
        const Rect2D body = BodyOnScreen(bot);
        const float top = body.Max.y;
        int shown = 0;
        for (const auto& star : bot.Stars()) {
            if (!star->ActiveInHierarchy()) continue;
            ++shown;
            const Rect2D r = Projected(*star->GetComponent<UiRect>());
            EXPECT_GE(r.Width(), 24) << "level " << bot.Level();
            EXPECT_LE(r.Max.y, top) << "a star over the fighter behind, level " << bot.Level();
        }
        EXPECT_EQ(shown, bot.Level());
        if (shown > 0) {
            const Rect2D canvas = Projected(*bot.BotCanvas()->GetComponent<UiRect>());
            EXPECT_NEAR(canvas.Center().x, body.Center().x, body.Width() / 4)
                << "the stars stand off the fighter's middle";
        }
    }
    const auto* leader = dynamic_cast<const PlayerGeneralBot*>(bots.front().Get());
    ASSERT_NE(leader, nullptr);
    ASSERT_EQ(leader->HealthBars().size(), 15u);
    for (const auto& segment : leader->HealthBars()) {
        const Rect2D r = Projected(*segment->Object().GetComponent<UiRect>());
        EXPECT_GE(r.Width(), 3);
        EXPECT_LE(r.Max.y, BodyOnScreen(*leader).Max.y);
    }
}

}  // namespace
}  // namespace boltsquad
