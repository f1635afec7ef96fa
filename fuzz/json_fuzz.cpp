// Feeds arbitrary bytes to the readers of the game's JSON files: the preference store's file and
// the assets (the level balance, an enemy group). Any input must end in a value or a refusal with
// a reason, never a crash, a hang or an exception out of the reader; what is taken must be what
// the game can play, and the preferences must come back unchanged from what the store writes.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "content/battle_content.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "engine/core/resources.h"
#include "engine/core/text_escape.h"
#include "progress/level_config.h"

namespace {
using boltsquad::EnemyLimits;

bool OnTheBattlefield(glm::vec3 p) {
    for (int a = 0; a < 3; ++a)
        if (!(p[a] >= boltsquad::BattlefieldMin[a] && p[a] <= boltsquad::BattlefieldMax[a])) return false;
    return true;
}

bool Within(float v, double least, double most) { return v > 0 && v >= least && v <= most; }

void CheckPreferences(std::string_view text) {
    std::string problem;
    auto values = boltsquad::Prefs::ParseFile(text, problem);
    if (!values) {
        if (problem.empty()) __builtin_trap();
        return;
    }
    // What the store writes of what it read, it reads back as it was.
    std::string problemAgain;
    auto again = boltsquad::Prefs::ParseFile(boltsquad::DumpJson(*values, 2), problemAgain);
    if (!again || *again != *values) __builtin_trap();
}

void CheckAsset(std::string_view text) {
    if (text.size() > boltsquad::Resources::MaxAssetBytes) return;
    nlohmann::json json;
    try {
        json = boltsquad::ParseJsonText(text, boltsquad::Resources::MaxAssetNesting);
    } catch (const std::exception&) {
        return;
    }
    try {
        std::vector<std::string> warnings;
        const auto config = boltsquad::LevelConfig::FromJson(json, &warnings);
        if (config.MoneyCount() < 0) __builtin_trap();
        for (const auto& row : config.Levels())
            if (row.Reward() < 0 || row.RewardForDefeat() < 0) __builtin_trap();
    } catch (const std::invalid_argument&) {
    }
    std::string problem;
    if (auto specs = boltsquad::ReadEnemyGroup(json, problem)) {
        if (specs->empty() || specs->size() > EnemyLimits::MaxEnemies) __builtin_trap();
        for (const auto& spec : *specs) {
            if (!OnTheBattlefield(spec.Position) || !OnTheBattlefield(spec.AttackPoint) ||
                !OnTheBattlefield(spec.RetreatPoint) || spec.MovePoints.empty() ||
                spec.MovePoints.size() > EnemyLimits::MaxMovePoints)
                __builtin_trap();
            for (glm::vec3 p : spec.MovePoints)
                if (!OnTheBattlefield(p)) __builtin_trap();
            if (!Within(spec.Health, 0, EnemyLimits::MaxAmount) ||
                !Within(spec.HopDuration, EnemyLimits::MinSeconds, EnemyLimits::MaxSeconds))
                __builtin_trap();
            if (spec.CoolDown && !Within(*spec.CoolDown, EnemyLimits::MinSeconds, EnemyLimits::MaxSeconds))
                __builtin_trap();
        }
    } else if (problem.empty()) {
        __builtin_trap();
    }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        boltsquad::Log::SetEcho(false);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CheckPreferences(text);
    CheckAsset(text);
    // Whatever a file holds, its text reaches the log as one line of valid UTF-8.
    if (!boltsquad::IsPlainText(boltsquad::EscapeText(text))) __builtin_trap();
    boltsquad::Log::ClearHistory();
    return 0;
}
