#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <string>

#include "core/prefs_manager.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

class PrefsManagerTest : public ::testing::Test {
protected:
    testing::TemporaryDataFolder _data{"boltsquad-prefs"};
};

// Each case starts from an empty store.
TEST_F(PrefsManagerTest, TypedValuesUnderTheEnumerationsNames) {
    struct Case {
        const char* What;
        std::function<void()> Act;
        std::function<void()> Check;
    };
    const Case cases[] = {
        {"GetInt with a default stores it",
         [] { EXPECT_EQ(PrefsManager::GetInt(PrefsStrings::AllLevels, 5), 5); },
         [] {
             EXPECT_EQ(PrefsManager::GetInt(PrefsStrings::AllLevels), 5);
             EXPECT_EQ(Prefs::GetInt("AllLevels"), 5);
             EXPECT_EQ(PrefsManager::GetInt(PrefsStrings::AllLevels, 9), 5)
                 << "a present key keeps its value";
         }},
        {"UpInt on an empty store", [] { PrefsManager::UpInt(PrefsStrings::Session, 1); },
         [] { EXPECT_EQ(PrefsManager::GetInt(PrefsStrings::Session), 1); }},
        {"UpInt past the top stops there",
         [] {
             PrefsManager::SetInt(PrefsStrings::Session, INT_MAX - 1);
             PrefsManager::UpInt(PrefsStrings::Session, 5);
         },
         [] { EXPECT_EQ(PrefsManager::GetInt(PrefsStrings::Session), INT_MAX); }},
        {"UpInt past the bottom stops there",
         [] {
             PrefsManager::SetInt(PrefsStrings::Session, INT_MIN + 1);
             PrefsManager::UpInt(PrefsStrings::Session, -5);
         },
         [] { EXPECT_EQ(PrefsManager::GetInt(PrefsStrings::Session), INT_MIN); }},
        {"UpFloat twice",
         [] {
             PrefsManager::UpFloat(PrefsStrings::AdsTime, 2.5f);
             PrefsManager::UpFloat(PrefsStrings::AdsTime, 2.5f);
         },
         [] { EXPECT_FLOAT_EQ(PrefsManager::GetFloat(PrefsStrings::AdsTime), 5.0f); }},
        {"DelKey",
         [] {
             PrefsManager::SetString(PrefsStrings::Sound, "loud");
             PrefsManager::DelKey(PrefsStrings::Sound);
         },
         [] { EXPECT_EQ(PrefsManager::GetString(PrefsStrings::Sound), ""); }},
        {"a flag family",
         [] {
             PrefsManager::SetBool(PrefsStrings::Sound, "1", true);
             PrefsManager::SetBool(PrefsStrings::Session, true);
         },
         [] {
             EXPECT_TRUE(Prefs::GetBool("Sound1"));
             EXPECT_TRUE(PrefsManager::GetBool(PrefsStrings::Sound, "1"));
             EXPECT_FALSE(PrefsManager::GetBool(PrefsStrings::Sound, "2"));
             EXPECT_TRUE(PrefsManager::GetBool(PrefsStrings::Session, ""));
         }},
        {"free keys and DelPrefs",
         [] {
             PrefsManager::SetInt("coins", 7);
             EXPECT_EQ(PrefsManager::GetInt("coins"), 7);
             PrefsManager::DelPrefs();
         },
         [] { EXPECT_EQ(PrefsManager::GetInt("coins"), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        PrefsManager::DelPrefs();
        c.Act();
        c.Check();
        Prefs::Reload();  // what was stored is read back from the file
        c.Check();
    }
}

TEST_F(PrefsManagerTest, OneManagerSurvivesSceneLoads) {
    Engine engine;
    Engine::RegisterScene(92, "prefs-scene", [](Engine&) {});
    PrefsManager& first = CreateObject("Prefs").AddComponent<PrefsManager>();
    CreateObject("Prefs2").AddComponent<PrefsManager>();
    engine.Step(1.0f / 60);
    EXPECT_EQ(PrefsManager::Instance(), &first);
    engine.LoadScene(92);
    engine.Step(1.0f / 60);
    EXPECT_EQ(PrefsManager::Instance(), &first);
}

TEST_F(PrefsManagerTest, ADamagedFileIsLoggedAndReadAsEmpty) {
    std::ofstream(_data.Path() / "prefs.json") << "{\"Session\": 3";
    Prefs::Reload();
    LogCapture log;
    EXPECT_EQ(PrefsManager::GetInt(PrefsStrings::Session), 0);
    EXPECT_TRUE(log.Contains("prefs.json is damaged"));
    PrefsManager::SetInt(PrefsStrings::Session, 4);
    Prefs::Reload();
    EXPECT_EQ(PrefsManager::GetInt(PrefsStrings::Session), 4);
}

}  // namespace
}  // namespace boltsquad
