// The enemy kinds, their guns and bullets, built from primitive meshes. Every kind faces the
// squad (-z), grows in from a fifth of its size when its stage starts, shows an overhead health
// bar, and is told apart at a glance:
//   Shade        violet hooded floater with cyan eyes; one machine gun          (medium)
//   SpiderBot    low orange body on six dark legs; two quick small guns          (small, wide)
//   SpookBot     pale mint ghost with a magenta lens; a beam                     (medium, tall)
//   ShadowBoss   charcoal block with magenta horns and core; two guns, a cannon  (boss: big)
//   BatLordBot   teal body on wide maroon wings that sway towards the leader;
//                a beam and two wing guns                                        (boss: big)
// Health, hop duration and the guns' pace are tuned per stage in the group files
// (assets/BotsGroup/); the values here are each kind's defaults.
#include "content/enemy_templates.h"
#include "engine/render/mesh_part.h"

#include <map>
#include <string>

#include "combat/bat_lord_bot.h"
#include "combat/bullet1.h"
#include "combat/damage_indicator.h"
#include "combat/enemy_kinds.h"
#include "combat/gun1.h"
#include "combat/health_bar.h"
#include "combat/laser_gun.h"
#include "combat/shadow_boss.h"
#include "combat/shot_gun.h"
#include "core/layers.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/procedural_pose.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace boltsquad {

const char* EnemyTemplates::PathOfKind(std::string_view kind) {
    static const std::map<std::string_view, const char*> paths = {
        {"Shade", Shade},           {"SpiderBot", SpiderBot},   {"SpookBot", SpookBot},
        {"ShadowBoss", ShadowBoss}, {"BatLordBot", BatLordBot},
    };
    auto it = paths.find(kind);
    return it == paths.end() ? nullptr : it->second;
}

namespace {

constexpr float BulletLifeTime = 4;
// A stage's enemies grow from this to full size when it starts.
constexpr float WaitingScale = 0.2f;

const Colour Violet{0.55f, 0.25f, 0.85f, 1};
const Colour Cyan{0.30f, 1.00f, 1.00f, 1};
const Colour Orange{1.00f, 0.52f, 0.12f, 1};
const Colour Mint{0.80f, 0.97f, 0.93f, 1};
const Colour Magenta{1.00f, 0.20f, 0.75f, 1};
const Colour Charcoal{0.18f, 0.16f, 0.22f, 1};
const Colour Teal{0.10f, 0.50f, 0.50f, 1};
const Colour Maroon{0.45f, 0.10f, 0.20f, 1};
const Colour Dark{0.12f, 0.12f, 0.14f, 1};
const Colour EnemyFire{1.00f, 0.35f, 0.55f, 1};

const char* HitEffect = "Enemies/Effects/BulletImpact";

// An effect played on demand (hit, activation, death): a single burst.
ParticleEffect& Burst(SceneObject& parent, const std::string& name, Colour colour, int count, float speed,
                      float size) {
    SceneObject& object = CreateObject(name, &parent);
    auto& effect = object.AddComponent<ParticleEffect>();
    effect.PlayOnAwake = false;
    effect.Looping = false;
    effect.Duration = 1;
    effect.EmissionRate = 0;
    effect.Bursts = {{0, count}};
    effect.StartLifetime = 0.7f;
    effect.StartSpeed = speed;
    effect.StartSize = size;
    effect.StartColour = colour;
    effect.ShapeAngle = 70;
    effect.MaxParticles = count;
    return effect;
}

// ---- Bullets

struct EnemyBulletKind {
    float Damage;
    float Speed;
    float Radius;
    Colour Tint;
};

void BuildEnemyBullet(SceneObject& root, const EnemyBulletKind& kind) {
    root.SetLayer(EnemyBulletLayer);
    auto& sphere = root.AddComponent<SphereCollider>();
    sphere.IsTrigger = true;
    sphere.Radius = kind.Radius;
    SceneObject& body =
        MeshPart(root, "Body", MeshKind::Sphere, kind.Tint, glm::vec3(0), glm::vec3(kind.Radius * 2));
    // The first effect stays with the bullet; the trail after it lingers on impact.
    SceneObject& glow = CreateObject("Glow", &root);
    auto& glowEffect = glow.AddComponent<ParticleEffect>();
    glowEffect.EmissionRate = 12;
    glowEffect.StartLifetime = 0.15f;
    glowEffect.StartSpeed = 0.1f;
    glowEffect.StartSize = kind.Radius * 1.5f;
    glowEffect.StartColour = kind.Tint;
    glowEffect.MaxParticles = 8;
    SceneObject& trail = CreateObject("EmberTrail", &root);
    trail.SetLocalPosition({0, 0, -0.2f});
    auto& trailEffect = trail.AddComponent<ParticleEffect>();
    trailEffect.EmissionRate = 12;
    trailEffect.StartLifetime = 0.25f;
    trailEffect.StartSpeed = 0.2f;
    trailEffect.StartSize = kind.Radius * 0.6f;
    trailEffect.StartColour = kind.Tint * 0.8f;
    trailEffect.MaxParticles = 16;

    auto& bullet = root.AddComponent<Bullet1>();
    bullet.SetTeam(Team(TeamIndex::EnemyTeam));
    bullet.SetDamage(kind.Damage);
    bullet.SetMoveSpeed(kind.Speed);
    bullet.SetLifeTime(BulletLifeTime);
    bullet.SetRoot(&body);
    bullet.SetImpactParticle(Resources::Load(HitEffect));
}

void BuildImpact(SceneObject& root) {
    auto& effect = root.AddComponent<ParticleEffect>();
    effect.Duration = 0.4f;
    effect.Looping = false;
    effect.EmissionRate = 0;
    effect.Bursts = {{0, 8}};
    effect.StartLifetime = 0.4f;
    effect.StartSpeed = 2.5f;
    effect.StartSize = 0.1f;
    effect.StartColour = EnemyFire;
    effect.MaxParticles = 8;
}

// ---- Guns: each gun object faces -z (towards the squad); its barrel runs along its local +z.

struct GunMount {
    glm::vec3 Position;
    float Barrel;  // half the barrel's length
    float Bore;    // the barrel's thickness
    Colour Tint;
};

SceneObject& GunObject(SceneObject& parent, const std::string& name, const GunMount& mount) {
    SceneObject& gun = CreateObject(name, &parent);
    gun.SetLocalPosition(mount.Position);
    gun.SetLocalEulerAngles({0, 180, 0});
    MeshPart(gun, "Barrel", MeshKind::Cylinder, mount.Tint, {0, 0, mount.Barrel},
             {mount.Bore, mount.Barrel, mount.Bore}, {90, 0, 0});
    SceneObject& muzzle = CreateObject("Muzzle", &gun);
    muzzle.SetLocalPosition({0, 0, mount.Barrel * 2 + 0.05f});
    return gun;
}

Gun1& BulletGun(EnemyBotBase& bot, SceneObject& parent, const std::string& name, const GunMount& mount,
                const char* bullet, float coolDown, float startDelay) {
    SceneObject& object = GunObject(parent, name, mount);
    auto& gun = object.AddComponent<Gun1>();
    gun.SetCoolDownTime(coolDown);
    gun.SetStartFireDelay(startDelay);
    gun.SetBulletTemplate(Resources::Load(bullet));
    gun.SetBulletStartPoint(object.Find("Muzzle"));
    bot.AddGun(gun);
    return gun;
}

ShotGun& Cannon(EnemyBotBase& bot, SceneObject& parent, const GunMount& mount, float coolDown) {
    SceneObject& object = GunObject(parent, "Cannon", mount);
    auto& gun = object.AddComponent<ShotGun>();
    gun.SetCoolDownTime(coolDown);
    gun.SetBulletTemplate(Resources::Load(EnemyTemplates::HeavyShell));
    gun.SetBulletStartPoint(object.Find("Muzzle"));
    bot.AddGun(gun);
    return gun;
}

// A beam that looks for the squad's hit volumes only, so other enemies never shield the squad.
LaserGun& Beam(EnemyBotBase& bot, SceneObject& parent, const GunMount& mount, float damage, float pause,
               float burst) {
    SceneObject& object = GunObject(parent, "Beam", mount);
    auto& gun = object.AddComponent<LaserGun>();
    gun.SetCoolDownTime(pause);
    gun.SetFireTime(burst);
    gun.SetRange(30);
    gun.SetDamage(damage);
    gun.SetTeam(Team(TeamIndex::EnemyTeam));
    // The squad's hit volume (the leader's capsule) stands on the placed objects' layer.
    gun.SetBeamLayers(LayerMask({PlacedObjectLayer}));
    SceneObject& beamObject = CreateObject("BeamLine", &object);
    auto& line = beamObject.AddComponent<LineRenderer>();
    line.SetPositionCount(2);
    line.SetWidth(0.16f, 0.08f);
    line.SetStartColour({1, 0.6f, 0.9f, 1});
    line.SetEndColour({1, 0.2f, 0.7f, 0.6f});
    line.AddMaterial(Material("EnemyBeam", Magenta));
    line.Visible = false;
    gun.SetBeam(&line);
    gun.SetStartEffect(&Burst(object, "BeamStartVFX", Magenta, 5, 1.5f, 0.12f));
    bot.AddGun(gun);
    return gun;
}

// ---- The parts every kind shares

struct KindLook {
    Colour Tint;
    float MaxHealth;
    float HopDuration;
    glm::vec3 HitSize;  // the box of the hit volume
    float Top;          // the height of the head; the health bar floats above it
};

// The overhead bar: a dark frame holding the fill; death hides the frame.
void BuildHealthDisplay(SceneObject& root, EnemyBot1& bot, float top, float width) {
    SceneObject& canvasObject = CreateObject("HealthCanvas", &root);
    canvasObject.SetLocalPosition({0, top + 0.45f, 0});
    auto& canvas = canvasObject.AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    canvas.WorldSize = {width * 100, 14};
    canvasObject.AddComponent<UiRect>();
    SceneObject& frame = CreateObject("HealthFrame", &canvasObject);
    frame.AddComponent<UiRect>().Stretch();
    auto& back = frame.AddComponent<Image>();
    back.SetColour({0.08f, 0.05f, 0.08f, 0.85f});
    back.RaycastTarget = false;
    SceneObject& fillObject = CreateObject("HealthFill", &frame);
    fillObject.AddComponent<UiRect>().Stretch();
    auto& fill = fillObject.AddComponent<Image>();
    fill.Type = ImageType::Filled;
    fill.Method = FillMethod::Horizontal;
    fill.SetColour({0.95f, 0.25f, 0.35f, 1});
    fill.RaycastTarget = false;
    auto& bar = canvasObject.AddComponent<HealthBar>();
    bar.SetBar(&fill);
    bar.SetColours({1, 0.8f, 0.1f, 1}, {0.6f, 0.05f, 0.05f, 1});
    bot.SetHealthBar(&fill, &bar);
}

// The bot's own object: layer, body, hit volume (off until its stage starts), animator, hit
// feedback and effects. `buildBody` adds the visible parts under `_root` and the guns.
template <class Kind, class BodyBuilder>
void BuildEnemy(SceneObject& root, const KindLook& look, BodyBuilder&& buildBody) {
    root.SetLayer(EnemyLayer);
    root.SetLocalScale(glm::vec3(WaitingScale));
    root.AddComponent<RigidBody>().IsKinematic = true;

    Kind& bot = root.AddComponent<Kind>();
    bot.SetTeam(Team(TeamIndex::EnemyTeam));
    bot.SetMaxHealth(look.MaxHealth);
    bot.SetHopDuration(look.HopDuration);

    SceneObject& visible = CreateObject("Root", &root);
    visible.SetActive(false);
    bot.SetRoot(&visible);
    bot.SetBody(&visible);
    MeshRenderer& main = buildBody(visible, bot);
    BuildHealthDisplay(visible, bot, look.Top, look.HitSize.x);

    auto& hit = root.AddComponent<BoxCollider>();
    hit.Center = {0, look.HitSize.y / 2, 0};
    hit.Size = look.HitSize;
    hit.SetEnabled(false);
    bot.AddCollider(&hit);

    auto& animator = root.AddComponent<Animator>();
    animator.SetBool("Idle", true);
    animator.SetLayerWeight(1, EnemyBot1::RecoveredLayerWeight);
    bot.SetAnimator(&animator);
    // The hops, rushes and retreats, the flinches and the fall, as the window draws them; the
    // health bar above stays steady.
    auto& pose = root.AddComponent<ProceduralPose>();
    pose.SetAnimator(&animator);
    pose.SetTarget(&visible);

    bot.SetPunchScale(PunchScale(glm::vec3(0.12f), 0.2f, 8, 1));
    auto& flash = root.AddComponent<DamageIndicator>();
    flash.SetRenderer(&main);
    flash.SetDamageColor({1, 1, 1, 1});
    flash.SetDuration(0.06f);
    bot.SetDamageIndicator(&flash);

    bot.SetHitEffect(&Burst(root, "HitVFX", EnemyFire, 6, 2, 0.1f));
    ParticleEffect& arrive = Burst(root, "ActivateVFX", look.Tint, 30, 3, 0.18f);
    arrive.Object().SetLocalPosition({0, 0.1f, 0});
    bot.SetActivateParticle(&arrive);
    ParticleEffect& die = Burst(root, "DieVFX", look.Tint * 0.7f, 50, 4.5f, 0.22f);
    die.Object().SetLocalPosition({0, look.HitSize.y / 2, 0});
    bot.SetDieParticle(&die);
}

MeshRenderer& Renderer(SceneObject& part) { return *part.GetComponent<MeshRenderer>(); }

// ---- The kinds

void BuildShade(SceneObject& root) {
    const KindLook look{Violet, 60, 2.5f, {0.9f, 2.0f, 0.9f}, 2.0f};
    BuildEnemy<Shade>(root, look, [](SceneObject& body, EnemyBot1& bot) -> MeshRenderer& {
        SceneObject& cloak =
            MeshPart(body, "Cloak", MeshKind::Capsule, Violet, {0, 0.95f, 0}, {0.8f, 0.6f, 0.8f});
        MeshPart(body, "Hood", MeshKind::Sphere, Violet * 0.7f, {0, 1.7f, 0}, glm::vec3(0.6f));
        MeshPart(body, "EyeL", MeshKind::Sphere, Cyan, {-0.12f, 1.75f, -0.26f}, glm::vec3(0.12f));
        MeshPart(body, "EyeR", MeshKind::Sphere, Cyan, {0.12f, 1.75f, -0.26f}, glm::vec3(0.12f));
        MeshPart(body, "Hem", MeshKind::Cylinder, Violet * 0.55f, {0, 0.3f, 0}, {0.9f, 0.08f, 0.9f});
        BulletGun(bot, body, "Gun", {{0.45f, 1.1f, -0.2f}, 0.3f, 0.14f, Dark}, EnemyTemplates::Bullet, 1.4f,
                  0.5f);
        return Renderer(cloak);
    });
}

void BuildSpiderBot(SceneObject& root) {
    // A walker: its shell rides high enough on its legs to meet the squad's shots.
    const KindLook look{Orange, 45, 2.0f, {1.6f, 1.6f, 1.4f}, 1.4f};
    BuildEnemy<SpiderBot>(root, look, [](SceneObject& body, EnemyBot1& bot) -> MeshRenderer& {
        SceneObject& shell =
            MeshPart(body, "Shell", MeshKind::Sphere, Orange, {0, 1.0f, 0.1f}, {1.1f, 0.6f, 1.1f});
        MeshPart(body, "Head", MeshKind::Sphere, Orange * 0.8f, {0, 1.0f, -0.5f}, glm::vec3(0.45f));
        MeshPart(body, "EyeL", MeshKind::Sphere, Colour(1, 0.1f, 0.1f, 1), {-0.1f, 1.1f, -0.7f},
                 glm::vec3(0.1f));
        MeshPart(body, "EyeR", MeshKind::Sphere, Colour(1, 0.1f, 0.1f, 1), {0.1f, 1.1f, -0.7f},
                 glm::vec3(0.1f));
        for (int i = 0; i < 3; ++i)
            for (int side = -1; side <= 1; side += 2) {
                const float z = -0.35f + 0.4f * static_cast<float>(i);
                const float yaw = static_cast<float>(side * (i - 1)) * 20.0f;
                MeshPart(body, "Thigh", MeshKind::Box, Dark, {side * 0.65f, 1.05f, z}, {0.6f, 0.07f, 0.07f},
                         {0, yaw, side * 30.0f});
                MeshPart(body, "Shin", MeshKind::Box, Dark, {side * 0.98f, 0.5f, z}, {0.07f, 1.0f, 0.07f},
                         {0, yaw, side * 12.0f});
            }
        BulletGun(bot, body, "GunL", {{-0.18f, 0.85f, -0.6f}, 0.15f, 0.08f, Dark}, EnemyTemplates::Bullet,
                  1.0f, 0.2f);
        BulletGun(bot, body, "GunR", {{0.18f, 0.85f, -0.6f}, 0.15f, 0.08f, Dark}, EnemyTemplates::Bullet,
                  1.0f, 0.7f);
        return Renderer(shell);
    });
}

void BuildSpookBot(SceneObject& root) {
    const KindLook look{Mint, 70, 3.0f, {1.0f, 2.1f, 1.0f}, 2.1f};
    BuildEnemy<SpookBot>(root, look, [](SceneObject& body, EnemyBot1& bot) -> MeshRenderer& {
        SceneObject& head = MeshPart(body, "Head", MeshKind::Sphere, Mint, {0, 1.6f, 0}, glm::vec3(1.0f));
        MeshPart(body, "Skirt", MeshKind::Capsule, Mint * 0.9f, {0, 0.9f, 0}, {0.85f, 0.45f, 0.85f});
        MeshPart(body, "EyeL", MeshKind::Sphere, Dark, {-0.18f, 1.7f, -0.43f}, {0.16f, 0.22f, 0.1f});
        MeshPart(body, "EyeR", MeshKind::Sphere, Dark, {0.18f, 1.7f, -0.43f}, {0.16f, 0.22f, 0.1f});
        MeshPart(body, "Lens", MeshKind::Sphere, Magenta, {0, 1.15f, -0.42f}, glm::vec3(0.24f));
        Beam(bot, body, {{0, 1.15f, -0.5f}, 0.05f, 0.05f, Magenta}, 20, 3.0f, 0.8f);
        return Renderer(head);
    });
}

void BuildShadowBoss(SceneObject& root) {
    const KindLook look{Charcoal, 400, 3.5f, {2.2f, 3.3f, 1.4f}, 3.3f};
    BuildEnemy<ShadowBoss>(root, look, [](SceneObject& body, EnemyBot1& bot) -> MeshRenderer& {
        SceneObject& torso =
            MeshPart(body, "Torso", MeshKind::Box, Charcoal, {0, 1.7f, 0}, {2.0f, 1.8f, 1.2f});
        MeshPart(body, "Head", MeshKind::Box, Charcoal * 1.3f, {0, 2.95f, 0}, {0.9f, 0.7f, 0.8f});
        MeshPart(body, "HornL", MeshKind::Box, Magenta, {-0.45f, 3.45f, 0}, {0.14f, 0.6f, 0.14f}, {0, 0, 25});
        MeshPart(body, "HornR", MeshKind::Box, Magenta, {0.45f, 3.45f, 0}, {0.14f, 0.6f, 0.14f}, {0, 0, -25});
        MeshPart(body, "Eyes", MeshKind::Box, Magenta, {0, 3.0f, -0.41f}, {0.6f, 0.1f, 0.05f});
        MeshPart(body, "Core", MeshKind::Sphere, Magenta, {0, 1.8f, -0.6f}, glm::vec3(0.45f));
        MeshPart(body, "ShoulderL", MeshKind::Sphere, Charcoal * 1.6f, {-1.15f, 2.4f, 0}, glm::vec3(0.7f));
        MeshPart(body, "ShoulderR", MeshKind::Sphere, Charcoal * 1.6f, {1.15f, 2.4f, 0}, glm::vec3(0.7f));
        MeshPart(body, "LegL", MeshKind::Box, Dark, {-0.5f, 0.4f, 0}, {0.5f, 0.8f, 0.6f});
        MeshPart(body, "LegR", MeshKind::Box, Dark, {0.5f, 0.4f, 0}, {0.5f, 0.8f, 0.6f});
        // The guns hang at the squad's height: on the forearms and under the core.
        MeshPart(body, "ArmL", MeshKind::Box, Charcoal * 1.4f, {-1.2f, 1.75f, 0}, {0.45f, 1.1f, 0.5f});
        MeshPart(body, "ArmR", MeshKind::Box, Charcoal * 1.4f, {1.2f, 1.75f, 0}, {0.45f, 1.1f, 0.5f});
        BulletGun(bot, body, "GunL", {{-1.2f, 1.15f, -0.3f}, 0.4f, 0.22f, Dark}, EnemyTemplates::Bullet, 0.9f,
                  0.1f);
        BulletGun(bot, body, "GunR", {{1.2f, 1.15f, -0.3f}, 0.4f, 0.22f, Dark}, EnemyTemplates::Bullet, 0.9f,
                  0.55f);
        Cannon(bot, body, {{0, 1.0f, -0.6f}, 0.35f, 0.35f, Magenta * 0.6f}, 2.5f);
        return Renderer(torso);
    });
}

void BuildBatLordBot(SceneObject& root) {
    const KindLook look{Teal, 350, 3.0f, {2.6f, 3.0f, 1.2f}, 3.1f};
    BuildEnemy<BatLordBot>(root, look, [](SceneObject& visible, EnemyBot1& enemy) -> MeshRenderer& {
        auto& bot = static_cast<BatLordBot&>(enemy);
        // The part that sways with the leader carries the wings and the guns.
        SceneObject& body = CreateObject("Body", &visible);
        bot.SetBodyTransform(&body);
        SceneObject& torso =
            MeshPart(body, "Torso", MeshKind::Capsule, Teal, {0, 1.6f, 0}, {1.2f, 0.8f, 1.0f});
        MeshPart(body, "Head", MeshKind::Sphere, Teal * 0.8f, {0, 2.65f, 0}, glm::vec3(0.8f));
        MeshPart(body, "EarL", MeshKind::Box, Maroon, {-0.3f, 3.1f, 0}, {0.15f, 0.5f, 0.1f}, {0, 0, 15});
        MeshPart(body, "EarR", MeshKind::Box, Maroon, {0.3f, 3.1f, 0}, {0.15f, 0.5f, 0.1f}, {0, 0, -15});
        MeshPart(body, "Eyes", MeshKind::Box, Colour(1, 0.9f, 0.2f, 1), {0, 2.7f, -0.38f},
                 {0.45f, 0.1f, 0.05f});
        MeshPart(body, "WingL", MeshKind::Box, Maroon, {-1.45f, 2.1f, 0.1f}, {2.0f, 0.1f, 1.1f}, {0, 0, -20});
        MeshPart(body, "WingR", MeshKind::Box, Maroon, {1.45f, 2.1f, 0.1f}, {2.0f, 0.1f, 1.1f}, {0, 0, 20});
        // The beam from the chest, the guns in the talons, all at the squad's height.
        MeshPart(body, "Gem", MeshKind::Sphere, Magenta, {0, 1.3f, -0.5f}, glm::vec3(0.3f));
        MeshPart(body, "TalonL", MeshKind::Box, Maroon, {-0.9f, 1.2f, -0.1f}, {0.25f, 0.5f, 0.25f});
        MeshPart(body, "TalonR", MeshKind::Box, Maroon, {0.9f, 1.2f, -0.1f}, {0.25f, 0.5f, 0.25f});
        Beam(bot, body, {{0, 1.3f, -0.55f}, 0.05f, 0.05f, Magenta}, 30, 2.5f, 1.0f);
        BulletGun(bot, body, "GunL", {{-0.9f, 1.0f, -0.2f}, 0.25f, 0.14f, Dark}, EnemyTemplates::Bullet, 1.1f,
                  0.3f);
        BulletGun(bot, body, "GunR", {{0.9f, 1.0f, -0.2f}, 0.25f, 0.14f, Dark}, EnemyTemplates::Bullet, 1.1f,
                  0.85f);
        return Renderer(torso);
    });
}

}  // namespace

void RegisterEnemyTemplates() {
    Resources::RegisterTemplate(HitEffect, BuildImpact);
    Resources::RegisterTemplate(EnemyTemplates::Bullet, [](SceneObject& root) {
        BuildEnemyBullet(root, {10, 9, 0.2f, EnemyFire});
    });
    Resources::RegisterTemplate(EnemyTemplates::HeavyShell, [](SceneObject& root) {
        BuildEnemyBullet(root, {25, 7, 0.32f, Magenta});
    });
    Resources::RegisterTemplate(EnemyTemplates::Shade, BuildShade);
    Resources::RegisterTemplate(EnemyTemplates::SpiderBot, BuildSpiderBot);
    Resources::RegisterTemplate(EnemyTemplates::SpookBot, BuildSpookBot);
    Resources::RegisterTemplate(EnemyTemplates::ShadowBoss, BuildShadowBoss);
    Resources::RegisterTemplate(EnemyTemplates::BatLordBot, BuildBatLordBot);
}

}  // namespace boltsquad
