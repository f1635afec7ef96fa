#include <gtest/gtest.h>

#include <set>
#include <tuple>
#include <vector>

#include <glm/geometric.hpp>

#include "combat/coin.h"
#include "combat/coins_manager.h"
#include "combat/enemy_bots_manager.h"
#include "combat/player_bot.h"
#include "combat_fixture.h"
#include "engine/core/data_folder.h"
#include "engine/core/event_bus.h"
#include "progress/save_load_system.h"
#include "progress/score.h"
#include "support/temp_data_folder.h"

namespace boltsquad::testing {
namespace {

const glm::vec3 Start{0, 1, 12};

// Money, a leader registered with the wave manager at the origin, and a shower with `spots`
// landing spots in a row at z = 5.
class CoinsTest : public CombatTest {
protected:
    void Build(int spots) {
        DataFolder::Set(engine, folder.Path());
        CreateObject(engine, "Store").AddComponent<SaveLoadSystem>();
        score = &CreateObject(engine, "Score").AddComponent<Score>();
        engine.StepSeconds(0.1f, Dt);
        waves = &CreateObject(engine, "Waves").AddComponent<EnemyBotsManager>();
        leader = &CreateObject(engine, "Leader").AddComponent<PlayerBot>();
        waves->SetPlayerBot(*leader);
        SceneObject& coin = MakeTemplate("Coin");
        coin.AddComponent<Coin>();
        coins = &CreateObject(engine, "Coins").AddComponent<CoinsManager>();
        coins->SetCoinTemplate(&coin);
        for (int n = 0; n < spots; ++n) {
            SceneObject& spot = CreateObject("Spot", &coins->Object());
            spot.SetPosition({static_cast<float>(n) - 7, 0, 5});
            coins->AddPoint(spot);
        }
        engine.Events().AddListener("firstScoreDonate",
                                    Delegate<void()>::Keyed(this, "donate", [this] { ++donations; }));
    }
    std::vector<SceneObject*> LiveCoins() {
        std::vector<SceneObject*> out;
        for (const auto& o : engine.Scene().Objects())
            if (o->GetComponent<Coin>() && !o->IsDestroyPending()) out.push_back(o.get());
        return out;
    }

    testing::TemporaryDataFolder folder{"boltsquad-coins"};
    Score* score = nullptr;
    EnemyBotsManager* waves = nullptr;
    PlayerBot* leader = nullptr;
    CoinsManager* coins = nullptr;
    int donations = 0;
};

// The coins after the last free spot stay where the shower starts, each saying "No points", and
// still pay like the others; no spot gets two coins.
TEST_F(CoinsTest, AShowerLargerThanItsSpotsLeavesTheRestAtTheStart) {
    Build(4);
    const int money = score->Money();
    coins->SpawnCoins(Start, 7);
    engine.StepSeconds(1.65f, Dt);  // every coin has landed, none has taken off
    std::vector<SceneObject*> live = LiveCoins();
    ASSERT_EQ(live.size(), 7u);
    int atStart = 0;
    std::set<std::tuple<float, float, float>> spots;
    for (SceneObject* coin : live) {
        const glm::vec3 p = coin->Position();
        if (glm::length(p - Start) < 1e-4f) ++atStart;
        else spots.insert({std::round(p.x), std::round(p.y), std::round(p.z)});
    }
    EXPECT_EQ(atStart, 3);
    EXPECT_EQ(spots.size(), 4u);
    EXPECT_EQ(log.Count("No points"), 3);
    engine.StepSeconds(2.0f, Dt);
    EXPECT_TRUE(LiveCoins().empty());
    EXPECT_EQ(score->Money(), money + 70);
}

class CoinPaymentTest : public CoinsTest, public ::testing::WithParamInterface<int> {};

// n coins pay exactly 10 n, whatever the count says, and raise "firstScoreDonate" once.
TEST_P(CoinPaymentTest, NCoinsPayTenEach) {
    const int n = GetParam();
    Build(15);
    const int money = score->Money();
    coins->SpawnCoins(Start, n);
    engine.StepSeconds(0.05f, Dt);
    EXPECT_EQ(static_cast<int>(LiveCoins().size()), n > 0 ? 1 : 0);
    engine.StepSeconds(5, Dt);
    EXPECT_TRUE(LiveCoins().empty());
    EXPECT_EQ(score->Money(), money + 10 * n);
    EXPECT_EQ(SaveLoadSystem::Instance(engine)->Model.MoneyCount, money + 10 * n);
    EXPECT_EQ(donations, n > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Counts, CoinPaymentTest, ::testing::Values(0, 1, 5, 15, 18));

// The latch opens when the event is raised and closes 10 s later, however many coins arrive.
TEST_F(CoinsTest, FirstScoreDonateComesAtMostOnceInTenSeconds) {
    Build(15);
    coins->SpawnCoins(Start, 5);
    engine.StepSeconds(2.55f, Dt);  // the first coin pays at about 2.5 s
    EXPECT_EQ(donations, 1);
    EXPECT_TRUE(coins->FirstScoreDonate());
    coins->SpawnCoins(Start, 5);  // pays from 5 s to 5.5 s
    engine.StepSeconds(6, Dt);    // 8.55 s
    EXPECT_EQ(donations, 1);
    coins->DonateToScore(1);
    engine.StepSeconds(4.2f, Dt);  // 12.75 s: over ten seconds after the event
    EXPECT_EQ(donations, 1);
    EXPECT_FALSE(coins->FirstScoreDonate());
    coins->DonateToScore(1);
    EXPECT_EQ(donations, 2);
}

// A coin flies to where the leader stood when it took off; a leader that moves is not followed.
TEST_F(CoinsTest, ACoinFliesToWhereTheLeaderWasWhenItTookOff) {
    Build(1);
    coins->SpawnCoins(Start, 1);
    engine.StepSeconds(2.0f + 2 * Dt, Dt);  // taken off from its spot towards the leader at the origin
    leader->Object().SetPosition({6, 0, -3});
    engine.StepSeconds(0.25f, Dt);
    const glm::vec3 spot{-7, 0, 5};
    const glm::vec3 p = LiveCoins().front()->Position();
    EXPECT_LT(glm::length(glm::cross(p - spot, glm::normalize(-spot))), 1e-3f)
        << "still on its way to the origin";
    EXPECT_GT(glm::length(p - spot), 2.0f);
}

TEST_F(CoinsTest, ACoinSpinsAboutTheVerticalAxis) {
    Build(1);
    coins->SpawnCoins(Start, 1);
    engine.StepSeconds(0.5f, Dt);
    const glm::quat spin = LiveCoins().front()->Rotation();
    EXPECT_GT(std::abs(glm::eulerAngles(spin).y) + std::abs(glm::eulerAngles(spin).x), 0.1f);
    EXPECT_NEAR(glm::length(spin * glm::vec3(0, 1, 0) - glm::vec3(0, 1, 0)), 0, 1e-4f);
}

}  // namespace
}  // namespace boltsquad::testing
