/*
 * Checks PrefsManager's typed reads and writes, which are keyed by an enumerator's name or by a
 * free string and kept in prefs.json in the engine's data folder. The main test is a table of
 * cases run against one engine, each verified once from memory and once after a reload from the
 * file. The other tests cover which manager component stays the instance across scene loads, and
 * recovery from a file that cannot be parsed.
 */
#include <gtest/gtest.h>

#include <climits>
#include <fstream>
#include <functional>
#include <string>

#include "core/prefs_manager.h"
#include "engine/core/data_folder.h"
#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/core/preferences.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

// A game whose data folder is a fresh one of the test's.
class PrefsManagerTest : public ::testing::Test {
protected:
    void SetUp() override { DataFolder::Set(engine, _data.Path()); }
    // Declared before the engine, so it is destroyed after it: the folder object outlives the
    // engine that points to it.
    testing::TemporaryDataFolder _data{"boltsquad-prefs"};
    Engine engine;
};

// Each case starts from an empty store.
TEST_F(PrefsManagerTest, TypedValuesUnderTheEnumerationsNames) {
    // Act runs once and Check twice, before and after the reload, so a Check must leave the values
    // it reads as they were.
    struct Case {
        const char* What;
        std::function<void()> Act;
        std::function<void()> Check;
    };
    const Case cases[] = {
        {"GetInt with a default stores it",
         [this] { EXPECT_EQ(PrefsManager::GetInt(engine, PrefsStrings::AllLevels, 5), 5); },
         [this] {
             // Asking with default 5 also wrote 5, so a read without a default finds it, and so
             // does a raw read under the enumerator's name. The later default of 9 is ignored
             // because the key now exists.
             EXPECT_EQ(PrefsManager::GetInt(engine, PrefsStrings::AllLevels), 5);
             EXPECT_EQ(Prefs::GetInt(engine, "AllLevels"), 5);
             EXPECT_EQ(PrefsManager::GetInt(engine, PrefsStrings::AllLevels, 9), 5)
                 << "a present key keeps its value";
         }},
        {"UpInt on an empty store", [this] { PrefsManager::UpInt(engine, PrefsStrings::Session, 1); },
         [this] { EXPECT_EQ(PrefsManager::GetInt(engine, PrefsStrings::Session), 1); }},
        {"UpInt past the top stops there",
         [this] {
             // Only 1 is left below the top, so adding 5 would overflow a signed int, which is
             // undefined behaviour in C++. The sum is held at INT_MAX.
             PrefsManager::SetInt(engine, PrefsStrings::Session, INT_MAX - 1);
             PrefsManager::UpInt(engine, PrefsStrings::Session, 5);
         },
         [this] { EXPECT_EQ(PrefsManager::GetInt(engine, PrefsStrings::Session), INT_MAX); }},
        {"UpInt past the bottom stops there",
         [this] {
             // The mirror case: INT_MIN + 1 - 5 would pass the bottom by 4 and is held at INT_MIN.
             PrefsManager::SetInt(engine, PrefsStrings::Session, INT_MIN + 1);
             PrefsManager::UpInt(engine, PrefsStrings::Session, -5);
         },
         [this] { EXPECT_EQ(PrefsManager::GetInt(engine, PrefsStrings::Session), INT_MIN); }},
        {"UpFloat twice",
         [this] {
             // An absent value counts as 0, so two steps give 0 + 2.5 + 2.5 = 5.
             PrefsManager::UpFloat(engine, PrefsStrings::AdsTime, 2.5f);
             PrefsManager::UpFloat(engine, PrefsStrings::AdsTime, 2.5f);
         },
         [this] { EXPECT_FLOAT_EQ(PrefsManager::GetFloat(engine, PrefsStrings::AdsTime), 5.0f); }},
        {"DelKey",
         [this] {
             PrefsManager::SetString(engine, PrefsStrings::Sound, "loud");
             PrefsManager::DelKey(engine, PrefsStrings::Sound);
         },
         [this] { EXPECT_EQ(PrefsManager::GetString(engine, PrefsStrings::Sound), ""); }},
        {"a flag family",
         [this] {
             // The second argument is appended to the enumerator's name to form the key: Sound
             // with "1" is stored as "Sound1". Each suffix is a separate flag, so "2" stays false.
             PrefsManager::SetBool(engine, PrefsStrings::Sound, "1", true);
             PrefsManager::SetBool(engine, PrefsStrings::Session, true);
         },
         [this] {
             EXPECT_TRUE(Prefs::GetBool(engine, "Sound1"));
             EXPECT_TRUE(PrefsManager::GetBool(engine, PrefsStrings::Sound, "1"));
             EXPECT_FALSE(PrefsManager::GetBool(engine, PrefsStrings::Sound, "2"));
             EXPECT_TRUE(PrefsManager::GetBool(engine, PrefsStrings::Session, ""));
         }},
        {"free keys and DelPrefs",
         [this] {
             PrefsManager::SetInt(engine, "coins", 7);
             EXPECT_EQ(PrefsManager::GetInt(engine, "coins"), 7);
             PrefsManager::DelPrefs(engine);
         },
         [this] { EXPECT_EQ(PrefsManager::GetInt(engine, "coins"), 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.What);
        // The cases share one engine and several use Session, so without this wipe one case would
        // start from another's value.
        PrefsManager::DelPrefs(engine);
        c.Act();
        c.Check();
        Prefs::Reload(engine);  // what was stored is read back from the file
        c.Check();
    }
}

TEST_F(PrefsManagerTest, OneManagerSurvivesSceneLoads) {
    // The scene is empty, so a manager found after loading it cannot have been created by the
    // load.
    Engine::RegisterScene(92, "prefs-scene", [](Engine&) {});
    PrefsManager& first = CreateObject(engine, "Prefs").AddComponent<PrefsManager>();
    CreateObject(engine, "Prefs2").AddComponent<PrefsManager>();
    engine.Step(1.0f / 60);
    EXPECT_EQ(PrefsManager::Instance(engine), &first);
    engine.LoadScene(92);
    engine.Step(1.0f / 60);
    // The pointer is compared, not just tested for null: the very first manager must remain the
    // instance, neither the second one nor a replacement.
    EXPECT_EQ(PrefsManager::Instance(engine), &first);
}

TEST_F(PrefsManagerTest, ADamagedFileIsLoggedAndReadAsEmpty) {
    // The closing brace is missing. The temporary stream is destroyed at the end of the statement,
    // which flushes and closes the file before Reload.
    std::ofstream(_data.Path() / "prefs.json") << "{\"Session\": 3";
    Prefs::Reload(engine);
    LogCapture log;
    // Reads 0 and not 3: nothing is salvaged from the part before the damage.
    EXPECT_EQ(PrefsManager::GetInt(engine, PrefsStrings::Session), 0);
    EXPECT_TRUE(log.Contains("prefs.json is damaged"));
    // A write after the damage must leave a readable file, which the reload and the final read
    // confirm.
    PrefsManager::SetInt(engine, PrefsStrings::Session, 4);
    Prefs::Reload(engine);
    EXPECT_EQ(PrefsManager::GetInt(engine, PrefsStrings::Session), 4);
}

}  // namespace
}  // namespace boltsquad
