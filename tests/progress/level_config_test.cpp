/*
 * Checks how the game's balance, a start money and a reward row per level, is read from JSON and
 * what stands in for the parts that cannot be used. The first tests build a config in memory,
 * while those on the fixture put text or an odd file in place of assets/LevelConfig.json, call
 * Load and compare the result with BuiltIn and the captured log. Three outcomes are kept apart: a
 * missing asset gives no config, an unreadable file is replaced whole by the built-in balance, and
 * a bad field or missing row costs only that piece.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <functional>
#include <string>

#include "progress/level_config.h"
#include "progress_fixture.h"

namespace boltsquad {
namespace {

using namespace boltsquad::testing;

// Level 2 has two rows, with rewards 20 and 30, and the lookup gives 20. A number without a row
// gives an empty result, so a caller has to test it before using it; the fallback to built-in rows
// happens in Load, not in the lookup.
TEST(LevelConfigRows, TheFirstRowWithTheNumberWins) {
    LevelConfig config(0, {LevelData(1, 10, 0), LevelData(2, 20, 0), LevelData(2, 30, 0)});
    ASSERT_TRUE(config.GetLevelData(2));
    EXPECT_EQ(config.GetLevelData(2)->Reward(), 20);
    EXPECT_FALSE(config.GetLevelData(4));
    EXPECT_FALSE(LevelConfig().GetLevelData(1));
}

// A row that exists but leaves out its reward takes the field's default of 200, which is not the
// same as a missing row: Load fills that from the built-in balance.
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
    // Load logs a level it has to fill in, so an empty log shows that the rows found below come
    // from the file itself. Without this check an incomplete file would pass too.
    EXPECT_TRUE(log.Lines().empty());
    for (int level = 1; level <= MaxGameLevel; ++level) EXPECT_TRUE(config->GetLevelData(level)) << level;
    // The shipped file and the built-in stand-in agree, so a refused file plays the same game.
    EXPECT_EQ(config->MoneyCount(), LevelConfig::BuiltIn().MoneyCount());
    for (int level = 1; level <= MaxGameLevel; ++level)
        EXPECT_EQ(config->GetLevelData(level)->Reward(),
                  LevelConfig::BuiltIn().GetLevelData(level)->Reward());
}

// A balance that cannot be read as a file (a pipe that would block the game for good, a link, a
// folder) or as JSON (nested a million deep, not UTF-8) is refused with the reason, and the
// built-in balance plays.
TEST_F(LevelConfigFile, ABalanceThatCannotBeReadIsRefusedWithItsReason) {
    // Plant puts the unreadable thing at the path of the balance, and Says is the part of the log
    // line that gives the reason.
    struct Case {
        const char* What;
        std::function<void(const fs::path&)> Plant;
        const char* Says;
    };
    // The nested case writes 200000 opening brackets and expects that very depth in the message.
    // The byte \xff cannot occur in UTF-8, so the last text is refused although its brackets and
    // quotes match.
    const Case cases[] = {
        {"a pipe", [](const fs::path& f) { ASSERT_EQ(::mkfifo(f.c_str(), 0644), 0); },
         "it is a pipe, not a file"},
        {"a link", [](const fs::path& f) { fs::create_symlink("/etc/hostname", f); },
         "it is a link, not a file"},
        {"a folder", [](const fs::path& f) { fs::create_directory(f); }, "it is a folder, not a file"},
        {"nested deep", [](const fs::path& f) { std::ofstream(f) << std::string(200000, '['); },
         "nested 200000 deep"},
        {"not UTF-8", [](const fs::path& f) { std::ofstream(f) << "{\"_moneyCount\": \"\xff\"}"; },
         "not valid JSON"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        UseLevelConfig("{}");
        const fs::path file = _folder / "assets" / "LevelConfig.json";
        // The ordinary file has to go first, because mkfifo and create_symlink fail on a path that
        // is already taken.
        fs::remove(file);
        c.Plant(file);
        log.Clear();
        auto config = LevelConfig::Load();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->MoneyCount(), LevelConfig::BuiltIn().MoneyCount());
        // One line carries both the reason and the fallback. The log was cleared after planting,
        // so the line can only come from Load.
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_NE(log.Lines()[0].Text.find(c.Says), std::string::npos) << log.Lines()[0].Text;
        EXPECT_NE(log.Lines()[0].Text.find("using the built-in balance"), std::string::npos);
        // remove_all takes an empty folder as well as a file or pipe, and deletes a link itself,
        // not its target. The path is then free for the next round.
        fs::remove_all(file);
    }
}

// Text that does not parse and a valid list both fail at the top level, where no single field can
// be saved, so the built-in money applies even though a list is proper JSON.
TEST_F(LevelConfigFile, OnlyAFileThatIsNotAnObjectIsRefusedWhole) {
    for (const char* text : {"{not json", "[1, 2]"}) {
        SCOPED_TRACE(text);
        log.Clear();
        UseLevelConfig(text);
        auto config = LevelConfig::Load();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->MoneyCount(), LevelConfig::BuiltIn().MoneyCount());
        ASSERT_FALSE(log.Lines().empty());
        EXPECT_NE(log.Lines().back().Text.find("LevelConfig.json"), std::string::npos);
        EXPECT_NE(log.Lines().back().Text.find("using the built-in balance"), std::string::npos);
    }
}

// The rows 1, 2, 2 and a start money of 500: the money and every authored row are played, and
// level 3 alone takes the built-in row.
TEST_F(LevelConfigFile, ALevelWithoutARowFallsBackForThatLevelOnly) {
    UseLevelConfig(R"({"_moneyCount": 500, "_levels": [{"_lvlID": 1, "_reward": 11},
        {"_lvlID": 2, "_reward": 22}, {"_lvlID": 2, "_reward": 33}]})");
    auto config = LevelConfig::Load();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->MoneyCount(), 500);
    EXPECT_EQ(config->GetLevelData(1)->Reward(), 11);
    EXPECT_EQ(config->GetLevelData(2)->Reward(), 22);
    EXPECT_EQ(config->GetLevelData(3)->Reward(), LevelConfig::BuiltIn().GetLevelData(3)->Reward());
    // The single line is about level 3, so the repeated row for level 2 is passed over without a
    // warning.
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& warning = log.Lines().back().Text;
    EXPECT_NE(warning.find("LevelConfig.json"), std::string::npos) << warning;
    EXPECT_NE(warning.find("no row for level 3"), std::string::npos) << warning;

    log.Clear();
    // An empty object is a readable file with nothing authored. It is therefore not refused whole:
    // the money takes its field default, and each level falls back and is logged by itself.
    UseLevelConfig("{}");
    config = LevelConfig::Load();
    ASSERT_TRUE(config);
    EXPECT_EQ(config->MoneyCount(), 0);  // left out: its default
    for (int level = 1; level <= MaxGameLevel; ++level) {
        EXPECT_EQ(config->GetLevelData(level)->Reward(),
                  LevelConfig::BuiltIn().GetLevelData(level)->Reward());
        EXPECT_TRUE(log.Contains("no row for level " + std::to_string(level)));
    }
}

TEST_F(LevelConfigFile, EveryAuthoredValueIsKeptAndTheRestNamed) {
    const std::string rows = R"([{"_lvlID": 1}, {"_lvlID": 2}, {"_lvlID": 3}])";
    struct Case {
        std::string Text;
        std::int32_t Money;
        // Tells the two fallbacks apart: 200 is the default of a row without a reward, 250 is the
        // built-in row for level 2.
        std::int32_t RewardOfTwo;
        std::string Says;
    };
    // A value of the wrong type takes its default, so 1.5 is not rounded, and 99999999999 is
    // refused because it exceeds 2147483647. A negative reward becomes 0, not the default 200. An
    // index in a message is the position in the list counted from 0: the 7 at _levels[1] is
    // skipped, and the row after it still gives level 2 its reward of 9.
    const Case cases[] = {
        {R"({"_moneyCount": "lots", "_levels": )" + rows + "}", 0, 200, "\"_moneyCount\" is \"lots\""},
        // A balance never takes money away: a negative amount is 0.
        {R"({"_moneyCount": -5, "_levels": )" + rows + "}", 0, 200,
         "\"_moneyCount\" is -5, a negative amount; using 0"},
        {R"({"_moneyCount": 1.5, "_levels": )" + rows + "}", 0, 200, "\"_moneyCount\" is 1.5"},
        {R"({"_moneyCount": 99999999999, "_levels": )" + rows + "}", 0, 200, "not a 32-bit whole number"},
        {R"({"_moneyCount": 7, "_levels": {"_lvlID": 1}})", 7, 250, "\"_levels\" must be a list"},
        {R"({"_moneyCount": 7, "_levels": [{"_lvlID": 1}, 7, {"_lvlID": 2, "_reward": 9}, {"_lvlID": 3}]})",
         7, 9, "\"_levels[1]\" is not an object"},
        {R"({"_levels": [{"_lvlID": 1}, {"_lvlID": 2, "_reward": -1}, {"_lvlID": 3}]})", 0, 0,
         "\"_levels[1]._reward\" is -1, a negative amount; using 0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Text);
        log.Clear();
        UseLevelConfig(c.Text);
        auto config = LevelConfig::Load();
        ASSERT_TRUE(config);
        EXPECT_EQ(config->MoneyCount(), c.Money);
        EXPECT_EQ(config->GetLevelData(2)->Reward(), c.RewardOfTwo);
        ASSERT_FALSE(log.Lines().empty());
        // A case may log more than one line, so all are searched, but the file name and the
        // complaint must stand in the same line.
        bool named = false;
        for (const auto& line : log.Lines())
            named = named || (line.Text.find("LevelConfig.json") != std::string::npos &&
                              line.Text.find(c.Says) != std::string::npos);
        EXPECT_TRUE(named) << log.Lines().back().Text;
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

// Unlike a file that is refused, a missing asset gives an empty result and no built-in balance, so
// the caller of Load has to handle that case.
TEST_F(LevelConfigFile, AMissingAssetIsNone) {
    UseNoLevelConfig();
    EXPECT_FALSE(LevelConfig::Load());
    EXPECT_TRUE(log.Contains("LevelConfig"));
}

}  // namespace
}  // namespace boltsquad
