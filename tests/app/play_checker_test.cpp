/*
 * Plays scripted sessions through CheckSession and checks that they break no rule, that a seed
 * repeats its session exactly, and that a failing script shrinks to the lines that matter. Scripts
 * come from kept files, from RandomSession and from short literals. An outcome's Violation is
 * empty when the session held, so tests look at it before reading its rule and detail. The
 * shrinking tests play nothing: they hand ShrinkLines a made-up failure to search with. The last
 * test drives the whole command form through RunPlayCheck and reads its streams and status.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/play_checker.h"
#include "app/script_runner.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty string, not
// an error.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream s;
    s << file.rdbuf();
    return s.str();
}

// The seed a kept session replays with, from its "--first-seed N" comment.
std::uint64_t SeedOf(const std::string& script) {
    // The trailing space is part of the key, so the number starts right after it. std::stoull
    // stops at the first character that is no digit: "--first-seed 42 x" gives 42. A script
    // without the key plays with seed 1.
    const std::string key = "--first-seed ";
    std::size_t at = script.find(key);
    return at == std::string::npos ? 1 : std::stoull(script.substr(at + key.size()));
}

// Every session the checker once caught breaking a rule, kept after the fault was mended.
TEST(PlayCheckerTest, EveryKeptFailingSessionNowHolds) {
    LogCapture log;
    const std::filesystem::path dir =
        std::filesystem::path(BOLTSQUAD_SOURCE_DIR) / "tests/app/play_check_regressions";
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string script = ReadText(entry.path());
        SessionOutcome outcome = CheckSession(script, SeedOf(script));
        // The streamed text is evaluated only when the check fails, which is when Violation holds
        // something to dereference.
        EXPECT_FALSE(outcome.Violation)
            << entry.path() << ": " << outcome.Violation->Rule << ": " << outcome.Violation->Detail;
        EXPECT_GT(outcome.Frames, 0) << entry.path();
        ++kept;
    }
    // Guards against an empty folder, where the loop would check nothing and the test would still
    // pass.
    EXPECT_GT(kept, 0);
}

TEST(PlayCheckerTest, ARandomSessionDependsOnlyOnItsSeedAndPlaysWithoutAViolation) {
    LogCapture log;
    const std::string session = RandomSession(3, 60);
    EXPECT_EQ(session, RandomSession(3, 60));
    EXPECT_NE(session, RandomSession(4, 60));
    ScriptRunner runner;
    // Parse returns an error or nothing, so false here means that the generated text is a valid
    // script.
    ASSERT_FALSE(runner.Parse(session));
    SessionOutcome first = CheckSession(session, 3);
    EXPECT_FALSE(first.Violation) << first.Violation->Rule << ": " << first.Violation->Detail;
    EXPECT_GT(first.Frames, 60);
    EXPECT_GT(first.MostObjects, 0u);
    EXPECT_LE(first.MostObjects, MaxLiveObjects);
    // The second play happens in the same process, so state left over from the first would show as
    // a different frame or object count.
    SessionOutcome again = CheckSession(session, 3);
    EXPECT_EQ(again.Frames, first.Frames);
    EXPECT_EQ(again.MostObjects, first.MostObjects);
}

// A `wait` without its count cannot be parsed. The fault comes back as a violation of the rule
// "script", and 0 frames show that nothing was played.
TEST(PlayCheckerTest, AMalformedScriptIsReportedAsSuch) {
    SessionOutcome outcome = CheckSession("wait\n", 1);
    ASSERT_TRUE(outcome.Violation);
    EXPECT_EQ(outcome.Violation->Rule, "script");
    EXPECT_EQ(outcome.Frames, 0);
}

struct ShrinkCase {
    const char* Name;
    std::vector<std::string> Needed;  // the lines a failure needs, in order
    // How many filler lines surround the needed ones. With 0 the script is already as short as it
    // can be.
    int Lines;
};

class ShrinkTest : public ::testing::TestWithParam<ShrinkCase> {};

// The insertion point is worked out from the growing size. In case "two", 151 fillers put the
// first needed line at 151 / 3 = 50, and the second, with 152 lines by then, at 2 * 152 / 3 = 101,
// so the order holds.
TEST_P(ShrinkTest, KeepsOnlyTheLinesTheFailureNeeds) {
    const ShrinkCase& c = GetParam();
    std::vector<std::string> lines;
    for (int n = 0; n < c.Lines; ++n) lines.push_back("wait " + std::to_string(n));
    // The needed lines spread through the others, in their order.
    for (std::size_t n = 0; n < c.Needed.size(); ++n)
        lines.insert(
            lines.begin() + static_cast<std::ptrdiff_t>((n + 1) * lines.size() / (c.Needed.size() + 1)),
            c.Needed[n]);
    // The made-up failure happens when the needed lines appear in order, with anything between
    // them. Stepping past each match keeps one line from serving twice.
    auto fails = [&](const std::vector<std::string>& kept) {
        auto at = kept.begin();
        for (const std::string& needed : c.Needed) {
            at = std::find(at, kept.end(), needed);
            if (at == kept.end()) return false;
            ++at;
        }
        return true;
    };
    EXPECT_EQ(ShrinkLines(lines, fails, 10000), c.Needed);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShrinkTest,
                         ::testing::Values(ShrinkCase{"one", {"reload"}, 200},
                                           ShrinkCase{"two", {"click StartButton", "reload"}, 151},
                                           ShrinkCase{"three", {"press 1 2", "move 3 4", "release 5 6"}, 40},
                                           ShrinkCase{"alone", {"dump"}, 0}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST(PlayCheckerTest, ShrinkingStopsAfterItsTrials) {
    std::vector<std::string> lines(64, "wait 1");
    int calls = 0;
    ShrinkLines(
        lines, [&](const std::vector<std::string>&) { return ++calls, false; }, 5);
    EXPECT_EQ(calls, 5);
}

TEST(PlayCheckerTest, TheCommandLineFormPlaysTheGivenSessionsAndSummarises) {
    LogCapture log;
    testing::TemporaryDataFolder out{"boltsquad-check-out"};
    PlayCheckOptions options;
    options.FirstSeed = 5;
    options.Sessions = 2;
    options.Commands = 30;
    options.OutDir = out.Path().string();
    // The trailing underscores are needed because `stdout` and `stderr` are macros in <cstdio>.
    std::ostringstream stdout_, stderr_;
    EXPECT_EQ(RunPlayCheck(options, stdout_, stderr_), 0) << stderr_.str();
    EXPECT_NE(stdout_.str().find("check: 2 session(s) from seed 5"), std::string::npos) << stdout_.str();
    EXPECT_NE(stdout_.str().find("0 violation(s)"), std::string::npos) << stdout_.str();
    // A session file that does not exist gives status 2, apart from the 0 of a run without
    // violations.
    options.Replay = (out.Path() / "missing.txt").string();
    EXPECT_EQ(RunPlayCheck(options, stdout_, stderr_), 2);
}

}  // namespace
}  // namespace boltsquad
