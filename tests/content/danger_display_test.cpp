#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "combat/enemy_bots_manager.h"
#include "combat/player_general_bot.h"
#include "content/battle_harness.h"
#include "core/sound_names.h"
#include "engine/core/audio.h"
#include "screens/danger_display.h"

namespace boltsquad::testing {
namespace {

int Heard(Engine& engine, const char* sound) {
    const auto& started = Audio::Started(engine);
    return static_cast<int>(std::count(started.begin(), started.end(), sound));
}

// The leader and one fighter: two segments of health. Each hit below is a share of one
// segment; the bar shows the leader's health over both, its colour and beat follow the share,
// and the fighter lost with the first segment flashes the screen and is heard.
TEST(DangerDisplayTest, TheLeadersBarWarnsWhenLowAndALostFighterIsSeenAndHeard) {
    BattleHarness battle(1, {Leader(), {WeaponID::laser, {0, 0, 0}, 0, BotRang::slave}}, 1);
    Engine& engine = battle.engine;
    DangerDisplay* danger = DangerDisplay::Instance(engine);
    ASSERT_NE(danger, nullptr);
    engine.Step(BattleHarness::Frame);
    EXPECT_FALSE(danger->LeaderShare()) << "no bar before the battle";
    EXPECT_FALSE(danger->Bar()->ActiveSelf());

    battle.Start();
    engine.StepSeconds(2.2f, BattleHarness::Frame);
    auto* leader = dynamic_cast<PlayerGeneralBot*>(EnemyBotsManager::Instance(engine)->PlayerBot());
    ASSERT_NE(leader, nullptr);
    ASSERT_EQ(leader->HealthBars().size(), 2u);
    ASSERT_TRUE(danger->LeaderShare());
    EXPECT_NEAR(*danger->LeaderShare(), 1, 0.05);
    EXPECT_TRUE(danger->Bar()->ActiveSelf());

    struct Hit {
        float Segment;  // the damage, as a share of one segment
        float Share;    // the bar after it
        bool Low;
        int Squad;
    };
    for (Hit h : {Hit{0.6f, 0.7f, false, 2}, Hit{0.5f, 0.5f, false, 1}, Hit{0.5f, 0.25f, true, 1}}) {
        SCOPED_TRACE("hit " + std::to_string(h.Segment) + " to " + std::to_string(h.Share));
        Audio::ClearStarted(engine);
        const int before = BotsParent::Instance(engine)->SquadSize();
        leader->ApplyDamage(h.Segment * leader->MaxHealth());
        engine.StepFrames(2, BattleHarness::Frame);
        ASSERT_TRUE(danger->LeaderShare());
        EXPECT_NEAR(*danger->LeaderShare(), h.Share, 0.05);
        EXPECT_EQ(danger->LowHealth(), h.Low);
        EXPECT_EQ(Heard(engine, Sounds::LowHealth), h.Low ? 1 : 0);
        EXPECT_EQ(BotsParent::Instance(engine)->SquadSize(), h.Squad);
        const bool lost = h.Squad < before;
        if (lost) {
            EXPECT_TRUE(danger->Flashing());
        }
        EXPECT_EQ(Heard(engine, Sounds::FighterLost), lost ? 1 : 0);
    }

    // Low, the bar beats and the warning comes again; the loss's flash is over.
    Audio::ClearStarted(engine);
    engine.StepSeconds(DangerDisplay::WarnEverySeconds + 0.1f, BattleHarness::Frame);
    EXPECT_FALSE(danger->Flashing());
    if (danger->LowHealth()) {
        EXPECT_EQ(Heard(engine, Sounds::LowHealth), 1);
        EXPECT_NE(danger->Bar()->LocalScale().x, 1.0f) << "the low bar swells";
    }
}

}  // namespace
}  // namespace boltsquad::testing
