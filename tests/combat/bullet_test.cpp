/*
 * Flies bullets through small scenes and checks where they go, what they hit and what they leave
 * behind. The tests build a template, copy it into the scene with Instantiate, step the engine in
 * frames of Dt, then read positions, hit counts or live objects by name. A bullet may be gone
 * after stepping, so tests that expect this hold a Handle, which turns false with the object, or
 * count by name.
 */
#include <gtest/gtest.h>

#include "combat_fixture.h"

namespace boltsquad::testing {
namespace {

// Euler is in degrees and Direction a unit vector, which the test scales by the distance flown.
struct FlightCase {
    const char* Name;
    glm::vec3 Euler;
    glm::vec3 Direction;
};

class BulletFlightTest : public CombatTest, public ::testing::WithParamInterface<FlightCase> {};

// A bullet flies along its own forward axis, whichever way it was turned.
TEST_P(BulletFlightTest, FliesAlongItsOwnForwardAxis) {
    const FlightCase& c = GetParam();
    SceneObject& bullet = Instantiate(engine, MakeBulletTemplate(TeamIndex::MyTeam, 1, 4), glm::vec3(1, 2, 3),
                                      EulerToQuat(c.Euler));
    // 64 frames at 4 units per second give 4 units: Yaw45 ends about 2.83 further along both x and
    // z. The tolerance of 0.1 leaves room for one frame of travel, 4/64 = 0.0625.
    engine.StepSeconds(1.0f, Dt);
    const glm::vec3 moved = bullet.Position() - glm::vec3(1, 2, 3);
    EXPECT_NEAR(glm::distance(moved, 4.0f * c.Direction), 0.0f, 0.1f)
        << moved.x << " " << moved.y << " " << moved.z;
}

// Yaw180 and Pitch180 reach the same direction about different axes, so a flight that read the yaw
// alone would fail the second.
INSTANTIATE_TEST_SUITE_P(Turns, BulletFlightTest,
                         ::testing::Values(FlightCase{"Unturned", {0, 0, 0}, {0, 0, 1}},
                                           FlightCase{"Yaw45", {0, 45, 0}, {0.70710678f, 0, 0.70710678f}},
                                           FlightCase{"Yaw90", {0, 90, 0}, {1, 0, 0}},
                                           FlightCase{"Yaw180", {0, 180, 0}, {0, 0, -1}},
                                           FlightCase{"Pitch180", {180, 0, 0}, {0, 0, -1}}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(CombatTest, HostileBulletsThatTouchDestroyEachOther) {
    Handle<SceneObject> mine = &Instantiate(engine, MakeBulletTemplate(TeamIndex::MyTeam, 1, 5),
                                            glm::vec3(0, 0, 0), EulerToQuat({0, 0, 0}));
    Handle<SceneObject> theirs = &Instantiate(engine, MakeBulletTemplate(TeamIndex::EnemyTeam, 1, 5),
                                              glm::vec3(0, 0, 4), EulerToQuat({0, 180, 0}));
    // The gap of 4 closes at 10 units per second, and spheres of radius 0.2 touch when 0.4 apart,
    // so they meet after about 0.36 s.
    engine.StepSeconds(1.0f, Dt);
    EXPECT_FALSE(mine);
    EXPECT_FALSE(theirs);
}

TEST_F(CombatTest, PhontomBulletCannotBeShotDownButStillHits) {
    Handle<SceneObject> mine = &Instantiate(engine, MakeBulletTemplate(TeamIndex::MyTeam, 1, 5),
                                            glm::vec3(0, 0, 0), EulerToQuat({0, 0, 0}));
    // It stands still and lets the other bullet come. `mine` has the default type Bot, so the
    // phantom can hit it but not the other way round; that single hit ends both.
    Handle<SceneObject> phantom =
        &Instantiate(engine, MakeBulletTemplate(TeamIndex::EnemyTeam, 1, 0, DamageableType::Phontom),
                     glm::vec3(0, 0, 2), EulerToQuat({0, 0, 0}));
    engine.StepSeconds(1.0f, Dt);
    EXPECT_FALSE(mine);  // the phantom's hit used it up as well
    EXPECT_FALSE(phantom);
}

// Neither of two hostile Phontom bullets can shoot the other down, and each still hits a target.
TEST_F(CombatTest, PhontomBulletsPassEachOtherAndStillHit) {
    SceneObject& enemy = MakeTarget(engine, {0, 0, 4}, TeamIndex::EnemyTeam);
    Handle<SceneObject> mine =
        &Instantiate(engine, MakeBulletTemplate(TeamIndex::MyTeam, 3, 5, DamageableType::Phontom),
                     glm::vec3(0), EulerToQuat({}));
    Handle<SceneObject> theirs =
        &Instantiate(engine, MakeBulletTemplate(TeamIndex::EnemyTeam, 1, 0, DamageableType::Phontom),
                     glm::vec3(0, 0, 2), EulerToQuat({}));
    // `mine` passes the standing bullet at 0.4 s and reaches the box's near face, z = 3.5, at
    // about 0.66 s. `theirs` shares the target's team, so it has nothing to hit.
    engine.StepSeconds(1.0f, Dt);
    EXPECT_TRUE(theirs);
    EXPECT_FALSE(mine);
    EXPECT_EQ(enemy.GetComponent<HitRecorder>()->BulletHits, 1);
    EXPECT_EQ(enemy.GetComponent<HitRecorder>()->Total, 3.0f);
}

TEST_F(CombatTest, FriendlyBulletsPassThroughEachOther) {
    Handle<SceneObject> a =
        &Instantiate(engine, MakeBulletTemplate(TeamIndex::MyTeam, 1, 5), glm::vec3(0), EulerToQuat({}));
    Handle<SceneObject> b = &Instantiate(engine, MakeBulletTemplate(TeamIndex::MyTeam, 1, 5),
                                         glm::vec3(0, 0, 4), EulerToQuat({0, 180, 0}));
    // They cross after about 0.4 s, so both being alive at the end means they were let through,
    // not that they had yet to meet.
    engine.StepSeconds(1.0f, Dt);
    EXPECT_TRUE(a && b);
}

TEST_F(CombatTest, ExpiredBulletsAreRemovedWithTheirEffects) {
    SceneObject& muzzle = MakeEffectTemplate("Muzzle");
    SceneObject& shot = MakeBulletTemplate(TeamIndex::MyTeam, 1, 1);
    shot.GetComponent<Bullet1>()->SetMuzzleParticle(&muzzle);
    // The copies stand 3 units apart, far more than their radii, so age alone removes them.
    for (int i = 0; i < 20; ++i) Instantiate(engine, shot, glm::vec3(i * 3.0f, 0, 0), EulerToQuat({}));
    const std::size_t empty = 0;
    engine.StepSeconds(6.9f, Dt);
    EXPECT_EQ(CountLive(engine, "Bullet"), 20);
    engine.StepSeconds(0.2f, Dt);
    EXPECT_EQ(CountLive(engine, "Bullet"), 0);
    // Templates live in their own store, so zero here also covers the effect copies and the
    // bullets' children.
    EXPECT_EQ(engine.Scene().Count(), empty);
}

TEST_F(CombatTest, ImpactDetachesTrailsButTheFirstEffectAndHandsOffTheRest) {
    SceneObject& enemy = MakeTarget(engine, {0, 0, 2}, TeamIndex::EnemyTeam);
    Handle<SceneObject> bullet =
        &Instantiate(engine, MakeBulletTemplate(TeamIndex::MyTeam, 4, 10), glm::vec3(0), EulerToQuat({}));
    // The hit comes at about 0.13 s. The checks at 0.5, 2.5 and 4 s therefore put the trail's end
    // within about 2.4 s of the hit, and the impact's end between about 2.4 and 3.9 s after it.
    engine.StepSeconds(0.5f, Dt);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(enemy.GetComponent<HitRecorder>()->BulletHits, 1);
    EXPECT_EQ(CountLive(engine, "SmokeTrail"), 1);  // detached, lingering
    EXPECT_EQ(CountLive(engine, "Glow"), 0);        // the first effect went with the bullet
    EXPECT_EQ(CountLive(engine, "Impact"), 1);
    EXPECT_FALSE(log.Contains("Bullet effects cant destroy"));
    engine.StepSeconds(2.0f, Dt);
    EXPECT_EQ(CountLive(engine, "SmokeTrail"), 0);
    EXPECT_EQ(CountLive(engine, "Impact"), 1);
    engine.StepSeconds(1.5f, Dt);
    EXPECT_EQ(CountLive(engine, "Impact"), 0);
}

// The first effect in a bullet's tree stays with it even when it is named as a trail.
TEST_F(CombatTest, TrailThatIsTheFirstEffectGoesWithTheBullet) {
    MakeTarget(engine, {0, 0, 2}, TeamIndex::EnemyTeam);
    SceneObject& shot = MakeTemplate("Bullet");
    shot.AddComponent<SphereCollider>().IsTrigger = true;
    // The only effect is also the first, so its place in the tree must win over its name.
    MakeTemplate("OnlyTrail", &shot).AddComponent<ParticleEffect>();
    auto& b = shot.AddComponent<Bullet1>();
    b.SetTeam(Team(TeamIndex::MyTeam));
    b.SetMoveSpeed(10);
    b.SetImpactParticle(&MakeEffectTemplate("Impact"));
    b.SetProjectileParticle(&MakeEffectTemplate("Projectile"));
    Handle<SceneObject> bullet = &Instantiate(engine, shot, glm::vec3(0), EulerToQuat({}));
    engine.StepSeconds(0.5f, Dt);
    EXPECT_FALSE(bullet);
    EXPECT_EQ(CountLive(engine, "OnlyTrail"), 0);
    EXPECT_EQ(CountLive(engine, "Impact"), 1);
}

// A template without a projectile effect still has its impact copies removed.
TEST_F(CombatTest, ImpactGoesEvenWithoutAProjectileEffect) {
    MakeTarget(engine, {0, 0, 2}, TeamIndex::EnemyTeam);
    SceneObject& shot = MakeBulletTemplate(TeamIndex::MyTeam, 1, 10);
    // The missing effect is reported in the log, but the impact copy must still go on its usual
    // schedule.
    shot.GetComponent<Bullet1>()->SetProjectileParticle(nullptr);
    Instantiate(engine, shot, glm::vec3(0), EulerToQuat({}));
    engine.StepSeconds(0.5f, Dt);
    EXPECT_EQ(CountLive(engine, "Impact"), 1);
    EXPECT_TRUE(log.Contains("Bullet effects cant destroy"));
    engine.StepSeconds(3.5f, Dt);
    EXPECT_EQ(CountLive(engine, "Impact"), 0);
}

TEST_F(CombatTest, TemplateWithoutEffectsStillHitsAndSaysSo) {
    SceneObject& enemy = MakeTarget(engine, {0, 0, 2}, TeamIndex::EnemyTeam);
    SceneObject& bare = MakeTemplate("Bare");
    bare.AddComponent<SphereCollider>().IsTrigger = true;
    auto& b = bare.AddComponent<Bullet1>();
    b.SetTeam(Team(TeamIndex::MyTeam));
    b.SetMoveSpeed(10);
    Instantiate(engine, bare, glm::vec3(0), EulerToQuat({}));
    engine.StepSeconds(0.5f, Dt);
    // No damage was set on this bullet, so the test counts hits and leaves the total alone.
    EXPECT_EQ(enemy.GetComponent<HitRecorder>()->BulletHits, 1);
    EXPECT_TRUE(log.Contains("Bullet effects cant destroy"));
    EXPECT_EQ(CountLive(engine, "Bare"), 0);
}

}  // namespace
}  // namespace boltsquad::testing
