/*
 * Checks the conversion between MainModel and its JSON form in both directions. Nearly every test
 * starts from the one record in Good, changes a single thing and expects either an exact
 * std::invalid_argument message or acceptance. Wrong types, numbers beyond 32 bits, unknown or
 * missing fields and repeated ids are refused, while odd values that the game puts right itself
 * pass through unchanged.
 */
#include <gtest/gtest.h>

#include "progress/main_model_json.h"

namespace boltsquad {
namespace {

using Json = nlohmann::ordered_json;

// The other tests edit this record by position: fighters[0] is the leader with id 1, fighters[1]
// the one with the fractional id. Reordering or renumbering them breaks the expected messages.
const char* Good = R"({"firstStart": false, "money": 450, "moneyChanged": true, "level": 2, "fighters": [
  {"id": 1, "rank": "master", "weapon": "machinegun", "cell": [1, 0, 0], "level": 2},
  {"id": 1766400000123.456, "rank": "slave", "weapon": "laser", "cell": [0, 0, 2], "level": 1}]})";

TEST(MainModelJson, RoundTripsInOrder) {
    MainModel m = MainModelFromJson(Json::parse(Good));
    EXPECT_FALSE(m.FirstStart);
    EXPECT_EQ(m.MoneyCount, 450);
    EXPECT_TRUE(m.MoneyCountChanged);
    EXPECT_EQ(m.Level, 2);
    ASSERT_EQ(m.BotModels.Count(), 2u);
    // Compared exactly, without a tolerance: the id is a double that serves as a key, so no digit
    // may be lost on the way through JSON.
    EXPECT_EQ(m.BotModels.At(1).Key, 1766400000123.456);
    EXPECT_EQ(m.BotModels.At(1).Value->Place, PlaceID(0, 0, 2));
    Json back = MainModelToJson(m);
    // Good has no "key" field, so equality also shows that the key is left out of the output when
    // it equals the id.
    EXPECT_EQ(back, Json::parse(Good));
    // The first 15 characters end with the f of false, which pins firstStart as the first field
    // written.
    EXPECT_EQ(back.dump().substr(0, 15), R"({"firstStart":f)");
}

TEST(MainModelJson, NamesTheWrongField) {
    struct Case {
        const char* Edit;  // a JSON merge patch applied to the good record
        const char* Error;
    };
    // In a merge patch null removes a member, so the last case tests a missing field and not a
    // null value. The numbers 2147483648 and -2147483649 lie just one step outside the 32-bit
    // range.
    const Case cases[] = {
        {R"({"money": "450"})", "money: must be a whole number"},
        {R"({"money": 2147483648})", "money: must be from -2147483648 to 2147483647"},
        {R"({"level": -2147483649})", "level: must be from -2147483648 to 2147483647"},
        {R"({"level": 1.5})", "level: must be a whole number"},
        {R"({"firstStart": 1})", "firstStart: must be true or false"},
        {R"({"bonus": 1})", "bonus: unknown field"},
        {R"({"fighters": {}})", "fighters: must be a list"},
        {R"({"moneyChanged": null})", "moneyChanged: missing"},
    };
    for (const auto& c : cases) {
        Json j = Json::parse(Good);
        j.merge_patch(Json::parse(c.Edit));
        try {
            MainModelFromJson(j);
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test as well.
            ADD_FAILURE() << c.Edit;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.Error) << c.Edit;
        }
    }
}

TEST(MainModelJson, ValidatesEveryFighter) {
    struct Case {
        const char* Field;
        const char* Value;
        const char* Error;
    };
    // Names are case-sensitive, so "Slave" is unknown. The optional "key" field is held to the
    // same uniqueness as the id: a 1 there collides with the first fighter, whose key is its id.
    const Case cases[] = {
        {"weapon", R"("rocket")",
         "fighters[1].weapon: unknown weapon \"rocket\" (shotGun, laser, machinegun)"},
        {"rank", R"("Slave")", "fighters[1].rank: unknown rank \"Slave\" (master, slave)"},
        {"id", "1", "fighters[1].id: repeats the id of fighters[0]"},
        {"id", R"("7")", "fighters[1].id: must be a number"},
        {"key", "1", "fighters[1].key: repeats the id of fighters[0]"},
        {"key", R"("x")", "fighters[1].key: must be a number"},
        {"cell", "[1, 0]", "fighters[1].cell: must be a list of three indices [i, j, k]"},
        {"cell", "[1, 2147483648, 0]", "fighters[1].cell[1]: must be from -2147483648 to 2147483647"},
        {"level", "0.5", "fighters[1].level: must be a whole number"},
        {"speed", "3", "fighters[1].speed: unknown field"},
    };
    for (const auto& c : cases) {
        Json j = Json::parse(Good);
        // Replaces the field if the fighter has it and adds it otherwise, which is how "key" and
        // "speed" get into the record.
        j["fighters"][1][c.Field] = Json::parse(c.Value);
        try {
            MainModelFromJson(j);
            ADD_FAILURE() << c.Field << " " << c.Value;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.Error);
        }
    }
    EXPECT_THROW(MainModelFromJson(Json::array()), std::invalid_argument);
}

// What the game loads (and brings into range itself, with its warnings) is taken as it stands.
TEST(MainModelJson, AcceptsWhatTheGameLoads) {
    // Level 4 is above the last level and 0 below the first, yet both are accepted: the converter
    // checks only that a number fits its type.
    const char* edits[] = {
        R"({"money": -1})", R"({"money": -2147483648})", R"({"level": 4})",
        R"({"level": 0})",  R"({"fighters": []})",
    };
    for (const char* edit : edits) {
        Json j = Json::parse(Good);
        j.merge_patch(Json::parse(edit));
        EXPECT_NO_THROW(MainModelFromJson(j)) << edit;
    }
    const std::pair<const char*, const char*> fighterEdits[] = {
        {"rank", R"("master")"},
        {"id", "0"},
        {"id", "-3.5"},
        {"cell", "[1, -1, 0]"},
        {"cell", "[9, 9, 9]"},
        {"level", "-1"},
        {"level", "99"},
        // The roster arranges these itself: a cell taken twice, a rank or weapon by its number.
        {"cell", "[1, 0, 0]"},
        {"rank", R"("7")"},
        {"weapon", R"("-1")"},
    };
    for (const auto& [field, value] : fighterEdits) {
        Json j = Json::parse(Good);
        j["fighters"][1][field] = Json::parse(value);
        EXPECT_NO_THROW(MainModelFromJson(j)) << field << " " << value;
    }
    Json noLeader = Json::parse(Good);
    noLeader["fighters"].erase(0);
    EXPECT_EQ(MainModelFromJson(noLeader).BotModels.Count(), 1u) << "a squad without a leader plays";
    Json keyed = Json::parse(Good);
    // The key now differs from the id, and the dictionary entry follows the key. This keeps apart
    // two values that are normally equal.
    keyed["fighters"][1]["key"] = 12.5;
    EXPECT_EQ(MainModelFromJson(keyed).BotModels.At(1).Key, 12.5) << "a damaged ID keeps its key";
    Json leaderSecond = Json::parse(Good);
    // The order of the list becomes the order of the squad, so the converter does not move the
    // leader to the front.
    std::swap(leaderSecond["fighters"][0], leaderSecond["fighters"][1]);
    MainModel m = MainModelFromJson(leaderSecond);
    EXPECT_EQ(m.BotModels.At(0).Value->BotRang, BotRang::slave);  // kept as written
}

}  // namespace
}  // namespace boltsquad
