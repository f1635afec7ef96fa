// The command line as a player or a script meets it: the binary run in a data folder of its own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/data_folder.h"
#include "support/run_command.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

namespace fs = std::filesystem;

class CommandLine : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("BOLTSQUAD_BINARY")) GTEST_SKIP() << "run through ctest to find the binary";
    }
    // Standard output and error together; `status` is the exit status, or -1 for a signal.
    std::string Run(const std::string& arguments, int& status) {
        return testing::RunGame("--data-dir " + _dir.string() + " " + arguments, status);
    }
    fs::path Write(const std::string& name, const std::string& text) {
        std::ofstream(_dir / name, std::ios::binary) << text;
        return _dir / name;
    }
    testing::TemporaryDataFolder _data{"boltsquad-cli"};
    const fs::path& _dir = _data.Path();
};

TEST_F(CommandLine, RefusesWhatWouldPlaySomethingElseThanAsked) {
    fs::create_directory(_dir / "a-folder");
    struct Case {
        std::string Arguments;
        const char* Says;
    };
    const Case cases[] = {
        {"--headless --frames 1 --seed -1", "--seed: must be 0 or more, not -1"},
        {"--headless --script " + (_dir / "a-folder").string(), "it is a folder, not a file"},
        {"--headless --script /dev/null", "it is a device, not a file"},
        {"--headless --script " + Write("long.txt", "wait 1e39s\n").string(), "longer than a day"},
        {"save show " + (_dir / "a-folder").string(), "it is a folder, not a file"},
        {"save show /dev/zero", "it is a device, not a file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        int status = 0;
        std::string out = Run(c.Arguments, status);
        EXPECT_GT(status, 0);
        EXPECT_NE(out.find(c.Says), std::string::npos) << out;
    }
}

TEST_F(CommandLine, ScriptErrorsReachTheTerminalEscaped) {
    int status = 0;
    std::string out =
        Run("--headless --script " + Write("bad.txt", "key down \x1b]0;owned\x07\n").string(), status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    EXPECT_NE(out.find("unknown key '\\x1b]0;owned\\x07'"), std::string::npos) << out;
}

TEST_F(CommandLine, AFighterBoughtBeforeTheRunEndsIsInTheSave) {
    int status = 0;
    Run("--headless --seed 2 --script " +
            Write("buy.txt", "wait 12\nclick GetFightersButton\nwait 2\n").string(),
        status);
    ASSERT_EQ(status, 0);
    std::string shown = Run("save show", status);
    ASSERT_EQ(status, 0) << shown;
    auto record = nlohmann::json::parse(shown);
    EXPECT_EQ(record["fighters"].size(), 2u) << shown;
    EXPECT_EQ(record["money"], 200);
    EXPECT_EQ(record["firstStart"], true);
}

TEST_F(CommandLine, ASecondGameOnTheSameDataFolderWarns) {
    DataFolderLock first;
    ASSERT_TRUE(first.Acquire(_dir));
    int status = 0;
    std::string out = Run("--headless --frames 1", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("another game is using the data folder"), std::string::npos) << out;
    first.Release();
    out = Run("--headless --frames 1", status);
    EXPECT_EQ(out.find("another game"), std::string::npos) << out;
}

}  // namespace
}  // namespace boltsquad
