#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "combat/bat_lord_bot.h"
#include "combat/shadow_boss.h"
#include "enemy_fixture.h"

namespace boltsquad::testing {
namespace {

constexpr float Hop = 1.0f;

class EnemyBotTest : public CombatTest {
protected:
    void SetUp() override {
        CombatTest::SetUp();
        waves = &CreateObject(engine, "Waves").AddComponent<EnemyBotsManager>();
    }
    template <class E = EnemyBot1>
    E& Make() {
        parts = BuildEnemy<E>(CreateObject(engine, "Group"), Hop);
        engine.Step(Dt);  // its first frame, which sets the health to full
        return *parts.Object->GetComponent<E>();
    }
    // Brings the bot's health to `health` with a beam's hit (which neither flinches nor pauses).
    static void SetHealth(EnemyBot1& bot, float health) {
        bot.ApplyDamage(bot.Health() - health, glm::vec3(0));
    }

    EnemyBotsManager* waves = nullptr;
    EnemyParts parts;
};

// ---- The tactic at the end of a hop

struct TacticCase {
    const char* Name;
    float Health;
    BaseEnemyState After;
};

const TacticCase TacticCases[] = {
    {"Full_HopsOn", 100, BaseEnemyState::Move},           {"Thirty_Retreats", 30, BaseEnemyState::Retreat},
    {"TwentyFour_Retreats", 24, BaseEnemyState::Retreat}, {"Twenty_Attacks", 20, BaseEnemyState::Attack},
    {"Seventeen_HopsOn", 17, BaseEnemyState::Move},       {"ThirtySeven_HopsOn", 37, BaseEnemyState::Move},
};

class TacticTest : public EnemyBotTest, public ::testing::WithParamInterface<TacticCase> {};

// At a hop's end: 23 < health < 37 retreats (and wins over the attack band), 17 < health < 25
// rushes with upgraded guns and a doubled animation, anything else hops on.
TEST_P(TacticTest, AtAHopsEnd) {
    const TacticCase& c = GetParam();
    EnemyBot1& bot = Make();
    bot.Activate();
    SetHealth(bot, c.Health);
    const float coolDown = parts.Gun->CoolDownTime();
    engine.StepSeconds(Hop + 2 * Dt, Dt);  // the hop lands; a rush or retreat begins
    engine.StepSeconds(1.0f + Dt, Dt);     // a rush is over, a retreat well under way

    const glm::vec3 at = parts.Object->Position();
    switch (c.After) {
        case BaseEnemyState::Move:
            EXPECT_EQ(bot.State(), BaseEnemyState::Move);
            EXPECT_NEAR(at.z, 10, 1e-4f);
            break;
        case BaseEnemyState::Retreat:
            EXPECT_EQ(bot.State(), BaseEnemyState::Retreat);
            EXPECT_GT(at.z, 10.5f);
            engine.StepSeconds(Hop, Dt);
            EXPECT_NEAR(glm::length(parts.Object->Position() - glm::vec3(0, 0, 15)), 0, 1e-3f);
            break;
        default:
            EXPECT_EQ(bot.State(), BaseEnemyState::Attack);
            EXPECT_NEAR(glm::length(at - glm::vec3(0, 0, 5)), 0, 1e-3f);
            break;
    }
    const bool rushed = c.After == BaseEnemyState::Attack;
    EXPECT_EQ(parts.Gun->CoolDownTime(), rushed ? coolDown / 2 : coolDown);
    EXPECT_EQ(parts.Anim->Speed(), rushed ? 2.0f : 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Bands, TacticTest, ::testing::ValuesIn(TacticCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(EnemyBotTest, ABandEnteredMidHopCountsOnlyWhenTheHopEnds) {
    EnemyBot1& bot = Make();
    bot.Activate();
    engine.StepSeconds(Hop / 2, Dt);
    SetHealth(bot, 30);
    EXPECT_EQ(bot.State(), BaseEnemyState::Move);
    const glm::vec3 mid = parts.Object->Position();
    engine.StepSeconds(Dt, Dt);
    EXPECT_NE(parts.Object->Position(), mid) << "the hop goes on";
    EXPECT_EQ(bot.State(), BaseEnemyState::Move);
    engine.StepSeconds(Hop / 2 + 2 * Dt, Dt);
    EXPECT_EQ(bot.State(), BaseEnemyState::Retreat);
}

TEST_F(EnemyBotTest, ARetreatNeverChanges) {
    EnemyBot1& bot = Make();
    bot.Activate();
    SetHealth(bot, 30);
    engine.StepSeconds(Hop + 2 * Dt, Dt);
    ASSERT_EQ(bot.State(), BaseEnemyState::Retreat);
    SetHealth(bot, 20);  // the attack band, mid-retreat
    engine.StepSeconds(5 * Hop, Dt);
    EXPECT_EQ(bot.State(), BaseEnemyState::Retreat);
    EXPECT_NEAR(glm::length(parts.Object->Position() - glm::vec3(0, 0, 15)), 0, 1e-3f);
    EXPECT_FALSE(engine.Tweens().IsTweening(parts.Object));
    EXPECT_EQ(parts.Anim->Speed(), 1.0f);
}

// ---- Activation and hits

TEST_F(EnemyBotTest, ActivationGrowsShowsAndArmsTheBotAndStartsItsHops) {
    EnemyBot1& bot = Make();
    parts.Object->SetLocalScale(glm::vec3(0.2f));
    bot.AddCollider(nullptr);
    bot.Activate();
    EXPECT_EQ(log.Count("collider = null"), 1);
    EXPECT_TRUE(parts.Hit->Enabled());
    EXPECT_TRUE(bot.Root()->ActiveSelf());
    EXPECT_EQ(bot.HealthFill()->FillAmount(), 1.0f);
    engine.StepSeconds(0.5f, Dt);
    EXPECT_NEAR(parts.Object->LocalScale().x, 0.6f, 0.05f);  // linear growth over a second
    EXPECT_NE(parts.Object->Position().x, 0.0f);             // hopping
    EXPECT_FALSE(parts.Gun->CanFire());
    engine.StepSeconds(0.6f, Dt);
    EXPECT_EQ(parts.Object->LocalScale(), glm::vec3(1));
    EXPECT_TRUE(parts.Gun->CanFire());
}

// A bullet that the bot survives makes it flinch: its guns stop at once, layer 1 drops to 0 and
// comes back to 0.7 a second later, and the guns fire again 2 s after the hit.
TEST_F(EnemyBotTest, AFlinchPausesTheGunsForTwoSeconds) {
    EnemyBot1& bot = Make();
    bot.Activate();
    engine.StepSeconds(1.5f, Dt);
    ASSERT_TRUE(parts.Gun->CanFire());

    bot.ApplyDamage(10);
    EXPECT_EQ(bot.Health(), 90);
    EXPECT_FALSE(parts.Gun->CanFire());
    EXPECT_TRUE(parts.Anim->IsTriggerSet("Damaged"));
    EXPECT_EQ(parts.Anim->GetLayerWeight(1), 0.0f);
    engine.StepSeconds(1.0f + Dt, Dt);
    EXPECT_NEAR(parts.Anim->GetLayerWeight(1), 0.7f, 1e-6f);
    EXPECT_FALSE(parts.Gun->CanFire());
    engine.StepSeconds(0.9f, Dt);
    EXPECT_FALSE(parts.Gun->CanFire());
    engine.StepSeconds(0.1f + 3 * Dt, Dt);
    EXPECT_TRUE(parts.Gun->CanFire());
}

// A killing hit reports the death once, whatever hits follow before the holder goes 1.2 s later.
TEST_F(EnemyBotTest, ADeathIsReportedOnceAndTheHolderGoes) {
    RegisterGroup(1, 1, 2);
    waves->StartFirstStage();
    ASSERT_EQ(waves->ActiveBotsCount(), 2);
    EnemyBotBase* first = LiveEnemies(*waves).front();
    auto& bot = static_cast<EnemyBot1&>(*first);
    SceneObject& holder = *bot.Object().Parent();
    auto* gun = static_cast<Gun1*>(bot.Guns().front().Get());
    auto* anim = bot.GetAnimator();
    engine.StepSeconds(0.2f, Dt);

    bot.ApplyDamage(150);
    bot.ApplyDamage(10);
    bot.ApplyDamage(10, glm::vec3(0));
    bot.Die();
    EXPECT_TRUE(bot.Died());
    EXPECT_EQ(waves->ActiveBotsCount(), 1);
    EXPECT_FALSE(bot.Colliders().front()->Enabled());
    EXPECT_FALSE(bot.HealthFill()->Object().Parent()->ActiveSelf());
    EXPECT_TRUE(anim->IsTriggerSet("Die"));
    EXPECT_EQ(anim->GetLayerWeight(1), 0.0f);
    EXPECT_FALSE(gun->CanFire());
    engine.StepSeconds(1.1f, Dt);
    EXPECT_FALSE(holder.IsDestroyPending());
    EXPECT_EQ(waves->ActiveBotsCount(), 1);
    engine.StepSeconds(0.1f + 2 * Dt, Dt);
    EXPECT_EQ(CountLive(engine, "Enemy1Holder"), 0);
    EXPECT_EQ(CountLive(engine, "Enemy2Holder"), 1);
}

// A dead bot fires nothing more, though its guns' switching on may still be pending: the guns'
// own start-up (killed within a second of appearing) or a flinch's recovery (a bullet shortly
// before the killing one).
struct PendingCase {
    const char* Name;
    float HitAt;   // a bullet it survives, seconds after activation (negative: none)
    float KillAt;  // seconds after activation
};

const PendingCase PendingCases[] = {
    {"KilledDuringItsGunsStartUp", -1, 0.5f},
    {"KilledDuringAFlinch", 1.5f, 2.4f},
};

class DeadGunsTest : public EnemyBotTest, public ::testing::WithParamInterface<PendingCase> {};

TEST_P(DeadGunsTest, StayQuietWhateverWasPending) {
    const PendingCase& c = GetParam();
    EnemyBot1& bot = Make();
    bot.Activate();
    if (c.HitAt >= 0) {
        engine.StepSeconds(c.HitAt, Dt);
        bot.ApplyDamage(10);
    }
    engine.StepSeconds(c.KillAt - std::max(c.HitAt, 0.0f), Dt);
    bot.ApplyDamage(500);
    ASSERT_TRUE(bot.Died());
    const Handle<Gun1> gun(parts.Gun);
    const Handle<Animator> anim(parts.Anim);
    // Until the holder goes, 1.2 s after the death.
    for (int frame = 0; gun; ++frame) {
        ASSERT_FALSE(gun->CanFire()) << "frame " << frame << " after the death";
        EXPECT_EQ(anim->GetLayerWeight(1), 0.0f) << "the dying pose keeps layer 1 off";
        engine.Step(Dt);
    }
}

INSTANTIATE_TEST_SUITE_P(Pending, DeadGunsTest, ::testing::ValuesIn(PendingCases),
                         [](const auto& info) { return std::string(info.param.Name); });

// A group activates its bots as it arrives, before their first frame: a bullet that hits in
// between stays taken, and its punch wobbles the bot about its full size.
TEST_F(EnemyBotTest, AHitBeforeTheFirstFrameStaysTakenAndPunchesAboutFullSize) {
    parts = BuildEnemy(CreateObject(engine, "Group"), Hop);
    auto& bot = *parts.Object->GetComponent<EnemyBot1>();
    bot.Activate();
    bot.ApplyDamage(30);
    float smallest = parts.Object->LocalScale().x;
    for (int frame = 0; frame < static_cast<int>(0.5f / Dt); ++frame) {
        engine.Step(Dt);
        smallest = std::min(smallest, parts.Object->LocalScale().x);
    }
    EXPECT_EQ(bot.Health(), 70);
    EXPECT_GT(smallest, 0.7f);
}

TEST_F(EnemyBotTest, ABeamHitShowsAtItsPointWithoutAFlinch) {
    EnemyBot1& bot = Make();
    bot.Activate();
    engine.StepSeconds(1.5f, Dt);
    bot.ApplyDamage(5, glm::vec3(0.3f, 1, 9.5f));
    EXPECT_EQ(bot.Health(), 95);
    EXPECT_LT(glm::length(bot.HitEffect()->Object().Position() - glm::vec3(0.3f, 1, 9.5f)), 1e-5f);
    EXPECT_TRUE(bot.HitEffect()->IsPlaying());
    EXPECT_TRUE(parts.Gun->CanFire());
    EXPECT_FALSE(parts.Anim->IsTriggerSet("Damaged"));
}

// The boss shrugs bullets off: health and the punch, but no flinch and no pause of its guns.
TEST_F(EnemyBotTest, TheShadowBossReactsLightlyToBullets) {
    ShadowBoss& boss = Make<ShadowBoss>();
    boss.Activate();
    engine.StepSeconds(1.5f, Dt);
    boss.ApplyDamage(30);
    EXPECT_EQ(boss.Health(), 70);
    EXPECT_TRUE(parts.Gun->CanFire());
    EXPECT_FALSE(parts.Anim->IsTriggerSet("Damaged"));
    EXPECT_EQ(parts.Anim->CountCalls(AnimatorCall::SetLayerWeight), 0);
    boss.ApplyDamage(3, glm::vec3(1, 2, 3));
    EXPECT_LT(glm::length(boss.HitEffect()->Object().Position() - glm::vec3(1, 2, 3)), 1e-5f);
    boss.ApplyDamage(100);
    EXPECT_TRUE(boss.Died());
}

// The bat lord's body turns by -atan2(x, z) / 6 degrees of the leader's position.
TEST_F(EnemyBotTest, TheBatLordTurnsItsBodyWithTheLeader) {
    SceneObject& leaderObject = CreateObject(engine, "Leader");
    leaderObject.SetPosition({-1, 0, 1});
    auto& leader = leaderObject.AddComponent<PlayerBot>();
    waves->SetPlayerBot(leader);
    BatLordBot& bat = Make<BatLordBot>();
    SceneObject& body = CreateObject(engine, "Body", bat.Root());
    bat.SetBodyTransform(&body);
    engine.StepFrames(2, Dt);
    auto yaw = [&] { return glm::degrees(glm::eulerAngles(body.Rotation()).y); };
    EXPECT_NEAR(yaw(), 45.0f / 6, 1e-3f);
    leaderObject.SetPosition({2, 0, 2});
    engine.Step(Dt);
    EXPECT_NEAR(yaw(), -45.0f / 6, 1e-3f);
    Destroy(leaderObject);
    engine.StepFrames(2, Dt);
    EXPECT_NEAR(yaw(), -45.0f / 6, 1e-3f) << "the last turn stays";
}

}  // namespace
}  // namespace boltsquad::testing
