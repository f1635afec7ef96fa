#include <gtest/gtest.h>

#include <algorithm>

#include "combat/gun1.h"
#include "combat/laser_gun.h"
#include "combat/shot_gun.h"
#include "combat_fixture.h"
#include "engine/core/event_bus.h"

namespace boltsquad::testing {
namespace {

constexpr float CoolDown = 1.0f;

class GunTest : public CombatTest {
protected:
    SceneObject& shot = [] {
        SceneObject& t = MakeTemplate("Shot");
        t.AddComponent<ShotMarker>();
        return std::ref(t);
    }();

    template <class G>
    G& MakeGun(float startDelay = 3 * Dt) {
        SceneObject& object = CreateObject(engine, "Gun");
        auto& gun = object.AddComponent<G>();
        gun.SetCoolDownTime(CoolDown);
        gun.SetStartFireDelay(startDelay);
        gun.SetBulletTemplate(&shot);
        return gun;
    }
    // Shots made over `cooldowns` whole cool-downs from now.
    int ShotsOver(int cooldowns) {
        const int before = ShotMarker::Made;
        engine.StepFrames(static_cast<int>(cooldowns * CoolDown / Dt), Dt);
        return ShotMarker::Made - before;
    }
};

struct UpgradeCase {
    int Upgrades;
    bool BeforeFirstFrame;
    int ShotsPerCoolDown;
};

class Gun1UpgradeTest : public GunTest, public ::testing::WithParamInterface<UpgradeCase> {};

// Every upgrade adds a stream at the cool-down of its moment and halves it: 2^n per cool-down
// after the first frame, 2^(n+1) - 1 when the first frame's stream starts at the halved rate.
TEST_P(Gun1UpgradeTest, ShotsPerCoolDown) {
    const UpgradeCase& c = GetParam();
    auto& gun = MakeGun<Gun1>();
    if (!c.BeforeFirstFrame) engine.Step(Dt);
    for (int i = 0; i < c.Upgrades; ++i) gun.Upgrade();
    gun.Activate();
    engine.StepSeconds(2.0f, Dt);
    EXPECT_EQ(ShotsOver(4), 4 * c.ShotsPerCoolDown);
}

INSTANTIATE_TEST_SUITE_P(Streams, Gun1UpgradeTest,
                         ::testing::Values(UpgradeCase{0, false, 1}, UpgradeCase{1, false, 2},
                                           UpgradeCase{3, false, 8}, UpgradeCase{0, true, 1},
                                           UpgradeCase{1, true, 3}, UpgradeCase{3, true, 15}),
                         [](const auto& info) {
                             return std::to_string(info.param.Upgrades) +
                                    (info.param.BeforeFirstFrame ? "BeforeFirstFrame" : "AfterFirstFrame");
                         });

struct FirstShotCase {
    const char* Name;
    bool ShotGun;
    float StartFireDelay;
    float CoolDownTime;
};

class FirstShotTest : public GunTest, public ::testing::WithParamInterface<FirstShotCase> {};

// Activated before its first frame, so firing is on (after 1 s) before the first call at 1.5 s:
// a machine gun's comes after its start delay, a shotgun's after a whole cool-down.
TEST_P(FirstShotTest, FirstShotOneAndAHalfSecondsAfterTheFirstFrame) {
    const FirstShotCase& c = GetParam();
    GunBase& gun = c.ShotGun ? static_cast<GunBase&>(MakeGun<ShotGun>(c.StartFireDelay))
                             : static_cast<GunBase&>(MakeGun<Gun1>(c.StartFireDelay));
    gun.SetCoolDownTime(c.CoolDownTime);
    gun.Activate();
    engine.Step(Dt);  // the first frame
    engine.StepSeconds(1.5f - 2 * Dt, Dt);
    EXPECT_EQ(ShotMarker::Made, 0);
    engine.StepFrames(3, Dt);
    EXPECT_EQ(ShotMarker::Made, 1);
}

INSTANTIATE_TEST_SUITE_P(Kinds, FirstShotTest,
                         ::testing::Values(FirstShotCase{"Gun1AfterItsStartDelay", false, 1.5f, 4.0f},
                                           FirstShotCase{"ShotGunAfterItsCoolDown", true, 0.25f, 1.5f}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(GunTest, NeverActivatedNeverFiresThoughItsScheduleRuns) {
    auto& gun = MakeGun<Gun1>();
    engine.StepSeconds(3.0f, Dt);
    EXPECT_TRUE(gun.IsInvoking());
    EXPECT_EQ(ShotMarker::Made, 0);
}

TEST_F(GunTest, BattleStartSwitchesFiringOnOneSecondLater) {
    auto& gun = MakeGun<Gun1>();
    engine.Step(Dt);
    engine.Events().Broadcast("stage2");
    engine.StepSeconds(1.0f - 2 * Dt, Dt);
    EXPECT_FALSE(gun.CanFire());
    engine.StepFrames(3, Dt);
    EXPECT_TRUE(gun.CanFire());
}

TEST_F(GunTest, PendingActivationOutlivesAnInActive) {
    auto& gun = MakeGun<Gun1>();
    gun.Activate();
    engine.StepSeconds(0.5f, Dt);
    gun.InActive();
    EXPECT_FALSE(gun.CanFire());
    engine.StepSeconds(0.6f, Dt);
    EXPECT_TRUE(gun.CanFire());
}

TEST_F(GunTest, ShotGunFirstFiresAfterAWholeCoolDownAndLaterUpgradesKeepItsRate) {
    auto& gun = MakeGun<ShotGun>(0);
    engine.StepSeconds(0.5f, Dt);
    gun.Activate();
    engine.StepSeconds(1.25f, Dt);  // firing on at 1.5 s; the first call at 1 s found it off
    EXPECT_TRUE(gun.CanFire());
    EXPECT_EQ(ShotMarker::Made, 0);
    engine.StepSeconds(0.5f, Dt);
    EXPECT_EQ(ShotMarker::Made, 1);
    gun.Upgrade();
    EXPECT_EQ(gun.CoolDownTime(), CoolDown / 2);
    EXPECT_EQ(ShotsOver(4), 4);
}

TEST_F(GunTest, ShotGunUpgradedBeforeItsFirstFrameFiresFaster) {
    auto& gun = MakeGun<ShotGun>(0);
    gun.Upgrade();
    gun.Upgrade();
    gun.Activate();
    engine.StepSeconds(2.0f, Dt);
    EXPECT_EQ(ShotsOver(4), 16);
}

TEST_F(GunTest, ShotsLeaveTheMuzzleWithTheGunsRotationAndKickTheRig) {
    auto& gun = MakeGun<Gun1>();
    SceneObject& muzzle = CreateObject("Muzzle", &gun.Object());
    muzzle.SetLocalPosition({0, 0, 1});
    gun.SetBulletStartPoint(&muzzle);
    gun.Object().SetEulerAngles({0, 90, 0});
    SceneObject& rig = CreateObject(engine, "RigTarget");
    SceneObject& recoil = CreateObject(engine, "Recoil");
    recoil.SetLocalPosition({0, 0, -0.3f});
    gun.SetRecoil(&rig, &recoil);
    gun.Activate();
    engine.StepSeconds(1.0f + 4 * Dt, Dt);
    ASSERT_EQ(ShotMarker::Made, 1);

    SceneObject* bullet = nullptr;
    for (const auto& o : engine.Scene().Objects())
        if (o->GetComponent<ShotMarker>()) bullet = o.get();
    ASSERT_NE(bullet, nullptr);
    EXPECT_NEAR(glm::distance(bullet->Position(), muzzle.Position()), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::dot(bullet->Forward(), gun.Object().Forward()), 1.0f, 1e-4f);
    float deepest = 0;
    for (int i = 0; i < static_cast<int>(0.3f / Dt); ++i) {
        engine.Step(Dt);
        deepest = std::min(deepest, rig.LocalPosition().z);
    }
    EXPECT_NEAR(deepest, -0.3f, 1e-3f);
    EXPECT_NEAR(rig.LocalPosition().z, 0.0f, 1e-3f);
}

class LaserTest : public CombatTest {
protected:
    SceneObject& gunObject = CreateObject(engine, "Laser");
    LineRenderer& beam = gunObject.AddComponent<LineRenderer>();
    LaserGun& gun = [this]() -> LaserGun& {
        auto& g = gunObject.AddComponent<LaserGun>();
        g.SetTeam(Team(TeamIndex::MyTeam));
        g.SetDamage(10);
        g.SetFireTime(1);
        g.SetCoolDownTime(2);
        g.SetBeam(&beam);
        return g;
    }();
};

TEST_F(LaserTest, FrozenBeamResumesItsBurstWithTheTimeItHadLeft) {
    SceneObject& enemy = MakeTarget(engine, {0, 0, 5}, TeamIndex::EnemyTeam);
    gun.Activate();
    engine.StepSeconds(1.0f + Dt, Dt);
    ASSERT_TRUE(gun.CanFire());
    engine.StepSeconds(0.5f, Dt);
    ASSERT_TRUE(beam.Visible);
    const float left = gun.CurrentFireTime();
    const glm::vec3 end = beam.GetPosition(1);
    EXPECT_GT(left, 0.3f);

    gun.InActive();
    gunObject.SetPosition({0, 1, 0});  // a frozen beam is not redrawn either
    engine.StepSeconds(3.0f, Dt);
    EXPECT_TRUE(beam.Visible);
    EXPECT_EQ(gun.CurrentFireTime(), left);
    EXPECT_EQ(beam.GetPosition(1), end);

    const float dealt = enemy.GetComponent<HitRecorder>()->Total;
    gun.Activate();
    engine.StepSeconds(1.0f + left + 2 * Dt, Dt);
    EXPECT_FALSE(beam.Visible);
    EXPECT_NEAR(gun.CurrentCoolDown(), 2.0f, 2 * Dt);
    // The rest of the burst went into the air one unit above the target.
    EXPECT_EQ(enemy.GetComponent<HitRecorder>()->Total, dealt);
}

TEST_F(LaserTest, UpgradeHalvesThePauseAndRaisesTheDamageByAFifth) {
    gun.Upgrade();
    EXPECT_EQ(gun.CoolDownTime(), 1.0f);
    EXPECT_NEAR(gun.Damage(), 12.0f, 1e-5f);
}

TEST_F(LaserTest, BurstsAndPausesAlternate) {
    gun.Activate();
    engine.StepSeconds(1.0f + Dt, Dt);
    EXPECT_TRUE(beam.Visible);
    engine.StepSeconds(1.0f + Dt, Dt);
    EXPECT_FALSE(beam.Visible);
    engine.StepSeconds(1.5f, Dt);
    EXPECT_FALSE(beam.Visible);
    engine.StepSeconds(0.6f, Dt);
    EXPECT_TRUE(beam.Visible);
}

// A beam goes along its gun's own forward axis: an enemy's laser turned towards the squad
// (-z) hits what stands there and ignores what stands behind its back.
TEST_F(LaserTest, TheBeamFiresAlongItsGunsForwardAxis) {
    SceneObject& ahead = MakeTarget(engine, {0, 0, -6}, TeamIndex::EnemyTeam);
    SceneObject& behind = MakeTarget(engine, {0, 0, 6}, TeamIndex::EnemyTeam);
    gunObject.SetEulerAngles({0, 180, 0});
    gun.Activate();
    engine.StepSeconds(1.5f, Dt);
    EXPECT_GT(ahead.GetComponent<HitRecorder>()->BeamHits, 0);
    EXPECT_EQ(behind.GetComponent<HitRecorder>()->BeamHits, 0);
    EXPECT_NEAR(beam.GetPosition(1).z, -5.5f, 1e-3f);
}

// A silenced gun stays off: the activation pending when it was silenced and every later one
// change nothing, and a silenced beam is hidden rather than frozen.
TEST_F(LaserTest, SilenceSwitchesFiringOffForGood) {
    gun.Activate();
    engine.StepSeconds(1.5f, Dt);
    ASSERT_TRUE(beam.Visible);
    gun.Activate();
    gun.Silence();
    EXPECT_FALSE(beam.Visible);
    engine.StepSeconds(2.0f, Dt);
    gun.Activate();
    engine.Events().Broadcast("stage2");
    engine.StepSeconds(2.0f, Dt);
    EXPECT_FALSE(gun.CanFire());
    EXPECT_FALSE(beam.Visible);
}

// A gun with a bullet damage of its own (enemy groups tune their guns so) stamps it on every shot.
TEST_F(GunTest, ABulletDamageOfTheGunsOwnReplacesTheTemplates) {
    SceneObject& bullet = MakeBulletTemplate(TeamIndex::EnemyTeam, 10, 0);
    auto& gun = MakeGun<Gun1>();
    gun.SetBulletTemplate(&bullet);
    gun.SetBulletDamage(3.5f);
    gun.Activate();
    engine.StepSeconds(1.5f, Dt);
    int shots = 0;
    for (const auto& o : engine.Scene().Objects())
        if (auto* b = o->GetComponent<Bullet1>()) {
            ++shots;
            EXPECT_EQ(b->Damage(), 3.5f);
        }
    EXPECT_GT(shots, 0);
}

}  // namespace
}  // namespace boltsquad::testing
