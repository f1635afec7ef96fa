#include "progress/level_config.h"

#include <filesystem>
#include <limits>
#include <stdexcept>

#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "progress/main_model.h"

namespace boltsquad {

namespace {

using nlohmann::json;

std::int32_t ReadInt(const json& object, const char* field, const std::string& where, std::int32_t fallback,
                     std::int64_t min) {
    auto it = object.find(field);
    if (it == object.end()) return fallback;
    const std::string name = where + field;
    if (!it->is_number_integer())
        throw std::invalid_argument("field \"" + name + "\" must be a whole number");
    std::int64_t value =
        it->is_number_unsigned() && it->get<std::uint64_t>() > std::numeric_limits<std::int64_t>::max()
            ? std::numeric_limits<std::int64_t>::max()
            : it->get<std::int64_t>();
    if (value < min || value > std::numeric_limits<std::int32_t>::max())
        throw std::invalid_argument("field \"" + name + "\" is " + it->dump() + ", outside " +
                                    std::to_string(min) + " to " +
                                    std::to_string(std::numeric_limits<std::int32_t>::max()));
    return static_cast<std::int32_t>(value);
}

// Unknown keys are most likely misspelt fields: say so, but do not refuse the file for it.
void WarnUnknown(const json& object, std::initializer_list<const char*> known, const std::string& where) {
    for (const auto& [key, value] : object.items()) {
        bool found = false;
        for (const char* k : known) found = found || key == k;
        if (!found) Log::Warning("LevelConfig: unknown field \"" + where + key + "\" is ignored");
    }
}

}  // namespace

std::optional<LevelData> LevelConfig::GetLevelData(std::int32_t id) const {
    for (const auto& row : _levels)
        if (row.LevelNumber() == id) return row;
    return std::nullopt;
}

LevelConfig LevelConfig::FromJson(const json& root) {
    if (!root.is_object()) throw std::invalid_argument("the top level must be an object");
    WarnUnknown(root, {"_moneyCount", "_levels", "_testMoneyCount"}, "");
    LevelConfig config;
    config._moneyCount = ReadInt(root, "_moneyCount", "", 0, 0);
    config._testMoneyCount =
        ReadInt(root, "_testMoneyCount", "", 666, std::numeric_limits<std::int32_t>::min());
    if (auto levels = root.find("_levels"); levels != root.end()) {
        if (!levels->is_array()) throw std::invalid_argument("field \"_levels\" must be a list of rows");
        for (std::size_t i = 0; i < levels->size(); ++i) {
            const json& row = (*levels)[i];
            const std::string where = "_levels[" + std::to_string(i) + "].";
            if (!row.is_object())
                throw std::invalid_argument("field \"_levels[" + std::to_string(i) + "]\" must be an object");
            WarnUnknown(row, {"_lvlID", "_reward", "_rewardForDefeat"}, where);
            config._levels.emplace_back(
                ReadInt(row, "_lvlID", where, 1, std::numeric_limits<std::int32_t>::min()),
                ReadInt(row, "_reward", where, 200, 0), ReadInt(row, "_rewardForDefeat", where, 200, 0));
        }
    }
    // The result windows pay from these rows; a level without one would pay nothing.
    for (std::int32_t level = 1; level <= MaxGameLevel; ++level)
        if (!config.GetLevelData(level))
            throw std::invalid_argument("field \"_levels\" has no row with \"_lvlID\" " +
                                        std::to_string(level));
    return config;
}

LevelConfig LevelConfig::BuiltIn() {
    return LevelConfig(300, {LevelData(1, 150, 100), LevelData(2, 250, 150), LevelData(3, 400, 250)}, 666);
}

std::optional<LevelConfig> LevelConfig::Load() {
    const std::filesystem::path file = Resources::AssetFolder() / (std::string(ResourcePath) + ".json");
    std::error_code ec;
    const bool present = std::filesystem::exists(file, ec);
    auto json = Resources::LoadJson(ResourcePath);  // warns when missing or not JSON
    if (!present) return std::nullopt;
    if (!json) {
        Log::Warning("LevelConfig (" + file.string() +
                     ") is refused: not valid JSON; using the built-in balance");
        return BuiltIn();
    }
    try {
        return FromJson(*json);
    } catch (const std::exception& e) {
        Log::Warning("LevelConfig (" + file.string() + ") is refused: " + e.what() +
                     "; using the built-in balance");
        return BuiltIn();
    }
}

}  // namespace boltsquad
