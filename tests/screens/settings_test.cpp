#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include <nlohmann/json.hpp>

#include "app/script_runner.h"
#include "engine/core/audio.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/haptics.h"
#include "engine/core/preferences.h"
#include "screens/settings_panel.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

// Games one after another on one data folder, as a player's runs of the game.
class SettingsTest : public ::testing::Test {
protected:
    GameOptions Run() const { return {.Seed = 1, .Folder = _data.Path()}; }
    testing::TemporaryDataFolder _data{"boltsquad-settings"};
};

// The library turns a list of pairs that each begin with a string into an object, not an array, so
// the result compares equal to the dump's "settings" object.
nlohmann::json Settings(bool sound, bool music, bool vibration) {
    return {{"sound", sound}, {"music", music}, {"vibration", vibration}};
}

// The gear opens the panel; each toggle switches its setting at once, and a toggle clicked
// twice in quick succession switches twice. What was set is there in the next run.
TEST_F(SettingsTest, TogglesSwitchAtOnceAndStaySwitched) {
    GameSession game(Run());
    ScriptResult first = PlayScript(
        "wait 12\ndump\nclick SettingsButton\nwait 3\nclick SoundToggle\nwait 3\nclick VibrationToggle\n"
        "wait 3\nclick MusicToggle\nwait 3\nclick MusicToggle\nwait 3\ndump\nwait 30\nclick "
        "SettingsCloseButton\nwait 30\n"
        "click SoundToggle\nwait 3\n",
        game);
    ASSERT_EQ(first.Status, 0);
    ASSERT_EQ(first.Dumps.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(first.Dumps[0])["settings"], Settings(true, true, true));
    EXPECT_EQ(nlohmann::json::parse(first.Dumps[1])["settings"], Settings(false, true, false));
    ASSERT_EQ(first.Problems.size(), 1u) << "the closed panel's toggles are gone";
    EXPECT_NE(first.Problems[0].find("no active widget named 'SoundToggle'"), std::string::npos);
    EXPECT_TRUE(Prefs::GetBool(game.GameEngine(), "SoundEffectsOff"));
    EXPECT_TRUE(Prefs::GetBool(game.GameEngine(), "SoundVibrationOff"));

    ScriptResult second = PlayScript("wait 12\ndump\n", Run());
    ASSERT_EQ(second.Dumps.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(second.Dumps[0])["settings"], Settings(false, true, false));
}

// CLOSE acts at once after a toggle and after the gear: a click blocks only its own button, so
// a quick second press on another one is not lost.
TEST_F(SettingsTest, CloseActsRightAfterAToggleOrTheGear) {
    ScriptResult played = PlayScript(
        "wait 12\nclick SettingsButton\nwait 30\nclick SoundToggle\nwait 3\nclick SettingsCloseButton\nwait "
        "3\n"
        "click SoundToggle\nwait 30\n"
        "click SettingsButton\nwait 3\nclick SettingsCloseButton\nwait 3\nclick SoundToggle\nwait 3\n",
        Run());
    ASSERT_EQ(played.Status, 0);
    ASSERT_EQ(played.Problems.size(), 2u) << "both times the panel was closed";
    for (const std::string& problem : played.Problems)
        EXPECT_NE(problem.find("no active widget named 'SoundToggle'"), std::string::npos) << problem;
}

bool Has(const nlohmann::json& sounds, const char* name) {
    return std::find(sounds.begin(), sounds.end(), name) != sounds.end();
}

// The dump lists the effects started since the one before; a muted effects group plays none,
// also in the next run, and the music goes on choosing its loop.
TEST_F(SettingsTest, EffectsAreHeardUntilTheSoundIsSwitchedOff) {
    GameSession game(Run());
    ScriptResult first = PlayScript(
        "wait 12\nclick GetFightersButton\nwait 30\ndump\nclick SettingsButton\nwait 3\nclick SoundToggle\n"
        "wait 30\nclick SettingsCloseButton\nwait 30\nclick GetFightersButton\nwait 30\ndump\n",
        game);
    ASSERT_EQ(first.Dumps.size(), 2u);
    const auto heard = nlohmann::json::parse(first.Dumps[0])["sounds"];
    EXPECT_TRUE(Has(heard, "click") && Has(heard, "purchase")) << heard;
    const auto muted = nlohmann::json::parse(first.Dumps[1]);
    EXPECT_EQ(muted["sounds"], nlohmann::json::array({"click"})) << "the click that switched the sound off";
    EXPECT_EQ(muted["squad"].size(), 3u);
    EXPECT_EQ(Audio::CurrentMusic(game.GameEngine()), "music_building");

    GameSession next(Run());
    ScriptResult second =
        PlayScript("wait 12\nclick GetFightersButton\nwait 30\nclick StartButton\nwait 3s\ndump\n", next);
    ASSERT_EQ(second.Dumps.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(second.Dumps[0])["sounds"], nlohmann::json::array());
    EXPECT_TRUE(Audio::GroupMuted(next.GameEngine(), AudioGroup::Effects));
    EXPECT_FALSE(Audio::GroupMuted(next.GameEngine(), AudioGroup::Music));
    EXPECT_EQ(Audio::CurrentMusic(next.GameEngine()), "music_battle");

    SettingsPanel::Set(next.GameEngine(), Setting::Sound, true);
    ScriptResult third = PlayScript("wait 12\nclick StartButton\nwait 3s\ndump\n", Run());
    ASSERT_EQ(third.Dumps.size(), 1u);
    EXPECT_TRUE(Has(nlohmann::json::parse(third.Dumps[0])["sounds"], "shot_machinegun"));
}

// "More modes" leads from the settings to the menu and "PlayGame" back: the game keeps what was
// built as it does when it goes to the background and comes back (the record saved on the way
// out, loaded on the way in), with nothing lost and nothing more.
TEST_F(SettingsTest, MoreModesLeadsToTheMenuAndBackWithTheProgressKept) {
    const std::string built = "wait 12\nclick GetFightersButton\nwait 30\nclick GetFightersButton\nwait 30\n";
    ScriptResult viaMenu =
        PlayScript(built +
                       "dump\nclick SettingsButton\nwait 3\nclick MoreModesButton\nwait 3\n"
                       "dump\nclick PlayGame\nwait 3\nwait 12\ndump\n",
                   Run());
    ASSERT_EQ(viaMenu.Status, 0);
    EXPECT_TRUE(viaMenu.Problems.empty());
    ASSERT_EQ(viaMenu.Dumps.size(), 3u);
    const auto before = nlohmann::json::parse(viaMenu.Dumps[0]);
    const auto menu = nlohmann::json::parse(viaMenu.Dumps[1]);
    const auto back = nlohmann::json::parse(viaMenu.Dumps[2]);
    EXPECT_EQ(before["scene"], "Game");
    EXPECT_EQ(menu["scene"], "Menu");
    EXPECT_EQ(menu["squad"], nlohmann::json::array()) << "no squad in the menu";
    EXPECT_EQ(back["scene"], "Game");
    ASSERT_EQ(before["squad"].size(), 3u);
    EXPECT_EQ(back["squad"], before["squad"]);
    EXPECT_EQ(back["money"], before["money"]);

    // The same game sent to the background and back instead.
    testing::TemporaryDataFolder other{"boltsquad-settings"};
    ScriptResult viaBackground =
        PlayScript(built + "reload\nwait 12\ndump\n", {.Seed = 1, .Folder = other.Path()});
    ASSERT_EQ(viaBackground.Dumps.size(), 1u);
    const auto resumed = nlohmann::json::parse(viaBackground.Dumps[0]);
    EXPECT_EQ(resumed["squad"], back["squad"]);
    EXPECT_EQ(resumed["money"], back["money"]);
}

TEST_F(SettingsTest, HapticsFollowTheVibrationSetting) {
    Engine engine;
    DataFolder::Set(engine, _data.Path());
    for (bool on : {false, true}) {
        SettingsPanel::Set(engine, Setting::Vibration, on);
        Haptics::ClearRecorded(engine);
        Haptics::Vibrate(engine);
        Haptics::SelectionTick(engine);
        EXPECT_EQ(Haptics::Recorded(engine).size(), on ? 2u : 0u) << on;
    }
    SettingsPanel::Set(engine, Setting::Vibration, false);
    Haptics::SetEnabled(engine, true);
    SettingsPanel::ApplyAll(engine);  // what a scene does as it starts
    EXPECT_FALSE(Haptics::Enabled(engine));
}

}  // namespace
}  // namespace boltsquad
