// The squad's fighters, their guns and bullets, built from primitive meshes.
//
// Balance. Each weapon fights differently and every merge at least doubles a fighter's fire:
//   machine gun (blue)  Gun1, 8 damage every 0.8 s = 10 per second; each merge adds a stream and
//                       halves the cool-down, so level n fires 2^n times as often (level 5: 320/s).
//   shotgun (green)     ShotGun, one slow heavy slug of 30 every 1.6 s = 19 per second, the best
//                       opener; its cool-down halves per level, read when its schedule starts
//                       (so a merged shotgun shows its speed from the next battle on).
//   laser (red)         bursts of 1.2 s at 25 per second with 1.5 s pauses = 11 per second on
//                       one target, never wasted on bullets; each level halves the pause and
//                       adds a fifth to the damage (level 1: 18/s, level 2: 27/s).
//   leader (gold)       the machine gun of a plain fighter and 150 health per bar segment: with
//                       a squad of n fighters it absorbs 150 n before falling.
#include "content/fighter_templates.h"
#include "engine/render/mesh_part.h"

#include <algorithm>
#include <string>

#include "combat/bullet1.h"
#include "combat/damage_indicator.h"
#include "combat/gun1.h"
#include "combat/laser_gun.h"
#include "combat/player_general_bot.h"
#include "combat/shot_gun.h"
#include "content/game_scene.h"
#include "content/squad_content.h"
#include "core/layers.h"
#include "engine/core/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigid_body.h"
#include "engine/render/animator.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_effect.h"
#include "engine/render/procedural_pose.h"
#include "engine/render/rig_constraint.h"
#include "engine/ui/ui_canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_rect.h"
#include "squad/placeable_object.h"

namespace boltsquad {
namespace {

constexpr int StarCount = 5;
// The stars: canvas units per star, its width in the world (a row of three with its gaps stays
// inside a cell, so the rows of fighters standing side by side keep apart), and where the
// canvas stands in front of the chest.
constexpr float StarUnits = 20;
constexpr float StarWidth = 0.28f;
constexpr float StarsAnchorScale = 0.1f;
// The stars stand as much higher as their lead over the chest lowers them on the building view's
// screen, so they are seen on the chest.
constexpr float StarsAhead = 0.32f;
// The leader's bar: as wide as a cell, at the front edge of the leader's tile.
constexpr float HealthBarWidth = 0.95f;
// Long enough to cross the whole battlefield (the enemies stand up to 25 units ahead); a miss
// that flew on would only cost frames.
constexpr float BulletLifeTime = 2.5f;

const Colour Blue{0.20f, 0.45f, 0.95f, 1};
const Colour Red{0.90f, 0.20f, 0.18f, 1};
const Colour Green{0.25f, 0.80f, 0.30f, 1};
const Colour Gold{0.95f, 0.75f, 0.20f, 1};
const Colour Steel{0.35f, 0.37f, 0.40f, 1};
const Colour StarYellow{1.00f, 0.85f, 0.15f, 1};

const char* ImpactEffect = "Bots/Effects/BulletImpact";
const char* ProjectileEffect = "Bots/Effects/Projectile";
// The machine gun's streams: a faint glow on each tracer is enough, and there are hundreds.
const char* TracerEffect = "Bots/Effects/Tracer";
const char* MuzzleEffect = "Bots/Effects/MuzzleFlash";

// An effect played on demand (merge, death, coins): a single burst.
ParticleEffect& BurstEffect(SceneObject& parent, const std::string& name, Colour colour, int count) {
    SceneObject& object = CreateObject(name, &parent);
    auto& effect = object.AddComponent<ParticleEffect>();
    effect.PlayOnAwake = false;
    effect.Looping = false;
    effect.Duration = 1;
    effect.EmissionRate = 0;
    effect.Bursts = {{0, count}};
    effect.StartLifetime = 0.8f;
    effect.StartSpeed = 3;
    effect.StartSize = 0.15f;
    effect.StartColour = colour;
    effect.ShapeAngle = 60;
    return effect;
}

// A short effect that plays by itself on creation.
void BuildSelfPlayingEffect(SceneObject& root, Colour colour, float rate, int burst, float lifetime) {
    auto& effect = root.AddComponent<ParticleEffect>();
    effect.Duration = lifetime;
    effect.Looping = rate > 0;
    effect.EmissionRate = rate;
    if (burst > 0) effect.Bursts = {{0, burst}};
    effect.StartLifetime = lifetime;
    effect.StartSpeed = rate > 0 ? 0.2f : 2.5f;
    effect.StartSize = 0.08f;
    effect.StartColour = colour;
    effect.MaxParticles = 64;
}

struct BulletKind {
    float Damage;
    float Speed;
    float Radius;
    boltsquad::Colour Tint;
    // A flash at the muzzle per shot; the machine gun fires too often for one per bullet to show.
    bool MuzzleFlash;
    bool LingeringTrail;
    float Stretch;  // the body's length over its width
};

void BuildBullet(SceneObject& root, const BulletKind& kind) {
    root.SetLayer(SquadBulletLayer);
    auto& sphere = root.AddComponent<SphereCollider>();
    sphere.IsTrigger = true;
    sphere.Radius = kind.Radius;
    // Stretched along the flight and glowing, so that a stream of shots reads as tracers.
    SceneObject& body = MeshPart(root, "Body", MeshKind::Sphere, kind.Tint, glm::vec3(0),
                                 glm::vec3(kind.Radius * 2, kind.Radius * 2, kind.Radius * 2 * kind.Stretch));
    body.GetComponent<MeshRenderer>()->GetMaterial()->SetFloat("_Emission", 0.8f);
    body.GetComponent<MeshRenderer>()->CastShadow = false;
    // The first effect in the tree stays with the bullet; a "Trail" after it lingers on impact.
    // The machine gun's many small bullets keep only their trail, which goes with them.
    if (kind.LingeringTrail) BuildSelfPlayingEffect(CreateObject("Glow", &root), kind.Tint, 10, 0, 0.1f);
    SceneObject& trail = CreateObject("SparkTrail", &root);
    trail.SetLocalPosition({0, 0, -0.2f});
    // The machine gun's streams of tracers need only a wisp each; the few heavy slugs get a tail.
    if (kind.LingeringTrail) BuildSelfPlayingEffect(trail, kind.Tint * 0.8f, 12, 0, 0.22f);
    else BuildSelfPlayingEffect(trail, kind.Tint * 0.8f, 6, 0, 0.15f);

    auto& bullet = root.AddComponent<Bullet1>();
    bullet.SetTeam(Team(TeamIndex::MyTeam));
    bullet.SetDamage(kind.Damage);
    bullet.SetMoveSpeed(kind.Speed);
    bullet.SetLifeTime(BulletLifeTime);
    bullet.SetRoot(&body);
    bullet.SetImpactParticle(Resources::Load(ImpactEffect));
    bullet.SetProjectileParticle(Resources::Load(kind.LingeringTrail ? ProjectileEffect : TracerEffect));
    if (kind.MuzzleFlash) bullet.SetMuzzleParticle(Resources::Load(MuzzleEffect));
}

enum class GunKind { MachineGun, ShotGun, Laser };

struct FighterKind {
    BotRang Rank;
    WeaponID Weapon;
    GunKind Gun;
    boltsquad::Colour Tint;
    float Height;  // the torso's height; the silhouette's main measure
};

// How the plain fighter of each weapon kind is built: its gun, its colour and its height.
FighterKind PlainFighter(WeaponID weapon) {
    switch (weapon) {
        case WeaponID::laser: return {BotRang::slave, weapon, GunKind::Laser, Red, 1.1f};
        case WeaponID::shotGun: return {BotRang::slave, weapon, GunKind::ShotGun, Green, 0.9f};
        case WeaponID::machinegun: break;
    }
    return {BotRang::slave, weapon, GunKind::MachineGun, Blue, 1.0f};
}

// Half the torso's width: the arm and the gun hang at its side, whatever the silhouette.
float TorsoHalfWidth(const FighterKind& kind) {
    switch (kind.Gun) {
        case GunKind::Laser: return 0.225f;
        case GunKind::ShotGun: return 0.425f;
        case GunKind::MachineGun: break;
    }
    return 0.3f;
}

// Makes a visible part also a pick volume on the placed layer, of the part's own shape and size,
// so that the pointer picks the fighter only where it is seen, at every level (the volumes grow
// with the body), and the nearest body under the pointer wins.
void PickVolume(SceneObject& part, PlayerBot& bot, MeshKind shape) {
    part.SetLayer(PlacedObjectLayer);
    Collider* collider = nullptr;
    if (shape == MeshKind::Sphere) collider = &part.AddComponent<SphereCollider>();
    // A capsule as high as the cylinder (2 units) is round like it, and only its rims are lost.
    else if (shape == MeshKind::Cylinder) collider = &part.AddComponent<CapsuleCollider>();
    else collider = &part.AddComponent<BoxCollider>();
    bot.AddPlacingCollider(*collider);
}

// Gun parts under the body: the gun object (re-attached to the combat point at battle start),
// its muzzle, the arm's rig target and recoil pose, and both gun points.
GunBase& BuildGun(SceneObject& body, PlayerBot& bot, const FighterKind& kind) {
    const float shoulder = kind.Height * 0.8f;
    // The arm touches the torso's side (on the wide shotgunner it starts inside it); the gun
    // hangs from the arm's end.
    const float side = std::min(0.35f, TorsoHalfWidth(kind) + 0.05f);
    SceneObject& nonCombat = CreateObject("NonCombatGunPoint", &body);
    nonCombat.SetLocalPosition({side + 0.1f, shoulder * 0.7f, 0.1f});
    nonCombat.SetLocalEulerAngles({30, 0, 0});
    SceneObject& combat = CreateObject("CombatGunPoint", &body);
    combat.SetLocalPosition({side, shoulder, 0.35f});

    SceneObject& gunObject = CreateObject("Gun", &nonCombat);
    const bool laser = kind.Gun == GunKind::Laser;
    const bool shotgun = kind.Gun == GunKind::ShotGun;
    const float barrel = shotgun ? 0.35f : laser ? 0.25f : 0.5f;
    MeshPart(gunObject, "Barrel", MeshKind::Cylinder, Steel, {0, 0, barrel},
             {shotgun ? 0.22f : 0.12f, barrel, shotgun ? 0.22f : 0.12f}, {90, 0, 0});
    if (laser) MeshPart(gunObject, "Lens", MeshKind::Sphere, Red, {0, 0, 0.55f}, glm::vec3(0.2f));
    SceneObject& muzzle = CreateObject("Muzzle", &gunObject);
    muzzle.SetLocalPosition({0, 0, barrel * 2 + 0.05f});

    SceneObject& rigTarget = CreateObject("RigTarget", &body);
    rigTarget.SetLocalPosition({side, shoulder, 0.35f});
    SceneObject& recoil = CreateObject("RecoilPoint", &body);
    recoil.SetLocalPosition({side, shoulder + 0.05f, shotgun ? 0.15f : 0.25f});
    SceneObject& arm =
        MeshPart(body, "Arm", MeshKind::Box, kind.Tint * 0.8f, {side, shoulder, 0.2f}, {0.12f, 0.12f, 0.4f});
    auto& rig = body.AddComponent<MultiPositionConstraint>();
    rig.ConstrainedObject = &arm;
    rig.Sources = {ConstraintSource{&rigTarget, 1}};
    rig.ApplyEachFrame = true;
    rig.SetWeight(0);
    bot.AddRigConstraint(rig);
    bot.SetGunTransform(&gunObject);
    bot.SetGunPoints(&nonCombat, &combat);

    GunBase* gun = nullptr;
    switch (kind.Gun) {
        case GunKind::MachineGun: {
            auto& g = gunObject.AddComponent<Gun1>();
            g.SetCoolDownTime(0.8f);
            g.SetStartFireDelay(0.1f);
            g.SetBulletTemplate(Resources::Load(FighterTemplates::MachineGunBullet));
            g.SetRecoil(&rigTarget, &recoil);
            gun = &g;
            break;
        }
        case GunKind::ShotGun: {
            auto& g = gunObject.AddComponent<ShotGun>();
            g.SetCoolDownTime(1.6f);
            g.SetBulletTemplate(Resources::Load(FighterTemplates::ShotGunBullet));
            g.SetRecoil(&rigTarget, &recoil);
            gun = &g;
            break;
        }
        case GunKind::Laser: {
            auto& g = gunObject.AddComponent<LaserGun>();
            g.SetCoolDownTime(1.5f);
            g.SetFireTime(1.2f);
            g.SetRange(100);
            g.SetDamage(25);
            g.SetTeam(Team(TeamIndex::MyTeam));
            SceneObject& beamObject = CreateObject("Beam", &gunObject);
            auto& beam = beamObject.AddComponent<LineRenderer>();
            beam.SetPositionCount(2);
            beam.SetWidth(0.12f, 0.06f);
            beam.SetStartColour({1, 0.5f, 0.4f, 1});
            beam.SetEndColour({1, 0.1f, 0.1f, 0.6f});
            beam.AddMaterial(Material("Beam", Red));
            beam.Visible = false;
            g.SetBeam(&beam);
            g.SetStartEffect(&BurstEffect(gunObject, "LaserStartVFX", Red, 6));
            gun = &g;
            break;
        }
    }
    gun->SetBulletStartPoint(&muzzle);
    bot.SetGun(gun);
    return *gun;
}

// Five stars on a world-space canvas in front of the fighter's chest, facing the camera: the
// first three in a row, the fourth and fifth in a row above them, each row centred. Star i shows
// from level i + 1; a level-0 fighter shows none. On the chest, the stars never cover the
// fighter behind, and a star is 0.31 units wide (24 pixels or more on a 540 × 960 screen).
// The weapon's sign just under the stars' lower row, on a dark disc, readable where colours
// are not: three dots in a row for the machine gun's burst, a ring for the shotgun's spread, a
// long bar for the laser's beam. It shows at every level, the stars beside it from level 1.
void BuildWeaponSign(SceneObject& canvas, WeaponID weapon) {
    constexpr float Size = StarUnits;
    SceneObject& sign = CreateObject("WeaponSign", &canvas);
    sign.AddComponent<UiRect>().Place({0.5f, 0}, {0, -Size * 0.5f - 1}, {Size, Size});
    auto& backing = sign.AddComponent<Image>("Disc");
    backing.SetColour({0.06f, 0.07f, 0.12f, 0.85f});
    backing.RaycastTarget = false;
    auto mark = [&sign](const char* name, const char* shape, glm::vec2 at, glm::vec2 size) {
        SceneObject& part = CreateObject(name, &sign);
        part.AddComponent<UiRect>().Place({0.5f, 0.5f}, at, size);
        auto& image = part.AddComponent<Image>(shape);
        image.SetColour({1, 1, 1, 1});
        image.RaycastTarget = false;
    };
    switch (weapon) {
        case WeaponID::machinegun:
            for (int i = -1; i <= 1; ++i)
                mark("SignDot", "Dot", {i * Size * 0.28f, 0}, {Size * 0.2f, Size * 0.2f});
            break;
        case WeaponID::shotGun: mark("SignRing", "Ring", {0, 0}, {Size * 0.62f, Size * 0.62f}); break;
        case WeaponID::laser: mark("SignBeam", "Bar", {0, 0}, {Size * 0.74f, Size * 0.16f}); break;
    }
}

void BuildStars(SceneObject& root, PlayerBot& bot, float height, WeaponID weapon) {
    // Each level raises the canvas a fixed step in its parent's space; the small anchor keeps
    // that step small, so the stars stay on the growing chest.
    SceneObject& anchor = CreateObject("BotCanvasAnchor", &root);
    anchor.SetLocalPosition({0, height * 0.5f + StarsAhead * BuildingViewSlope, -StarsAhead});
    anchor.SetLocalScale(glm::vec3(StarsAnchorScale));
    SceneObject& canvasObject = CreateObject("BotCanvas", &anchor);
    // The first row's middle at the anchor, the second row above it.
    canvasObject.SetLocalPosition({0, StarWidth / 2 / StarsAnchorScale, 0});
    auto& canvas = canvasObject.AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    canvas.WorldSize = {3 * StarUnits + 4, 2 * StarUnits + 2};
    canvas.WorldScale = StarWidth / (StarUnits * StarsAnchorScale);
    canvasObject.AddComponent<UiRect>();
    SceneObject* rows[2] = {nullptr, nullptr};
    for (int r = 0; r < 2; ++r) {
        SceneObject& rowObject = CreateObject(r == 0 ? "StarsLow" : "StarsHigh", &canvasObject);
        UiRect& rect = rowObject.AddComponent<UiRect>();
        rect.SetAnchors({0, r * 0.5f}, {1, r * 0.5f + 0.5f});
        rect.SetSizeDelta({0, 0});
        auto& row = rowObject.AddComponent<HorizontalLayoutGroup>();
        row.ChildAlignment = UiAlignment::MiddleCenter;
        row.ChildForceExpandWidth = false;
        row.Spacing = 1;
        rows[r] = &rowObject;
    }
    for (int i = 0; i < StarCount; ++i) {
        SceneObject& star = CreateObject("Star" + std::to_string(i + 1), rows[i < 3 ? 0 : 1]);
        star.AddComponent<UiRect>().SetSize({StarUnits, StarUnits});
        auto& image = star.AddComponent<Image>("Star");
        image.SetColour(StarYellow);
        image.RaycastTarget = false;
        star.SetActive(false);
        bot.AddStar(star);
    }
    BuildWeaponSign(canvasObject, weapon);
    bot.SetBotCanvas(&canvasObject);
}

// The leader's bar: segments of one template under a container whose layout shares the width.
// It stands at the front edge of the leader's tile, facing the camera, so it never covers the
// fighter behind; a full squad of 15 still leaves each segment about 4 pixels wide.
void BuildHealthBar(SceneObject& root, PlayerGeneralBot& leader, float /*height*/) {
    SceneObject& canvasObject = CreateObject("HealthCanvas", &root);
    canvasObject.SetLocalPosition({0, 0.1f, -0.5f});
    auto& canvas = canvasObject.AddComponent<Canvas>(CanvasRenderMode::WorldSpace);
    canvas.WorldSize = {200, 30};
    canvas.WorldScale = HealthBarWidth / canvas.WorldSize.x;
    canvasObject.AddComponent<UiRect>();
    // A dark plate behind the segments keeps the bar readable over the moving ground and shots.
    SceneObject& plate = CreateObject("HealthPlate", &canvasObject);
    plate.AddComponent<UiRect>().Stretch();
    auto& backing = plate.AddComponent<Image>("Panel");
    backing.SetColour({0.06f, 0.07f, 0.12f, 0.8f});
    backing.RaycastTarget = false;
    SceneObject& container = CreateObject("HealthBars", &canvasObject);
    container.AddComponent<UiRect>().Stretch();
    auto& row = container.AddComponent<HorizontalLayoutGroup>();
    row.Padding = {3, 3, 3, 3};
    row.Spacing = 2;
    row.ChildControlWidth = true;
    row.ChildControlHeight = true;
    row.ChildForceExpandWidth = true;
    leader.SetHealthBar(Resources::Load(FighterTemplates::HealthBarSegment), &container);
}

void BuildFighter(SceneObject& root, const FighterKind& kind) {
    const bool leader = kind.Rank == BotRang::master;
    root.SetLayer(PlacedObjectLayer);
    auto& body3d = root.AddComponent<RigidBody>();
    body3d.IsKinematic = true;

    // Silhouettes: the machine gunner is a box, the laser a tall cylinder with a dome, the
    // shotgunner a squat wide block on a sphere, the leader a big box with shoulder pads and a crest.
    SceneObject& body = CreateObject("Body", &root);
    const float h = kind.Height;
    PlayerBot& bot = leader ? root.AddComponent<PlayerGeneralBot>() : root.AddComponent<PlayerBot>();
    // A part that the pointer picks the fighter by.
    auto solid = [&](const char* name, MeshKind mesh, Colour colour, glm::vec3 at, glm::vec3 size) {
        PickVolume(MeshPart(body, name, mesh, colour, at, size), bot, mesh);
    };
    switch (kind.Gun) {
        case GunKind::MachineGun:
            solid("Torso", MeshKind::Box, kind.Tint, {0, h * 0.6f, 0}, {0.6f, h * 0.6f, 0.45f});
            solid("Head", MeshKind::Box, kind.Tint * 0.85f, {0, h * 1.05f, 0}, {0.35f, 0.3f, 0.35f});
            break;
        case GunKind::Laser:
            solid("Torso", MeshKind::Cylinder, kind.Tint, {0, h * 0.6f, 0}, {0.45f, h * 0.35f, 0.45f});
            // The dome is as wide as the cylinder and sits on its top face, which it covers whole.
            solid("Head", MeshKind::Sphere, kind.Tint * 0.85f, {0, h * 0.95f, 0}, glm::vec3(0.46f));
            break;
        case GunKind::ShotGun:
            solid("Torso", MeshKind::Box, kind.Tint, {0, h * 0.55f, 0}, {0.85f, h * 0.45f, 0.6f});
            solid("Head", MeshKind::Sphere, kind.Tint * 0.85f, {0, h * 0.9f, 0}, glm::vec3(0.35f));
            break;
    }
    MeshPart(body, "LegL", MeshKind::Cylinder, Steel, {-0.15f, h * 0.15f, 0}, {0.14f, h * 0.15f, 0.14f});
    MeshPart(body, "LegR", MeshKind::Cylinder, Steel, {0.15f, h * 0.15f, 0}, {0.14f, h * 0.15f, 0.14f});
    // The base picks as one block, the legs and the shadow at the feet: a press at a fighter's
    // feet takes it, yet the block is too low to hide the cells behind it from the pointer.
    SceneObject& base = CreateObject("Base", &body);
    base.SetLocalPosition({0, h * 0.15f, 0});
    base.SetLocalScale({0.6f, h * 0.3f, 0.6f});
    PickVolume(base, bot, MeshKind::Box);
    if (leader) {
        // The pads stand out past the torso towards the cells beside the leader and pick
        // nothing: a press beside the leader's shoulders reaches the cell or fighter there.
        MeshPart(body, "PadL", MeshKind::Sphere, kind.Tint, {-0.42f, h * 0.85f, 0}, glm::vec3(0.3f));
        MeshPart(body, "PadR", MeshKind::Sphere, kind.Tint, {0.42f, h * 0.85f, 0}, glm::vec3(0.3f));
        MeshPart(body, "Crest", MeshKind::Box, Red, {0, h * 1.3f, 0}, {0.08f, 0.2f, 0.3f});
    }

    bot.SetRank(kind.Rank);
    bot.SetWeapon(kind.Weapon);
    bot.SetTeam(Team(TeamIndex::MyTeam));
    bot.SetMaxHealth(leader ? 150.0f : 100.0f);
    bot.SetBody(&body);
    bot.SetTemplateLevel(0);
    auto& animator = root.AddComponent<Animator>();
    animator.SetBool("Idle", true);
    bot.SetAnimator(&animator);
    // The body breathes while idle and runs in the battle; the bars and stars above stay steady.
    auto& pose = root.AddComponent<ProceduralPose>();
    pose.SetAnimator(&animator);
    pose.SetTarget(&body);
    BuildGun(body, bot, kind);
    BuildStars(root, bot, h, kind.Weapon);

    // The leader's hit volume in the battle (the pick volumes above are off from then on).
    auto& capsule = root.AddComponent<CapsuleCollider>();
    capsule.Center = {0, h * 0.6f, 0};
    capsule.Height = h * 1.3f;
    capsule.Radius = 0.4f;
    capsule.SetEnabled(false);
    bot.SetCapsuleCollider(&capsule);

    bot.SetMergeEffect(&BurstEffect(root, "MergeVFX", StarYellow, 40));
    bot.SetDieParticle(&BurstEffect(root, "DieVFX", Steel, 60));

    auto& placeable = root.AddComponent<PlaceableObject>();
    placeable.SetPlayerBot(&bot);
    for (const auto& volume : bot.PlacingColliders())
        if (volume) placeable.AddCollision(*volume);
    for (auto* renderer : body.GetComponentsInChildren<MeshRenderer>(true))
        placeable.AddMeshRenderer(*renderer);
    placeable.Init(Material("OnDrag", {0.6f, 0.9f, 1.0f, 0.8f}),
                   Material("OnForbiddenZone", {1, 0.2f, 0.2f, 0.8f}), glm::vec3(0));
    bot.SetPlaceable(&placeable);

    if (auto* general = dynamic_cast<PlayerGeneralBot*>(&bot)) {
        general->SetPunchScale(PunchScale(glm::vec3(0.15f), 0.25f, 10, 1));
        auto& flash = root.AddComponent<DamageIndicator>();
        flash.SetRenderer(body.Find("Torso")->GetComponent<MeshRenderer>());
        flash.SetDamageColor({1, 0.15f, 0.1f, 1});
        flash.SetDuration(0.08f);
        general->SetDamageIndicator(&flash);
        general->SetCoinsEffect(&BurstEffect(root, "CoinsVFX", StarYellow, 25));
        BuildHealthBar(root, *general, h);
    }
}

void BuildHealthBarSegment(SceneObject& root) {
    root.AddComponent<UiRect>().SetSize({40, 16});
    auto& image = root.AddComponent<Image>();
    image.Type = ImageType::Filled;
    image.Method = FillMethod::Horizontal;
    image.SetColour({0.25f, 0.85f, 0.3f, 1});
    image.RaycastTarget = false;
}

}  // namespace

void RegisterFighterTemplates() {
    Resources::RegisterTemplate(
        ImpactEffect, [](SceneObject& root) { BuildSelfPlayingEffect(root, StarYellow, 0, 8, 0.4f); });
    Resources::RegisterTemplate(
        ProjectileEffect, [](SceneObject& root) { BuildSelfPlayingEffect(root, Colour(1), 10, 0, 0.2f); });
    Resources::RegisterTemplate(TracerEffect, [](SceneObject& root) {
        BuildSelfPlayingEffect(root, Colour(0.8f, 0.9f, 1, 1), 4, 0, 0.12f);
    });
    Resources::RegisterTemplate(MuzzleEffect, [](SceneObject& root) {
        BuildSelfPlayingEffect(root, Colour(1, 0.9f, 0.5f, 1), 0, 6, 0.15f);
    });
    Resources::RegisterTemplate(FighterTemplates::MachineGunBullet, [](SceneObject& root) {
        BuildBullet(root, {8, 18, 0.12f, {0.6f, 0.8f, 1, 1}, false, false, 1.2f});
    });
    Resources::RegisterTemplate(FighterTemplates::ShotGunBullet, [](SceneObject& root) {
        BuildBullet(root, {30, 12, 0.25f, {0.6f, 1, 0.5f, 1}, true, true, 1.6f});
    });
    Resources::RegisterTemplate(FighterTemplates::HealthBarSegment, BuildHealthBarSegment);

    Resources::RegisterTemplate(FighterTemplates::Leader, [](SceneObject& root) {
        BuildFighter(root, {BotRang::master, WeaponID::machinegun, GunKind::MachineGun, Gold, 1.3f});
    });
    // The plain fighter of every weapon kind, under the path its row names.
    for (const WeaponKindRow& row : WeaponKinds) {
        const FighterKind kind = PlainFighter(row.WeaponID);
        Resources::RegisterTemplate(row.FighterTemplate,
                                    [kind](SceneObject& root) { BuildFighter(root, kind); });
    }
}

}  // namespace boltsquad
