#include <gtest/gtest.h>

#include <string>

#include "progress/level_config.h"
#include "progress_fixture.h"

namespace boltsquad {
namespace {

using namespace boltsquad::testing;

TEST(LevelConfigRows, TheFirstRowWithTheNumberWins) {
    LevelConfig config(0, {LevelData(1, 10, 0), LevelData(2, 20, 0), LevelData(2, 30, 0)});
    ASSERT_TRUE(config.GetLevelData(2));
    EXPECT_EQ(config.GetLevelData(2)->Reward(), 20);
    EXPECT_FALSE(config.GetLevelData(4));
    EXPECT_FALSE(LevelConfig().GetLevelData(1));
}

TEST(LevelConfigRows, LeftOutFieldsTakeTheirDefaults) {
    LevelConfig config = LevelConfig::FromJson(
        nlohmann::json::parse(R"({"_levels": [{"_lvlID": 1}, {"_lvlID": 2}, {"_lvlID": 3, "_reward": 5}]})"));
    EXPECT_EQ(config.MoneyCount(), 0);
    EXPECT_EQ(config.TestMoneyCount(), 666);
    EXPECT_EQ(config.GetLevelData(1)->Reward(), 200);
    EXPECT_EQ(config.GetLevelData(1)->RewardForDefeat(), 200);
    EXPECT_EQ(config.GetLevelData(3)->Reward(), 5);
}

class LevelConfigFile : public ProgressTest {};

TEST_F(LevelConfigFile, TheShippedBalanceCoversEveryLevel) {
    auto config = LevelConfig::Load();
    ASSERT_TRUE(config);
    EXPECT_TRUE(log.Lines().empty());
    for (int level = 1; level <= MaxGameLevel; ++level) EXPECT_TRUE(config->GetLevelData(level)) << level;
    // The shipped file and the built-in stand-in agree, so a refused file plays the same game.
    EXPECT_EQ(config->MoneyCount(), LevelConfig::BuiltIn().MoneyCount());
    for (int level = 1; level <= MaxGameLevel; ++level)
        EXPECT_EQ(config->GetLevelData(level)->Reward(),
                  LevelConfig::BuiltIn().GetLevelData(level)->Reward());
}

TEST_F(LevelConfigFile, ABadFileIsRefusedNamingTheFileAndTheField) {
    const std::string rows = R"([{"_lvlID": 1}, {"_lvlID": 2}, {"_lvlID": 3}])";
    struct Case {
        std::string Text;
        std::string Field;
    };
    const Case cases[] = {
        {"{not json", "not valid JSON"},
        {"[1, 2]", "top level"},
        {R"({"_moneyCount": "lots", "_levels": )" + rows + "}", "_moneyCount"},
        {R"({"_moneyCount": -5, "_levels": )" + rows + "}", "_moneyCount"},
        {R"({"_moneyCount": 1.5, "_levels": )" + rows + "}", "_moneyCount"},
        {R"({"_moneyCount": 99999999999, "_levels": )" + rows + "}", "_moneyCount"},
        {R"({"_levels": {"_lvlID": 1}})", "_levels"},
        {R"({"_levels": [{"_lvlID": 1}, 7, {"_lvlID": 3}]})", "_levels[1]"},
        {R"({"_levels": [{"_lvlID": 1}, {"_lvlID": 2, "_reward": -1}, {"_lvlID": 3}]})",
         "_levels[1]._reward"},
        {R"({"_levels": [{"_lvlID": 1}, {"_lvlID": 3}]})", "_lvlID\" 2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        log.Clear();
        UseLevelConfig(c.Text);
        auto config = LevelConfig::Load();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->MoneyCount(), LevelConfig::BuiltIn().MoneyCount());
        ASSERT_FALSE(log.Lines().empty());
        const std::string& warning = log.Lines().back().Text;
        EXPECT_NE(warning.find("LevelConfig.json"), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.Field), std::string::npos) << warning;
    }
}

TEST_F(LevelConfigFile, AnUnknownFieldIsNamedButTheFileIsKept) {
    UseLevelConfig(
        R"({"_moneyCount": 40, "_mony": 1, "_levels": [{"_lvlID": 1}, {"_lvlID": 2}, {"_lvlID": 3}]})");
    auto config = LevelConfig::Load();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->MoneyCount(), 40);
    EXPECT_TRUE(log.Contains("\"_mony\""));
}

TEST_F(LevelConfigFile, AMissingAssetIsNone) {
    UseNoLevelConfig();
    EXPECT_FALSE(LevelConfig::Load());
    EXPECT_TRUE(log.Contains("LevelConfig"));
}

}  // namespace
}  // namespace boltsquad
