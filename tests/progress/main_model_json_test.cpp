#include <gtest/gtest.h>

#include "progress/main_model_json.h"

namespace boltsquad {
namespace {

using Json = nlohmann::ordered_json;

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
    EXPECT_EQ(m.BotModels.At(1).Key, 1766400000123.456);
    EXPECT_EQ(m.BotModels.At(1).Value->Place, PlaceID(0, 0, 2));
    Json back = MainModelToJson(m);
    EXPECT_EQ(back, Json::parse(Good));
    EXPECT_EQ(back.dump().substr(0, 15), R"({"firstStart":f)");
}

TEST(MainModelJson, NamesTheWrongField) {
    struct Case {
        const char* Edit;  // a JSON merge patch applied to the good record
        const char* Error;
    };
    const Case cases[] = {
        {R"({"money": "450"})", "money: must be a whole number"},
        {R"({"money": -1})", "money: must be from 0 to 2147483647"},
        {R"({"money": 2147483648})", "money: must be from 0 to 2147483647"},
        {R"({"level": 4})", "level: must be from 1 to 3"},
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
    const Case cases[] = {
        {"weapon", R"("rocket")",
         "fighters[1].weapon: unknown weapon \"rocket\" (shotGun, laser, machinegun)"},
        {"rank", R"("Slave")", "fighters[1].rank: unknown rank \"Slave\" (master, slave)"},
        {"rank", R"("master")", "fighters[1].rank: only the first fighter may be the leader (master)"},
        {"id", "1", "fighters[1].id: repeats the id of fighters[0]"},
        {"id", "0", "fighters[1].id: must be a number above 0"},
        {"id", R"("7")", "fighters[1].id: must be a number above 0"},
        {"cell", "[1, 0, 0]", "fighters[1].cell: repeats the cell of fighters[0]"},
        {"cell", "[1, 0]", "fighters[1].cell: must be a list of three indices [i, j, k]"},
        {"cell", "[1, -1, 0]", "fighters[1].cell[1]: must be from 0 to 2147483647"},
        {"level", "-1", "fighters[1].level: must be from 0 to 2147483647"},
        {"speed", "3", "fighters[1].speed: unknown field"},
    };
    for (const auto& c : cases) {
        Json j = Json::parse(Good);
        j["fighters"][1][c.Field] = Json::parse(c.Value);
        try {
            MainModelFromJson(j);
            ADD_FAILURE() << c.Field << " " << c.Value;
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(std::string(e.what()), c.Error);
        }
    }
    Json noLeader = Json::parse(Good);
    noLeader["fighters"].erase(0);
    EXPECT_THROW(MainModelFromJson(noLeader), std::invalid_argument);
    EXPECT_THROW(MainModelFromJson(Json::array()), std::invalid_argument);
}

}  // namespace
}  // namespace boltsquad
