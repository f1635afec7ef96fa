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

// Plays a script of docs/scripts/ in a fresh engine with the scene loaded, as a player would.
class SceneScript {
public:
    SceneScript(const std::string& script, const char* scene) {
        RegisterContent();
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
    Random::Seed(1);
    SceneScript play("puzzle.txt", PuzzleSceneName);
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

}  // namespace
}  // namespace boltsquad
