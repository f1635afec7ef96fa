/*
 * Holds bullets and beams to one table of who may damage whom, then checks what stands in their
 * way. Each row runs twice, once with a bullet flying into the target and once with a laser
 * resting on it, and a HitRecorder on the target tells the two kinds of hit apart. The plain tests
 * at the end cover solid objects without a team, layers and bullets in a beam's path.
 */
#include <gtest/gtest.h>

#include "combat/laser_gun.h"
#include "combat_fixture.h"

namespace boltsquad::testing {
namespace {

// BulletHits and BeamHits are the expected outcomes, not inputs. Name becomes part of the test's
// name, so it must be unique among the rows and hold no spaces.
struct RuleCase {
    const char* Name;
    TeamIndex Weapon;
    TeamIndex Target;
    DamageableType Type;
    bool BulletHits;
    bool BeamHits;
};

// One table for both weapons: they share the rule, and differ only on Phontom targets.
const RuleCase RuleCases[] = {
    {"EqualIndexOnAnotherTeamObjectIsAFriend", TeamIndex::EnemyTeam, TeamIndex::EnemyTeam,
     DamageableType::Bot, false, false},
    {"NeutralHitsOtherSides", TeamIndex::Neutral, TeamIndex::MyTeam, DamageableType::Bot, true, true},
    {"NeutralSparesNeutral", TeamIndex::Neutral, TeamIndex::Neutral, DamageableType::Bot, false, false},
    {"HostileBot", TeamIndex::MyTeam, TeamIndex::EnemyTeam, DamageableType::Bot, true, true},
    {"HostileBulletType", TeamIndex::Team1, TeamIndex::Team4, DamageableType::Bullet, true, true},
    {"PhontomPassedByBulletsHitByBeams", TeamIndex::MyTeam, TeamIndex::EnemyTeam, DamageableType::Phontom,
     false, true},
    {"FriendlyPhontom", TeamIndex::MyTeam, TeamIndex::MyTeam, DamageableType::Phontom, false, false},
};

class DamageRuleTest : public CombatTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(DamageRuleTest, BulletFlyingIntoTheTarget) {
    const RuleCase& c = GetParam();
    SceneObject& target = MakeTarget(engine, {0, 0, 2}, c.Target, c.Type);
    SceneObject& bullet =
        Instantiate(engine, MakeBulletTemplate(c.Weapon, 7, 10), glm::vec3(0), glm::quat(1, 0, 0, 0));
    // A hit destroys the bullet during the steps, so the later checks go through a handle and not
    // the reference.
    Handle<SceneObject> shot = &bullet;
    engine.StepSeconds(0.5f, Dt);  // flies 5 units, through the target's box

    auto* recorder = target.GetComponent<HitRecorder>();
    EXPECT_EQ(recorder->BulletHits, c.BulletHits ? 1 : 0);
    EXPECT_EQ(recorder->Total, c.BulletHits ? 7.0f : 0.0f);
    // A bullet is used up by a hit; it passes unchanged through what it does not hit.
    EXPECT_EQ(static_cast<bool>(shot), !c.BulletHits);
    if (shot) {
        // 0.5 s at 10 units per second ends at z = 5, well past the box, which spans 1.5 to 2.5.
        // The tolerance is a little over one frame of travel, 10/64 = 0.16.
        EXPECT_NEAR(shot->Position().z, 5.0f, 0.2f);
    }
}

TEST_P(DamageRuleTest, BeamOnTheTargetForOneSecond) {
    const RuleCase& c = GetParam();
    SceneObject& target = MakeTarget(engine, {0, 0, 10}, c.Target, c.Type);
    SceneObject& gunObject = CreateObject(engine, "Laser");
    auto& beam = gunObject.AddComponent<LineRenderer>();
    auto& gun = gunObject.AddComponent<LaserGun>();
    gun.SetTeam(Team(c.Weapon));
    gun.SetDamage(30);
    // Long enough for the burst to outlast the measured second; a pause inside it would lower the
    // total.
    gun.SetFireTime(5);
    gun.SetBeam(&beam);
    gun.Activate();
    engine.StepSeconds(1.0f + 2 * Dt, Dt);  // activation, then the empty first pause starts the burst
    auto* recorder = target.GetComponent<HitRecorder>();
    // Damage is a rate, 30 per second, and some may already have landed during the start. Taking
    // the difference leaves exactly the 64 frames that follow, about 0.47 each.
    const float before = recorder->Total;
    engine.StepSeconds(1.0f, Dt);

    EXPECT_NEAR(recorder->Total - before, c.BeamHits ? 30.0f : 0.0f, 1e-3f);
    EXPECT_EQ(recorder->BulletHits, 0);
    // A damageable target cuts the drawn beam at its near face, 10 - 0.5 = 9.5. A spared one
    // leaves it at full range.
    const float reach = c.BeamHits ? 9.5f : gun.Range();
    EXPECT_NEAR(beam.GetPosition(beam.PositionCount() - 1).z, reach, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Sides, DamageRuleTest, ::testing::ValuesIn(RuleCases),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CombatTest, BulletPassesPlainObjectsAndBeamsStopAtThem) {
    // MakeTarget puts it on BeamTargetLayerA by default, which is why it can shield the enemy from
    // the beam later on.
    MakeTarget(engine, {0, 0, 2});  // solid, not damageable
    SceneObject& enemy = MakeTarget(engine, {0, 0, 6}, TeamIndex::EnemyTeam);
    Instantiate(engine, MakeBulletTemplate(TeamIndex::MyTeam, 5, 10), glm::vec3(0), glm::quat(1, 0, 0, 0));
    engine.StepSeconds(1.0f, Dt);
    EXPECT_EQ(enemy.GetComponent<HitRecorder>()->BulletHits, 1);

    // The first collider on the beam's layers shields what is behind it, at full beam length.
    SceneObject& gunObject = CreateObject(engine, "Laser");
    auto& beam = gunObject.AddComponent<LineRenderer>();
    auto& gun = gunObject.AddComponent<LaserGun>();
    gun.SetTeam(Team(TeamIndex::MyTeam));
    gun.SetDamage(30);
    gun.SetBeam(&beam);
    gun.Activate();
    engine.StepSeconds(1.5f, Dt);
    EXPECT_EQ(enemy.GetComponent<HitRecorder>()->BeamHits, 0);
    // The drawn end stays at 100 although the box at z = 2 blocks the damage, so the beam's length
    // does not tell what was hit.
    EXPECT_NEAR(beam.GetPosition(1).z, 100.0f, 1e-3f);
}

TEST_F(CombatTest, BeamIgnoresBulletsAndLayersOutsideItsMask) {
    SceneObject& offMask =
        MakeTarget(engine, {0, 0, 3}, TeamIndex::EnemyTeam, DamageableType::Bot, PlacedObjectLayer);
    SceneObject& onMask =
        MakeTarget(engine, {0, 0, 8}, TeamIndex::EnemyTeam, DamageableType::Bot, BeamTargetLayerB);
    SceneObject& enemyBullet = Instantiate(engine, MakeBulletTemplate(TeamIndex::EnemyTeam, 1, 0),
                                           glm::vec3(0, 0, 1), glm::quat(1, 0, 0, 0));
    // On a layer that beams do reach, so the layer cannot be the reason the beam passes it.
    enemyBullet.SetLayer(BeamTargetLayerA);
    SceneObject& gunObject = CreateObject(engine, "Laser");
    auto& gun = gunObject.AddComponent<LaserGun>();
    gun.SetTeam(Team(TeamIndex::MyTeam));
    gun.SetDamage(10);
    gun.Activate();
    engine.StepSeconds(1.5f, Dt);
    EXPECT_EQ(offMask.GetComponent<HitRecorder>()->BeamHits, 0);
    // This target is the farthest of the three, so a hit here shows that the beam went through
    // both the bullet and the box in front.
    EXPECT_GT(onMask.GetComponent<HitRecorder>()->BeamHits, 0);
    EXPECT_FALSE(enemyBullet.IsDestroyPending());
}

}  // namespace
}  // namespace boltsquad::testing
