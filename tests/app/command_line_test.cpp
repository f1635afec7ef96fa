// The command line as a player or a script meets it: the binary run in a data folder of its own.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "engine/core/data_folder.h"
#include "progress/main_model_file.h"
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
    std::string Run(const std::string& arguments, int& status, const fs::path& dataDir = {},
                    const std::string& prefix = "") {
        return testing::RunCommand(prefix + std::getenv("BOLTSQUAD_BINARY") + " --data-dir " +
                                       (dataDir.empty() ? _dir : dataDir).string() + " " + arguments +
                                       " 2>&1",
                                   status);
    }
    // Starts the binary with `arguments`, reads its standard output until a line holds `until`,
    // then sends it `signal` and waits for it to end. Answers its exit status, or -1 when the
    // signal ended it.
    int RunThenSignal(const std::vector<std::string>& arguments, const std::string& until, int signal,
                      std::string& output) {
        std::vector<std::string> words{std::getenv("BOLTSQUAD_BINARY"), "--data-dir", _dir.string()};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& w : words) argv.push_back(w.data());
        argv.push_back(nullptr);
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) return -2;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
        posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDERR_FILENO);
        posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
        pid_t pid = 0;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        ::close(pipeFds[1]);
        if (spawned != 0) return -2;
        FILE* in = ::fdopen(pipeFds[0], "r");
        std::array<char, 4096> buffer{};
        bool signalled = false;
        while (std::fgets(buffer.data(), buffer.size(), in)) {
            output += buffer.data();
            if (!signalled && output.find(until) != std::string::npos) {
                ::kill(pid, signal);
                signalled = true;
            }
        }
        std::fclose(in);
        int raw = 0;
        ::waitpid(pid, &raw, 0);
        return WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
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
        {"--headless --frames 1 --scene Nowhere",
         "--scene: no scene named \"Nowhere\"; the scenes are Game, Menu, Curves, Puzzle, Shop"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Arguments);
        int status = 0;
        std::string out = Run(c.Arguments, status);
        EXPECT_GT(status, 0);
        EXPECT_NE(out.find(c.Says), std::string::npos) << out;
    }
}

// Every dump line a run printed, parsed.
std::vector<nlohmann::json> DumpLines(const std::string& output) {
    std::vector<nlohmann::json> dumps;
    std::size_t at = 0;
    while (at < output.size()) {
        const std::size_t end = std::min(output.find('\n', at), output.size());
        const std::string line = output.substr(at, end - at);
        if (!line.empty() && line[0] == '{') dumps.push_back(nlohmann::json::parse(line));
        at = end + 1;
    }
    return dumps;
}

// The side scenes open by name and play their scripts of docs/scripts/ as a player would; each
// dump names the scene and carries the scene's own section. The squad game's fields stay.
TEST_F(CommandLine, TheSideScenesOpenByNameAndPlayTheirScripts) {
    struct Case {
        const char* Scene;
        const char* Script;
        std::size_t Dumps;
        std::function<void(const nlohmann::json& last)> Check;
    };
    const Case cases[] = {
        {"Curves", "curves.txt", 5,
         [](const nlohmann::json& last) {
             ASSERT_EQ(last["curves"]["trails"].size(), 3u);
             for (const auto& trail : last["curves"]["trails"]) EXPECT_GT(trail["points"], 0) << trail;
         }},
        {"Puzzle", "puzzle.txt", 3,
         [](const nlohmann::json& last) {
             EXPECT_EQ(last["puzzle"]["games"], 1);
             EXPECT_EQ(last["puzzle"]["complete"], false);
         }},
        {"Shop", "shop.txt", 2,
         [](const nlohmann::json& last) {
             EXPECT_EQ(last["shop"]["placed"],
                       nlohmann::json::parse(R"([{"kind": "vase", "cell": [1, 0, 1], "yAngle": 0.0}])"));
             EXPECT_EQ(last["shop"]["lastSelected"], "ShopItem3");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Scene);
        int status = 0;
        const std::string out = Run(std::string("--headless --seed 1 --scene ") + c.Scene + " --script " +
                                        BOLTSQUAD_SOURCE_DIR + "/docs/scripts/" + c.Script,
                                    status);
        EXPECT_EQ(status, 0) << out;
        const std::vector<nlohmann::json> dumps = DumpLines(out);
        ASSERT_EQ(dumps.size(), c.Dumps) << out;
        for (const auto& dump : dumps) {
            EXPECT_EQ(dump["scene"], c.Scene);
            EXPECT_EQ(dump["squad"], nlohmann::json::array());
        }
        c.Check(dumps.back());
    }
    int status = 0;
    const std::string menu = Run("--headless --frames 1 --scene Menu", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(menu.find("of scene 1 \"Menu\""), std::string::npos) << menu;
}

TEST_F(CommandLine, ScriptErrorsReachTheTerminalEscaped) {
    int status = 0;
    std::string out =
        Run("--headless --script " + Write("bad.txt", "key down \x1b]0;owned\x07\n").string(), status);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
    // The doubled backslashes make this the visible text \x1b and \x07, not the control bytes
    // themselves.
    EXPECT_NE(out.find("unknown key '\\x1b]0;owned\\x07'"), std::string::npos) << out;
}

TEST_F(CommandLine, AFighterBoughtBeforeTheRunEndsIsInTheSave) {
    int status = 0;
    Run("--headless --seed 2 --script " +
            Write("buy.txt", "wait 12\nclick GetFightersButton\nwait 2\n").string(),
        status);
    ASSERT_EQ(status, 0);
    // A second process reads the file, so the purchase counts only if the first one wrote it
    // before it ended.
    std::string shown = Run("save show", status);
    ASSERT_EQ(status, 0) << shown;
    auto record = nlohmann::json::parse(shown);
    // The leader and the bought fighter.
    EXPECT_EQ(record["fighters"].size(), 2u) << shown;
    EXPECT_EQ(record["money"], 200);
    EXPECT_EQ(record["firstStart"], true);
}

TEST_F(CommandLine, ASecondGameOnTheSameDataFolderWarns) {
    // The test process holds the lock itself and so plays the part of the first game. The binary
    // must still run to status 0: a taken folder brings a warning, not a refusal.
    DataFolderLock first;
    ASSERT_TRUE(first.Acquire(_dir));
    int status = 0;
    std::string out = Run("--headless --frames 1", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("another game is using the data folder"), std::string::npos) << out;
    // The same command on the same folder must now be quiet, which ties the warning to the lock
    // and not to files the first run left.
    first.Release();
    out = Run("--headless --frames 1", status);
    EXPECT_EQ(out.find("another game"), std::string::npos) << out;
}

// What the lock cannot be is said as it is, not taken for another game on the folder.
TEST_F(CommandLine, ALockThatCannotBeTakenSaysWhy) {
    struct Case {
        const char* What;
        std::function<fs::path(const fs::path&)> Arrange;  // answers the data folder to give
        const char* Says;
    };
    const Case cases[] = {
        {"the lock is a folder",
         [](const fs::path& dir) {
             fs::create_directory(dir / "boltsquad.lock");
             return dir;
         },
         "cannot make the lock"},
        {"the data folder cannot be made",
         [](const fs::path& dir) {
             std::ofstream(dir / "a-file") << "x";
             return dir / "a-file" / "data";
         },
         "cannot make the data folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        int status = 0;
        const std::string out = Run("--headless --frames 1", status, c.Arrange(_dir));
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find(c.Says), std::string::npos) << out;
        EXPECT_EQ(out.find("another game"), std::string::npos) << out;
    }
}

// A pipe at the name of the log, analytics or the preferences would have hung the game for good:
// it plays on, says what is wrong, and ends.
TEST_F(CommandLine, PipesAtTheGamesFileNamesNeverHangIt) {
    for (const char* name : {"boltsquad.log", "analytics.jsonl", "prefs.json"})
        ASSERT_EQ(::mkfifo((_dir / name).c_str(), 0644), 0) << name;
    int status = 0;
    const std::string out = Run("--headless --frames 30", status, {}, "timeout 60 ");
    EXPECT_EQ(status, 0) << out;
    EXPECT_NE(out.find("cannot open the log file"), std::string::npos) << out;
    EXPECT_NE(out.find("prefs.json is damaged (it is a pipe, not a file)"), std::string::npos) << out;
}

// A class name of a damaged save with a newline and a terminal's codes reaches the terminal and
// the log file escaped: one line, no code.
TEST_F(CommandLine, TextFromASaveReachesTheTerminalAndTheLogEscaped) {
    std::string save = EncodeMainModel(MainModel());
    save.replace(save.find("MainModel"), 9, "\x1b]0;\n\x1b[2J");  // nine bytes, as the name
    Write("MainModel.save", save);
    int status = 0;
    const std::string out = Run("--headless --frames 10", status);
    EXPECT_EQ(status, 0);
    std::ifstream log(_dir / "boltsquad.log", std::ios::binary);
    const std::string logged((std::istreambuf_iterator<char>(log)), {});
    for (const std::string& text : {out, logged}) {
        EXPECT_EQ(text.find('\x1b'), std::string::npos) << text;
        EXPECT_NE(text.find("the root object is a \\x1b]0;\\x0a\\x1b"), std::string::npos) << text;
    }
}

// A write cut short by a kill leaves its temporary file; the next game alone on the folder
// removes such files, and nothing else.
TEST_F(CommandLine, TheTemporaryFilesOfInterruptedSavesAreRemovedAtStart) {
    for (const char* name :
         {"MainModel.save.tmp-a1B2c3", "prefs.json.tmp-XYZ789", "MainModel.save.bak.tmp-000000"})
        Write(name, "cut short");
    Write("notes.tmp-1", "mine");
    int status = 0;
    const std::string out = Run("--headless --frames 1", status);
    EXPECT_EQ(status, 0);
    EXPECT_NE(out.find("removed 3 temporary file(s)"), std::string::npos) << out;
    for (const auto& entry : fs::directory_iterator(_dir)) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "notes.tmp-1" || name.find(".tmp-") == std::string::npos) << name;
    }
    EXPECT_TRUE(fs::exists(_dir / "notes.tmp-1"));
}

// A fresh game buys two fighters and merges them (the merge waits for the next save point), then
// plays on; each of the signals a desktop or a terminal sends to end a program ends it as closing
// the window does, with the quit save.
TEST_F(CommandLine, TheSignalsThatEndAProgramEndTheGameWithItsQuitSave) {
    const fs::path script =
        Write("merge-and-wait.txt",
              "wait 12\nclick GetFightersButton\nwait 30\nclick GetFightersButton\nwait 30\n"
              "press world -2 1.2 1\nwait 2\nmove world -2 1.2 0\nwait 10\n"
              "release world -2 1.2 0\nwait 10\ndump\nwait 86400s\n");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(signal);
        fs::remove(_dir / "MainModel.save");
        std::string out;
        const int status = RunThenSignal({"--headless", "--seed", "1", "--script", script.string()},
                                         "\"squad\"", signal, out);
        EXPECT_EQ(status, 0) << out;
        EXPECT_NE(out.find("quitting on SIG"), std::string::npos) << out;
        int shown = 0;
        const std::string record = Run("save show", shown);
        ASSERT_EQ(shown, 0) << record;
        EXPECT_EQ(nlohmann::json::parse(record)["fighters"].size(), 2u)
            << "the leader and the merged fighter: " << record;
    }
}

}  // namespace
}  // namespace boltsquad
