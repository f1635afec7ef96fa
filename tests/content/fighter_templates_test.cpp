/*
 * Copies each fighter template into a bare engine and checks the copy before and after the battle
 * starts. The fixture registers templates and sounds, a test loads a template by path and
 * instantiates it, and the assertions read the copy's components. The "stage2" event switches a
 * fighter from placing to combat, so checks above the broadcast describe the building state and
 * those below it the fighting state.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "combat/bullet1.h"
#include "combat/gun1.h"
#include "combat/laser_gun.h"
#include "combat/player_general_bot.h"
#include "combat/shot_gun.h"
#include "content/fighter_templates.h"
#include "content/game_scene.h"
#include "content/sound_content.h"
#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "progress/weapon_kinds.h"
#include "squad/placeable_object.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60.0f;

struct FighterCase {
    const char* Path;
    BotRang Rank;
    WeaponID Weapon;
};

class FighterTemplateTest : public ::testing::TestWithParam<FighterCase> {
protected:
    void SetUp() override {
        RegisterFighterTemplates();
        RegisterSounds();  // the guns' shots
    }
    // Resources is called without an engine, so built templates would outlive this fixture's
    // engine; clearing them lets the next test build afresh.
    void TearDown() override { Resources::ClearBuiltTemplates(); }
    Engine engine;
    LogCapture log;
};

TEST_P(FighterTemplateTest, FighterIsCompleteAndFightsAfterTheStart) {
    const FighterCase& c = GetParam();
    const SceneObject* original = Resources::Load(c.Path);
    ASSERT_NE(original, nullptr);
    SceneObject& copy = Instantiate(engine, *original);
    auto* bot = copy.GetComponent<PlayerBot>();
    ASSERT_NE(bot, nullptr);
    EXPECT_EQ(bot->BotRang(), c.Rank);
    EXPECT_EQ(bot->WeaponID(), c.Weapon);
    EXPECT_EQ(bot->Team().TeamIndex(), TeamIndex::MyTeam);
    EXPECT_EQ(bot->Level(), 0);
    EXPECT_EQ(bot->MaxLevel(), 5);
    EXPECT_EQ(copy.Layer(), 9);
    EXPECT_TRUE(std::none_of(bot->Stars().begin(), bot->Stars().end(),
                             [](const auto& s) { return s->ActiveSelf(); }));
    ASSERT_NE(bot->Placeable(), nullptr);
    EXPECT_EQ(bot->Placeable()->PlayerBot(), bot);
    EXPECT_GE(bot->Placeable()->MeshRenderers().size(), 4u);
    ASSERT_NE(bot->Gun(), nullptr);
    ASSERT_NE(bot->Gun()->BulletStartPoint(), nullptr);
    EXPECT_TRUE(bot->Gun()->BulletStartPoint()->IsChildOf(copy));
    EXPECT_TRUE(bot->PlacingColliders().front()->Enabled());
    EXPECT_FALSE(bot->CapsuleCollider()->Enabled());
    EXPECT_EQ(bot->Body()->Parent(), &copy);

    engine.Step(Dt);
    engine.Events().Broadcast("stage2");
    EXPECT_FALSE(bot->PlacingColliders().front()->Enabled());
    // The event treats colliders by rank: the placing collider goes off for both ranks, but the
    // capsule comes on for the master alone, so a slave ends with both off.
    EXPECT_EQ(bot->CapsuleCollider()->Enabled(), c.Rank == BotRang::master);
    EXPECT_EQ(bot->GunTransform()->Parent(), bot->CombatGunPoint());
    EXPECT_EQ(bot->RigConstraints().front()->Weight(), 1.0f);
    // At 1/60 s a frame this is about 210 frames, in which each weapon kind must have fired.
    engine.StepSeconds(3.5f, Dt);
    EXPECT_TRUE(bot->Gun()->CanFire());
    if (auto* laser = dynamic_cast<LaserGun*>(bot->Gun())) {
        // A laser is judged by its timers, not by bullets; the sum is above zero if either one is
        // running at this moment.
        EXPECT_GT(laser->CurrentFireTime() + laser->CurrentCoolDown(), 0.0f);
    } else {
        int bullets = 0;
        for (const auto& o : engine.Scene().Objects())
            if (o->GetComponent<Bullet1>()) ++bullets;
        EXPECT_GT(bullets, 0);
    }
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // log.
    EXPECT_TRUE(log.Lines().empty()) << log.Lines().front().Text;
}

// The leader, and the plain fighter of every weapon kind.
std::vector<FighterCase> EveryFighter() {
    std::vector<FighterCase> cases{{FighterTemplates::Leader, BotRang::master, WeaponID::machinegun}};
    for (const WeaponKindRow& kind : WeaponKinds)
        cases.push_back({kind.FighterTemplate, BotRang::slave, kind.WeaponID});
    return cases;
}

// Cases are named by index: 0 is the leader, 1 the first row of WeaponKinds.
INSTANTIATE_TEST_SUITE_P(Squad, FighterTemplateTest, ::testing::ValuesIn(EveryFighter()),
                         [](const auto& info) { return std::to_string(info.index); });

// GetParam must not be called here, since a TEST_F case has no parameter.
TEST_F(FighterTemplateTest, LeaderBarGrowsAndShrinksBySegments) {
    auto* leader =
        Instantiate(engine, *Resources::Load(FighterTemplates::Leader)).GetComponent<PlayerGeneralBot>();
    for (int i = 0; i < 3; ++i) leader->AddHealthBarElement();
    ASSERT_EQ(leader->HealthBars().size(), 3u);
    EXPECT_EQ(leader->HealthBars().front()->Object().Parent()->Name(), "HealthBars");
    leader->RemoveHealthBarElement();
    engine.Step(Dt);
    // Counted after a frame has run; 3 - 1 = 2 also shows that the parent holds nothing but bars.
    EXPECT_EQ(leader->HealthBars().front()->Object().Parent()->ChildCount(), 2);
}

TEST_F(FighterTemplateTest, MergedMachineGunnerDoublesItsFire) {
    auto* a =
        Instantiate(engine, *Resources::Load(FighterTemplates::MachineGunner)).GetComponent<PlayerBot>();
    auto* b =
        Instantiate(engine, *Resources::Load(FighterTemplates::MachineGunner)).GetComponent<PlayerBot>();
    engine.Step(Dt);
    // Read before the merge, which halves it; halving a float is exact, so plain equality holds
    // below.
    const float coolDown = a->Gun()->CoolDownTime();
    a->MergeBots(*b);
    EXPECT_EQ(a->Level(), 1);
    EXPECT_EQ(a->Gun()->CoolDownTime(), coolDown / 2);
    EXPECT_TRUE(a->Stars().front()->ActiveSelf());
}

}  // namespace
}  // namespace boltsquad
