#pragma once
// The level balance: the money a fresh game starts with and, per level number, the reward that
// the result windows pay. Authored in assets/LevelConfig.json:
//
//   {"_moneyCount": 300, "_testMoneyCount": 666,
//    "_levels": [{"_lvlID": 1, "_reward": 150, "_rewardForDefeat": 100}, ...]}
//
// A field left out takes its default. Every authored value is kept, but: a field that cannot be a
// 32-bit whole number is taken as left out, a negative amount is 0, and a level without a row
// plays the built-in row for that level only, each with a warning that names the file and the
// field or the level. Only a file that is not a JSON object is refused whole, with the built-in
// balance standing in for it, so play goes on.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace boltsquad {

class LevelData {
public:
    LevelData() = default;
    LevelData(std::int32_t levelNumber, std::int32_t reward, std::int32_t rewardForDefeat)
        : _lvlID(levelNumber), _reward(reward), _rewardForDefeat(rewardForDefeat) {}

    std::int32_t LevelNumber() const { return _lvlID; }
    std::int32_t Reward() const { return _reward; }
    std::int32_t RewardForDefeat() const { return _rewardForDefeat; }

private:
    std::int32_t _lvlID = 1;
    std::int32_t _reward = 200;
    std::int32_t _rewardForDefeat = 200;
};

class LevelConfig {
public:
    static constexpr const char* ResourcePath = "LevelConfig";

    LevelConfig() = default;
    LevelConfig(std::int32_t moneyCount, std::vector<LevelData> levels, std::int32_t testMoneyCount = 666)
        : _moneyCount(moneyCount), _levels(std::move(levels)), _testMoneyCount(testMoneyCount) {}

    std::int32_t MoneyCount() const { return _moneyCount; }
    const std::vector<LevelData>& Levels() const { return _levels; }
    std::int32_t TestMoneyCount() const { return _testMoneyCount; }

    // The first row in list order whose number is `id`, or none.
    std::optional<LevelData> GetLevelData(std::int32_t id) const;

    // The balance asset at "LevelConfig". None, with the resource warning, when there is no such
    // asset; the built-in balance when it is not a JSON object; otherwise what it holds, with a
    // warning naming the file for each value it could not take.
    static std::optional<LevelConfig> Load();
    // Reads the asset's JSON, saying in `warnings` what it could not take as written; throws
    // std::invalid_argument when the top level is not an object.
    static LevelConfig FromJson(const nlohmann::json& json, std::vector<std::string>* warnings = nullptr);
    // The balance the game ships with; it stands in for a refused file and for missing rows.
    static LevelConfig BuiltIn();

private:
    std::int32_t _moneyCount = 0;
    std::vector<LevelData> _levels;
    std::int32_t _testMoneyCount = 666;
};

}  // namespace boltsquad
