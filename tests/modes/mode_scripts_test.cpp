#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "content/content.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "modes/puzzle_scene.h"
#include "modes/shop_scene.h"

namespace boltsquad {
namespace {

using Json = nlohmann::ordered_json;

std::string ReadScript(const std::string& name) {
    std::ifstream in(std::string(BOLTSQUAD_SOURCE_DIR) + "/docs/scripts/" + name);
    EXPECT_TRUE(in) << "docs/scripts/" << name << " is missing";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Plays a script of docs/scripts/ in a fresh engine of the given seed with the scene loaded, as a
// player would.
class SceneScript {
public:
    SceneScript(const std::string& script, const char* scene, std::uint64_t seed = 1) {
        RegisterContent();
        Random::Seed(engine, seed);
        const std::optional<ScriptError> error = runner.Parse(ReadScript(script));
        EXPECT_FALSE(error) << (error ? error->Text() : "");
        runner.Attach(engine);
        engine.LoadScene(scene);
        runner.Run(engine);
        runner.Detach();
    }
    ScriptRunner runner;
    Engine engine;
};

TEST(ModeScriptsTest, ThePuzzleScriptBlinksAWrongPlaceAndCompletesThePicture) {
    SceneScript play("puzzle.txt", PuzzleSceneName, 1);
    EXPECT_TRUE(play.runner.Problems().empty());
    const Json dump = PuzzleDump(play.engine);
    EXPECT_EQ(dump["games"], 1);  // completed once, and dealt again
    EXPECT_EQ(dump["complete"], false);
    for (const Json& piece : dump["pieces"]) EXPECT_EQ(piece["locked"], false) << piece["id"];
    EXPECT_EQ(play.runner.Dumps().size(), 3u);
}

TEST(ModeScriptsTest, TheShopScriptPlacesTurnsAndRemovesFurniture) {
    SceneScript play("shop.txt", ShopSceneName);
    EXPECT_TRUE(play.runner.Problems().empty());
    const Json dump = ShopDump(play.engine);
    EXPECT_EQ(dump["state"], "idle");
    EXPECT_EQ(dump["placed"], Json::parse(R"([{"kind": "vase", "cell": [1, 0, 1], "yAngle": 0.0}])"));
    EXPECT_EQ(dump["lastSelected"], "ShopItem3");
    EXPECT_EQ(dump["rotated"], true);
}

// The side scenes keep everything in their own engine: the puzzle and the shop played in turn,
// frame by frame, end as each does alone, with the same dumps (their events, log lines and
// sounds) on the way.
TEST(ModeScriptsTest, ThePuzzleAndTheShopPlayedInTurnEndAsEachDoesAlone) {
    SceneScript puzzleAlone("puzzle.txt", PuzzleSceneName, 1);
    SceneScript shopAlone("shop.txt", ShopSceneName, 1);
    ASSERT_EQ(puzzleAlone.runner.Dumps().size(), 3u);
    ASSERT_FALSE(shopAlone.runner.Dumps().empty());

    Engine puzzle, shop;
    ScriptRunner puzzleRunner, shopRunner;
    ASSERT_FALSE(puzzleRunner.Parse(ReadScript("puzzle.txt")));
    ASSERT_FALSE(shopRunner.Parse(ReadScript("shop.txt")));
    Random::Seed(puzzle, 1);
    Random::Seed(shop, 1);
    puzzleRunner.Attach(puzzle);
    shopRunner.Attach(shop);
    puzzle.LoadScene(PuzzleSceneName);
    shop.LoadScene(ShopSceneName);
    for (bool more = true; more;) {
        const bool stepPuzzle = puzzleRunner.Advance(), stepShop = shopRunner.Advance();
        if (stepPuzzle) puzzle.Step(ScriptRunner::FrameTime);
        if (stepShop) shop.Step(ScriptRunner::FrameTime);
        more = stepPuzzle || stepShop;
    }
    puzzleRunner.Detach();
    shopRunner.Detach();
    EXPECT_EQ(puzzleRunner.Dumps(), puzzleAlone.runner.Dumps());
    EXPECT_EQ(shopRunner.Dumps(), shopAlone.runner.Dumps());
    EXPECT_EQ(PuzzleDump(puzzle), PuzzleDump(puzzleAlone.engine));
    EXPECT_EQ(ShopDump(shop), ShopDump(shopAlone.engine));
}

}  // namespace
}  // namespace boltsquad
