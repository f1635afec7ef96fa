#pragma once
// The level balance: the money a fresh game starts with and, per level number, the reward that
// the result windows pay. Authored in assets/LevelConfig.json:
//
//   {"_moneyCount": 300, "_testMoneyCount": 666,
//    "_levels": [{"_lvlID": 1, "_reward": 150, "_rewardForDefeat": 100}, ...]}
//
// A field left out takes its default. A file that is there but wrong (not JSON, a field of the
// wrong type or out of range, no row for a level the game has) is refused with a warning that
// names the file and the field, and the built-in balance stands in for it, so play goes on.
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
    // asset; the built-in balance, with a warning naming the file and the field, when it is bad.
    static std::optional<LevelConfig> Load();
    // Reads the asset's JSON; throws std::invalid_argument naming the field that is wrong.
    static LevelConfig FromJson(const nlohmann::json& json);
    // The balance the game ships with; it stands in for a refused file.
    static LevelConfig BuiltIn();

private:
    std::int32_t _moneyCount = 0;
    std::vector<LevelData> _levels;
    std::int32_t _testMoneyCount = 666;
};

}  // namespace boltsquad
