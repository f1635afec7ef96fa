#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/play_checker.h"
#include "app/script_runner.h"
#include "content/game_session.h"
#include "content/game_snapshot.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/resources.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

namespace fs = std::filesystem;

std::string DocumentedScript(const char* name) {
    std::ifstream in(std::string(BOLTSQUAD_SOURCE_DIR) + "/docs/scripts/" + name);
    EXPECT_TRUE(in) << name << " is missing";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Games one after another or side by side in one process, each in a data folder at a path of its
// own that is emptied before each game (the dumps name the path in the log lines of a fresh save).
class SideBySideTest : public ::testing::Test {
protected:
    GameOptions Fresh(const std::string& name, std::uint64_t seed) {
        const fs::path folder = _root.Path() / name;
        fs::remove_all(folder);
        fs::create_directories(folder);
        return {.Seed = seed, .Folder = folder};
    }
    std::vector<std::string> PlayAlone(const std::string& script, const std::string& name,
                                       std::uint64_t seed) {
        const ScriptResult result = PlayScript(script, Fresh(name, seed));
        EXPECT_EQ(result.Status, 0);
        EXPECT_TRUE(result.Problems.empty());
        return result.Dumps;
    }

    testing::TemporaryDataFolder _root{"boltsquad-side-by-side"};
    LogCapture _log;
};

// The tutorial's steps, its hand, the sounds and the log of one game depend on nothing another
// game of the process did before it: the first game builds the templates it copies, the later
// ones find them built, and building them draws nothing from a game.
TEST_F(SideBySideTest, TheTutorialPlaysTheSameThreeTimesInARow) {
    const std::string script = DocumentedScript("tutorial.txt");
    Resources::ClearBuiltTemplates();
    const std::vector<std::string> first = PlayAlone(script, "game", 3);
    ASSERT_EQ(first.size(), 10u);
    EXPECT_EQ(nlohmann::json::parse(first[5])["tutorial"]["step"], 4)
        << "after the merge, the hand on the get-fighters button";
    for (int game = 2; game <= 3; ++game) {
        const std::vector<std::string> again = PlayAlone(script, "game", 3);
        ASSERT_EQ(again.size(), first.size()) << "game " << game;
        for (std::size_t n = 0; n < first.size(); ++n)
            EXPECT_EQ(again[n], first[n]) << "game " << game << ", dump " << n;
    }
}

// The voices of a game end with it: a later game hears its purchase as the first did.
TEST_F(SideBySideTest, EveryGameHearsItsFirstPurchase) {
    for (int game = 1; game <= 3; ++game) {
        const std::vector<std::string> dumps =
            PlayAlone("wait 12\nclick GetFightersButton\nwait 3\ndump\n", "game", 3);
        ASSERT_EQ(dumps.size(), 1u);
        EXPECT_EQ(nlohmann::json::parse(dumps[0])["sounds"],
                  nlohmann::json::parse(R"(["click", "purchase"])"))
            << "game " << game;
    }
}

// Two games stepped in turn, frame by frame, each play as they do alone: the same dumps, the
// same events, log lines and sounds in them.
TEST_F(SideBySideTest, TwoGamesSteppedInTurnPlayAsEachDoesAlone) {
    const std::string tutorial = DocumentedScript("tutorial.txt");
    const std::string merge = DocumentedScript("buy-and-merge.txt");
    const std::vector<std::string> tutorialAlone = PlayAlone(tutorial, "a", 3);
    const std::vector<std::string> mergeAlone = PlayAlone(merge, "b", 1);

    GameSession a(Fresh("a", 3)), b(Fresh("b", 1));
    ScriptRunner ra, rb;
    ASSERT_FALSE(ra.Parse(tutorial));
    ASSERT_FALSE(rb.Parse(merge));
    ra.Attach(a.GameEngine());
    rb.Attach(b.GameEngine());
    a.Start();
    b.Start();
    for (bool more = true; more;) {
        const bool stepA = ra.Advance(), stepB = rb.Advance();
        if (stepA) a.GameEngine().Step(ScriptRunner::FrameTime);
        if (stepB) b.GameEngine().Step(ScriptRunner::FrameTime);
        more = stepA || stepB;
    }
    ra.Detach();
    rb.Detach();
    EXPECT_EQ(ra.Dumps(), tutorialAlone);
    EXPECT_EQ(rb.Dumps(), mergeAlone);
}

// A session the checker finds in a batch replays alone frame for frame: it is a game of its own,
// whatever the sessions before it played.
TEST_F(SideBySideTest, ACheckerSessionReplaysAloneAsInItsBatch) {
    auto frames = [](std::vector<std::string>& into) {
        return [&into](Engine& engine) { into.push_back(DumpGameState(TakeSnapshot(engine), {}, {})); };
    };
    const std::string session = RandomSession(2, 40);
    std::vector<std::string> alone;
    const SessionOutcome replayed = CheckSession(session, 2, frames(alone));

    std::vector<std::string> inBatch, other;
    for (std::uint64_t seed : {1, 2, 3}) {
        const SessionOutcome outcome =
            CheckSession(RandomSession(seed, 40), seed, frames(seed == 2 ? inBatch : other));
        if (seed == 2) {
            EXPECT_EQ(outcome.Frames, replayed.Frames);
            EXPECT_EQ(outcome.MostObjects, replayed.MostObjects);
            EXPECT_EQ(outcome.Violation.has_value(), replayed.Violation.has_value());
        }
    }
    ASSERT_EQ(inBatch.size(), alone.size());
    ASSERT_GT(alone.size(), 0u);
    for (std::size_t n = 0; n < alone.size(); ++n) ASSERT_EQ(inBatch[n], alone[n]) << "frame " << n;
}

}  // namespace
}  // namespace boltsquad
