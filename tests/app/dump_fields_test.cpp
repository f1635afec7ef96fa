#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "content/game_session.h"
#include "content/game_snapshot.h"
#include "engine/core/log.h"
#include "modes/side_scenes.h"
#include "progress/scene_name.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

using nlohmann::json;

std::string DocText(const std::string& page) {
    std::ifstream in(std::string(BOLTSQUAD_SOURCE_DIR) + "/docs/layers/" + page);
    EXPECT_TRUE(in) << "docs/layers/" << page << " is missing";
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The fields named in the first column of the dump's table in docs/layers/app.md, the one place
// that describes them.
std::set<std::string> DescribedFields() {
    std::istringstream in(DocText("app.md"));
    std::set<std::string> fields;
    bool inSection = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0) inSection = line == "## The dump";
        if (!inSection || line.rfind("| `", 0) != 0) continue;
        const std::size_t end = line.find('`', 3);
        if (end != std::string::npos) fields.insert(line.substr(3, end - 3));
    }
    return fields;
}

// Every field of `value` by its path: `a.b` for a member of an object, `a[].b` for a member of
// each object in a list.
void CollectFields(const json& value, const std::string& path, std::set<std::string>& into) {
    if (value.is_object()) {
        for (const auto& [key, member] : value.items()) {
            const std::string field = path.empty() ? key : path + "." + key;
            into.insert(field);
            CollectFields(member, field, into);
        }
    } else if (value.is_array()) {
        for (const json& element : value) CollectFields(element, path + "[]", into);
    }
}

std::set<std::string> SectionKeys() {
    std::set<std::string> keys;
    for (const SideScene& scene : SideScenes())
        for (const SceneSection& section : scene.Sections) keys.insert(section.Key);
    return keys;
}

// The fields the dumps write that are not described: a field of the table's by its path, a
// field inside a scene's own section by its name on the side scenes' page (docs/layers/modes.md,
// where each scene describes its section).
std::vector<std::string> Undescribed(const std::vector<std::string>& dumps) {
    const std::set<std::string> described = DescribedFields();
    const std::set<std::string> sections = SectionKeys();
    const std::string modes = DocText("modes.md");
    std::set<std::string> written;
    for (const std::string& line : dumps) CollectFields(json::parse(line), "", written);
    std::vector<std::string> missing;
    for (const std::string& field : written) {
        const std::string top = field.substr(0, field.find_first_of(".["));
        if (sections.contains(top) && field != top) {
            const std::size_t cut = field.find_last_of('.');
            const std::string name = cut == std::string::npos ? field : field.substr(cut + 1);
            if (modes.find("`" + name + "`") == std::string::npos) missing.push_back(field);
        } else if (!described.contains(field)) {
            missing.push_back(field);
        }
    }
    return missing;
}

TEST(DumpFieldsTest, TheTableIsFound) {
    const std::set<std::string> described = DescribedFields();
    EXPECT_TRUE(described.contains("money"));
    EXPECT_TRUE(described.contains("squad[].rank"));
}

// A snapshot with every part the dump can show: whatever field it writes is in the table.
TEST(DumpFieldsTest, EveryFieldOfAWholeSnapshotIsDescribed) {
    GameSnapshot s;
    s.Money = 100;
    s.Level = 2;
    s.SquadSize = 1;
    s.Squad.push_back(
        {BotRang::master, WeaponID::machinegun, 1, PlaceID{1, 0, 0}, glm::vec3(-1, 0, 0), true});
    s.Occupied = {PlaceID{1, 0, 0}};
    s.Battle = BattleSnapshot{BattlePhase::Battle, 2, 4, 3, 1, {{glm::vec3(0, 0, 20), 40}}, 90};
    s.Camera = glm::vec3(0, 9, -4);
    s.SquadTarget = glm::vec3(0, 0, 1);
    s.SquadPosition = glm::vec3(0, 0, 1);
    s.Screen = ScreenSnapshot{
        true,  "win", "STAGE 2/4", "LEVEL 2", "+150", "01",        "Not enough money",  true,
        0.25f, true,  true,        "BOSS",    100,    "GAME WON!", "A new game starts", "NEW GAME"};
    s.Tutorial = TutorialSnapshot{true, 5, glm::vec2(155, 134), glm::vec2(100, 200), glm::vec2(300, 200)};
    s.Settings = SettingsSnapshot{};
    s.Drag = DragSnapshot{true, "merge", PlaceID{0, 0, 1}, 0.5f};
    const std::string dump = DumpGameState(s, {"loaded"}, {"a line"}, {"click"});

    EXPECT_EQ(Undescribed({dump}), std::vector<std::string>{}) << dump;
}

// A game played through a drag and into the battle, as the tools see it.
TEST(DumpFieldsTest, EveryFieldThatAPlayedGameDumpsIsDescribed) {
    testing::TemporaryDataFolder data{"boltsquad-dump-fields"};
    LogCapture quiet;
    const ScriptResult played = PlayScript(
        "wait 15\nclick GetFightersButton\nwait 30\nclick GetFightersButton\nwait 30\n"
        "press cell 0 0 0\nwait 2\nmove cell 0 0 2\nwait 5\ndump\nrelease cell 0 0 2\nwait 5\n"
        "click StartButton\nwait 8s\ndump\n",
        GameOptions{.Seed = 1, .Folder = data.Path()});
    ASSERT_EQ(played.Status, 0);
    ASSERT_EQ(played.Dumps.size(), 2u);
    // The two dumps show the parts that are null or empty in most others.
    EXPECT_TRUE(json::parse(played.Dumps[0])["drag"].is_object()) << played.Dumps[0];
    EXPECT_FALSE(json::parse(played.Dumps[1])["enemies"].empty()) << played.Dumps[1];

    EXPECT_EQ(Undescribed(played.Dumps), std::vector<std::string>{});
}

// Each side scene played for a moment: its own sections, and the rest of the dump there.
TEST(DumpFieldsTest, EveryFieldThatASideSceneDumpsIsDescribed) {
    for (const SideScene& scene : SideScenes()) {
        const std::string name(EnumName(scene.Scene));
        SCOPED_TRACE(name);
        testing::TemporaryDataFolder data{"boltsquad-dump-fields"};
        LogCapture quiet;
        ScriptRunner runner;
        ASSERT_FALSE(runner.Parse("wait 30\ndump\n"));
        PlayInFreshGame(runner, GameOptions{.Seed = 1, .Folder = data.Path()}, false, name);
        ASSERT_EQ(runner.Dumps().size(), 1u);
        const json dump = json::parse(runner.Dumps()[0]);
        EXPECT_EQ(dump["scene"], name);
        for (const SceneSection& section : scene.Sections)
            EXPECT_TRUE(dump.contains(section.Key)) << section.Key;

        EXPECT_EQ(Undescribed(runner.Dumps()), std::vector<std::string>{});
    }
}

}  // namespace
}  // namespace boltsquad
