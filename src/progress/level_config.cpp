/*
 * Turns the balance JSON into a LevelConfig, repairing what it can instead of failing. Load tells
 * a missing file from an unusable one, then hands the parsed JSON to FromJson, which reads the
 * numbers through ReadInt and fills gaps in the levels from BuiltIn. Problems travel as a list of
 * warning texts, which Load logs with the file's name in front. FromJson throws for a top level
 * that is not an object, and Load answers that with the built-in balance.
 */
#include "progress/level_config.h"

#include <filesystem>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "progress/main_model.h"

namespace boltsquad {

namespace {

using nlohmann::json;

// The field's value, or `fallback` when it is left out or cannot be a 32-bit whole number (said
// in `warnings`). An amount of money below 0 is 0: a balance must never take money away.
std::int32_t ReadInt(const json& object, const char* field, const std::string& where, std::int32_t fallback,
                     bool amount, std::vector<std::string>& warnings) {
    auto it = object.find(field);
    if (it == object.end()) return fallback;
    const std::string name = "field \"" + where + field + "\"";
    const bool whole = it->is_number_integer();
    // The JSON library keeps signed and unsigned integers apart, so each is compared in its own
    // type. Read as signed, 18446744073709551615 would become -1 and pass the range check. A
    // number written 150.0 is a float, so it takes the fallback.
    const bool fits =
        whole &&
        (it->is_number_unsigned() ? it->get<std::uint64_t>() <= std::numeric_limits<std::int32_t>::max()
                                  : it->get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                                        it->get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
    if (!fits) {
        warnings.push_back(name + " is " + it->dump() + ", not a 32-bit whole number; using " +
                           std::to_string(fallback));
        return fallback;
    }
    auto value = static_cast<std::int32_t>(it->get<std::int64_t>());
    if (amount && value < 0) {
        warnings.push_back(name + " is " + std::to_string(value) + ", a negative amount; using 0");
        return 0;
    }
    return value;
}

// Unknown keys are most likely misspelt fields: say so, but keep the file.
void WarnUnknown(const json& object, std::initializer_list<const char*> known, const std::string& where,
                 std::vector<std::string>& warnings) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) warnings.push_back("unknown field \"" + where + key + "\" is ignored");
    }
}

}  // namespace

std::optional<LevelData> LevelConfig::GetLevelData(std::int32_t id) const {
    for (const auto& row : _levels)
        if (row.LevelNumber() == id) return row;
    return std::nullopt;
}

LevelConfig LevelConfig::FromJson(const json& root, std::vector<std::string>* warningsOut) {
    if (!root.is_object()) throw std::invalid_argument("the top level must be an object");
    std::vector<std::string> warnings;
    WarnUnknown(root, {"_moneyCount", "_levels", "_testMoneyCount"}, "", warnings);
    LevelConfig config;
    // Left-out money is 0 here, not the 300 of BuiltIn, which replaces whole files and missing
    // rows only.
    config._moneyCount = ReadInt(root, "_moneyCount", "", 0, true, warnings);
    config._testMoneyCount = ReadInt(root, "_testMoneyCount", "", 666, false, warnings);
    if (auto levels = root.find("_levels"); levels != root.end()) {
        if (!levels->is_array()) {
            warnings.push_back("field \"_levels\" must be a list of rows; it is ignored");
        } else {
            for (std::size_t i = 0; i < levels->size(); ++i) {
                const json& row = (*levels)[i];
                // Prefixes the field names in this row's warnings: a bad reward in the second row
                // is named _levels[1]._reward.
                const std::string where = "_levels[" + std::to_string(i) + "].";
                if (!row.is_object()) {
                    warnings.push_back("field \"_levels[" + std::to_string(i) +
                                       "]\" is not an object; it is ignored");
                    continue;
                }
                WarnUnknown(row, {"_lvlID", "_reward", "_rewardForDefeat"}, where, warnings);
                // A row without _lvlID counts as level 1, so an empty object becomes level 1
                // paying 200 either way, and it hides a later row for level 1.
                config._levels.emplace_back(ReadInt(row, "_lvlID", where, 1, false, warnings),
                                            ReadInt(row, "_reward", where, 200, true, warnings),
                                            ReadInt(row, "_rewardForDefeat", where, 200, true, warnings));
            }
        }
    }
    // The result windows pay from these rows: a level without one takes the built-in row, after
    // the authored ones, so that the first row of every authored number still wins.
    const LevelConfig builtIn = BuiltIn();
    for (std::int32_t level = 1; level <= MaxGameLevel; ++level) {
        if (config.GetLevelData(level)) continue;
        // The dereference needs BuiltIn to hold a row for each level up to MaxGameLevel, so
        // raising that constant means adding a row there too. With authored rows 1 and 3, row 2
        // (250, 150) is appended and the order becomes 1, 3, 2.
        LevelData row = *builtIn.GetLevelData(level);
        warnings.push_back("no row for level " + std::to_string(level) + "; level " + std::to_string(level) +
                           " plays the built-in row (reward " + std::to_string(row.Reward()) + ")");
        config._levels.push_back(row);
    }
    // Replaces whatever the caller's list held; a throw leaves that list as it was.
    if (warningsOut) *warningsOut = std::move(warnings);
    return config;
}

LevelConfig LevelConfig::BuiltIn() {
    return LevelConfig(300, {LevelData(1, 150, 100), LevelData(2, 250, 150), LevelData(3, 400, 250)}, 666);
}

std::optional<LevelConfig> LevelConfig::Load() {
    const std::filesystem::path file = Resources::AssetFolder() / (std::string(ResourcePath) + ".json");
    std::error_code ec;
    // symlink_status looks at the link itself, so a dangling link counts as present and does not
    // return nullopt. With the error code passed in, a failed check does not throw; unless the
    // type is not_found, loading is still tried.
    if (std::filesystem::symlink_status(file, ec).type() == std::filesystem::file_type::not_found) {
        Resources::LoadJson(ResourcePath);  // the resource warning
        return std::nullopt;
    }
    const std::string where = "LevelConfig (" + file.string() + ")";
    std::string problem;
    auto json = Resources::LoadJson(ResourcePath, problem);
    if (!json) {
        Log::Warning(where + " is refused: " + problem + "; using the built-in balance");
        return BuiltIn();
    }
    // The warnings are logged only once FromJson has returned, so a refused file logs just its
    // refusal here.
    try {
        std::vector<std::string> warnings;
        LevelConfig config = FromJson(*json, &warnings);
        for (const auto& w : warnings) Log::Warning(where + ": " + w);
        return config;
    } catch (const std::exception& e) {
        Log::Warning(where + " is refused: " + e.what() + "; using the built-in balance");
        return BuiltIn();
    }
}

}  // namespace boltsquad
