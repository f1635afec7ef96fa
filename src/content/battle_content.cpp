// The battle's content. Enemy groups are data: assets/BotsGroup/EnemyBotsGroup_{level}_{stage}.json
// lists a stage's enemies, and the template family "BotsGroup/EnemyBotsGroup" builds a group
// template from the file when the wave manager loads its path:
//
//   {"enemies": [{"kind": "Shade", "position": [0, 0, 16], "health": 60, "hopDuration": 2.5,
//                 "movePoints": [[-2, 0, 15], [2, 0, 17]], "attackPoint": [0, 0, 9],
//                 "retreatPoint": [1, 0, 22]}]}
//
// Coordinates are the battlefield's (the squad stands around the origin and faces +z). Each
// enemy may also say "state" (its starting tactic: "Move", "MoveToAttack", "Attack", "Retreat"),
// "coolDown" (seconds between shots of every gun, the pause between a beam's bursts),
// "bulletDamage" (per bullet of its bullet guns) and "beamDamage" (per second of its beams). A missing or
// wrong field refuses the whole file with a warning naming the file and the field; the wave manager then
// counts the stage cleared. Every number must be one the battle can play (EnemyLimits): places on the
// battlefield, paces of at least a twentieth of a second, amounts below a million.
#include "content/battle_content.h"
#include "engine/render/mesh_part.h"

#include <cmath>
#include <filesystem>
#include <set>
#include <sstream>

#include <nlohmann/json.hpp>

#include "combat/battle_outcome.h"
#include "combat/coin.h"
#include "combat/coins_manager.h"
#include "combat/enemy_bot1.h"
#include "combat/enemy_bots_group.h"
#include "combat/enemy_bots_manager.h"
#include "combat/laser_gun.h"
#include "content/enemy_templates.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "engine/core/scene_object.h"
#include "engine/render/particle_effect.h"

namespace boltsquad {
namespace {

using nlohmann::json;

// ---- Reading a group file. Each reader answers an error text, empty when the value is good.

std::string Number(double v) {
    std::ostringstream text;
    text << v;
    return text.str();
}

std::string ReadPoint(const json& value, glm::vec3& out) {
    if (!value.is_array() || value.size() != 3) return "expected a point [x, y, z]";
    for (int a = 0; a < 3; ++a) {
        const json& v = value[static_cast<std::size_t>(a)];
        if (!v.is_number() || !std::isfinite(v.get<double>())) return "expected a point of three numbers";
        const double x = v.get<double>();
        if (x < BattlefieldMin[a] || x > BattlefieldMax[a])
            return "expected a point on the battlefield (x from " + Number(BattlefieldMin.x) + " to " +
                   Number(BattlefieldMax.x) + ", y from " + Number(BattlefieldMin.y) + " to " +
                   Number(BattlefieldMax.y) + ", z from " + Number(BattlefieldMin.z) + " to " +
                   Number(BattlefieldMax.z) + ")";
        out[a] = static_cast<float>(x);
    }
    return {};
}

// A number above 0 and within [least, most].
std::string ReadPositive(const json& value, float& out, double least, double most) {
    if (!value.is_number() || !std::isfinite(value.get<double>()) || value.get<double>() <= 0)
        return "expected a number above 0";
    const double v = value.get<double>();
    if (v < least) return "expected at least " + Number(least);
    if (v > most) return "expected at most " + Number(most);
    out = static_cast<float>(v);
    return {};
}

const std::set<std::string>& KnownFields() {
    static const std::set<std::string> fields = {"kind",       "position",     "health",       "hopDuration",
                                                 "movePoints", "attackPoint",  "retreatPoint", "state",
                                                 "coolDown",   "bulletDamage", "beamDamage"};
    return fields;
}

// One enemy; `field` names the faulty field on failure.
std::string ReadEnemy(const json& entry, EnemySpec& spec, std::string& field) {
    if (!entry.is_object()) return "expected an object";
    for (const auto& [key, value] : entry.items())
        if (!KnownFields().count(key)) {
            field = key;
            return "unknown field";
        }
    auto need = [&](const char* name) -> const json* {
        field = name;
        auto it = entry.find(name);
        return it == entry.end() ? nullptr : &*it;
    };
    const json* v = need("kind");
    if (!v) return "missing";
    if (!v->is_string() || !EnemyTemplates::PathOfKind(v->get<std::string>()))
        return std::string("expected one of ") + EnemyTemplates::KindNames;
    spec.Kind = v->get<std::string>();
    if (!(v = need("position"))) return "missing";
    if (auto e = ReadPoint(*v, spec.Position); !e.empty()) return e;
    if (!(v = need("health"))) return "missing";
    if (auto e = ReadPositive(*v, spec.Health, 0, EnemyLimits::MaxAmount); !e.empty()) return e;
    if (!(v = need("hopDuration"))) return "missing";
    if (auto e = ReadPositive(*v, spec.HopDuration, EnemyLimits::MinSeconds, EnemyLimits::MaxSeconds);
        !e.empty())
        return e;
    if (!(v = need("movePoints"))) return "missing";
    if (!v->is_array() || v->empty()) return "expected a list of at least one point";
    if (v->size() > EnemyLimits::MaxMovePoints)
        return "expected at most " + std::to_string(EnemyLimits::MaxMovePoints) + " points";
    for (std::size_t n = 0; n < v->size(); ++n) {
        glm::vec3 point;
        if (auto e = ReadPoint((*v)[n], point); !e.empty()) {
            field = "movePoints[" + std::to_string(n) + "]";
            return e;
        }
        spec.MovePoints.push_back(point);
    }
    if (!(v = need("attackPoint"))) return "missing";
    if (auto e = ReadPoint(*v, spec.AttackPoint); !e.empty()) return e;
    if (!(v = need("retreatPoint"))) return "missing";
    if (auto e = ReadPoint(*v, spec.RetreatPoint); !e.empty()) return e;
    if ((v = need("state"))) {
        auto state = v->is_string() ? ParseEnum<BaseEnemyState>(v->get<std::string>()) : std::nullopt;
        if (!state) return "expected Move, MoveToAttack, Attack or Retreat";
        spec.State = state;
    }
    struct Tuning {
        const char* Name;
        std::optional<float>* Slot;
        double Least, Most;
    };
    const Tuning tuning[] = {{"coolDown", &spec.CoolDown, EnemyLimits::MinSeconds, EnemyLimits::MaxSeconds},
                             {"bulletDamage", &spec.BulletDamage, 0, EnemyLimits::MaxAmount},
                             {"beamDamage", &spec.BeamDamage, 0, EnemyLimits::MaxAmount}};
    for (const Tuning& t : tuning)
        if ((v = need(t.Name))) {
            float value = 0;
            if (auto e = ReadPositive(*v, value, t.Least, t.Most); !e.empty()) return e;
            *t.Slot = value;
        }
    field.clear();
    return {};
}

// ---- Building the template

SceneObject& Point(SceneObject& holder, const std::string& name, glm::vec3 position) {
    SceneObject& point = CreateObject(name, &holder);
    point.SetLocalPosition(position);
    return point;
}

// Each enemy stands on a holder of its own (what its death removes), beside its points.
void AddEnemy(SceneObject& root, const EnemySpec& spec, int index) {
    SceneObject& holder = CreateObject("Holder" + std::to_string(index + 1) + "_" + spec.Kind, &root);
    SceneObject& botObject = Instantiate(*Resources::Load(EnemyTemplates::PathOfKind(spec.Kind)), &holder);
    botObject.SetLocalPosition(spec.Position);
    auto* bot = botObject.GetComponent<EnemyBot1>();
    bot->SetMaxHealth(spec.Health);
    bot->SetHopDuration(spec.HopDuration);
    for (std::size_t n = 0; n < spec.MovePoints.size(); ++n)
        bot->AddMovePoint(Point(holder, "MovePoint" + std::to_string(n + 1), spec.MovePoints[n]));
    bot->SetAttackPoint(&Point(holder, "AttackPoint", spec.AttackPoint));
    bot->SetRetreatPoint(&Point(holder, "RetreatPoint", spec.RetreatPoint));
    if (spec.State) bot->SetState(*spec.State);
    for (const auto& gun : bot->Guns()) {
        if (!gun) continue;
        if (spec.CoolDown) gun->SetCoolDownTime(*spec.CoolDown);
        if (auto* beam = dynamic_cast<LaserGun*>(gun.Get())) {
            if (spec.BeamDamage) beam->SetDamage(*spec.BeamDamage);
        } else if (spec.BulletDamage) {
            gun->SetBulletDamage(*spec.BulletDamage);
        }
    }
}

void BuildCoin(SceneObject& root) {
    const Colour gold{1.0f, 0.80f, 0.15f, 1};
    // Upright, so that its spin about the vertical axis shows.
    MeshPart(root, "Face", MeshKind::Cylinder, gold, {0, 0.35f, 0}, {0.55f, 0.05f, 0.55f}, {90, 0, 0});
    MeshPart(root, "Rim", MeshKind::Cylinder, gold * 0.8f, {0, 0.35f, 0}, {0.4f, 0.06f, 0.4f}, {90, 0, 0});
    auto& glint = CreateObject("Glint", &root).AddComponent<ParticleEffect>();
    glint.Object().SetLocalPosition({0, 0.35f, 0});
    glint.EmissionRate = 6;
    glint.StartLifetime = 0.3f;
    glint.StartSpeed = 0.4f;
    glint.StartSize = 0.08f;
    glint.StartColour = {1, 1, 0.7f, 1};
    glint.MaxParticles = 6;
    root.AddComponent<Coin>();
}

}  // namespace

std::optional<std::vector<EnemySpec>> ReadEnemyGroup(const json& file, std::string& problem) {
    if (!file.is_object()) {
        problem = "expected an object with \"enemies\"";
        return std::nullopt;
    }
    for (const auto& [key, value] : file.items())
        if (key != "enemies") {
            problem = key + ": unknown field";
            return std::nullopt;
        }
    auto enemies = file.find("enemies");
    if (enemies == file.end()) {
        problem = "enemies: missing";
        return std::nullopt;
    }
    if (!enemies->is_array() || enemies->empty()) {
        problem = "enemies: expected a list of at least one enemy";
        return std::nullopt;
    }
    if (enemies->size() > EnemyLimits::MaxEnemies) {
        problem = "enemies: expected at most " + std::to_string(EnemyLimits::MaxEnemies) + " enemies, not " +
                  std::to_string(enemies->size());
        return std::nullopt;
    }
    std::vector<EnemySpec> specs;
    for (std::size_t n = 0; n < enemies->size(); ++n) {
        EnemySpec spec;
        std::string field;
        if (std::string error = ReadEnemy((*enemies)[n], spec, field); !error.empty()) {
            problem =
                "enemies[" + std::to_string(n) + "]" + (field.empty() ? "" : "." + field) + ": " + error;
            return std::nullopt;
        }
        specs.push_back(std::move(spec));
    }
    return specs;
}

bool BuildEnemyGroup(SceneObject& root, const std::string& path) {
    const std::string file = (Resources::AssetFolder() / (path + ".json")).string();
    std::error_code ec;
    // A missing group is the resource warning alone: the wave manager counts the stage cleared.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
        Resources::LoadJson(path);
        return false;
    }
    std::string problem;
    std::optional<json> data = Resources::LoadJson(path, problem);
    if (!data) {
        Log::Warning("enemy group " + file + ": " + problem + "; the group is refused");
        return false;
    }
    auto specs = ReadEnemyGroup(*data, problem);
    if (!specs) {
        Log::Warning("enemy group " + file + ": " + problem + "; the group is refused");
        return false;
    }
    for (std::size_t n = 0; n < specs->size(); ++n) AddEnemy(root, (*specs)[n], static_cast<int>(n));
    root.AddComponent<EnemyBotsGroup>().CollectBots();
    return true;
}

void RegisterBattleTemplates() {
    RegisterEnemyTemplates();
    Resources::RegisterTemplate(CoinTemplatePath, BuildCoin);
    Resources::RegisterTemplateFamily(std::string(EnemyBotsManager::_ENEMY_BOTS_GROUPS) + "_",
                                      BuildEnemyGroup);
}

void BuildBattleObjects(SceneObject& scene) {
    SceneObject& waves = CreateObject("EnemyBotsManager", &scene);
    waves.AddComponent<EnemyBotsManager>().SetMaxStages(BattleStages);
    waves.AddComponent<BattleOutcome>();

    // Landing spots: a field of 6 x 3 ahead of the squad, between it and the enemies.
    SceneObject& coins = CreateObject("CoinsManager", &scene);
    CoinsManager& shower = coins.AddComponent<CoinsManager>();
    shower.SetCoinTemplate(Resources::Load(CoinTemplatePath));
    int spot = 0;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 6; ++column) {
            SceneObject& point = CreateObject("CoinPoint" + std::to_string(++spot), &coins);
            const float stagger = row % 2 == 0 ? 0.0f : 0.7f;
            point.SetPosition({-3.5f + 1.4f * static_cast<float>(column) + stagger - 0.35f, 0,
                               5.0f + 1.6f * static_cast<float>(row)});
            shower.AddPoint(point);
        }
}

}  // namespace boltsquad
