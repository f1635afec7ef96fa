/*
 * Runs the save tool's show, export, import and reset functions on a temporary data folder and
 * checks their return codes, their text and the bytes they leave on disk. A typical test writes a
 * record, keeps its bytes, exports it to JSON, resets the folder, imports the JSON and expects the
 * same bytes again. Other tests feed in damaged, oversized or locked input and expect a return of
 * 1. Output and error text pile up in two streams shared by the calls of a test, so a test clears
 * them where an earlier message could satisfy a later check.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <limits>
#include <sstream>

#include <nlohmann/json.hpp>

#include "content/save_tool.h"
#include "core/data_store.h"
#include "engine/core/data_folder.h"
#include "engine/core/log.h"
#include "progress/main_model_file.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

namespace fs = std::filesystem;

class SaveTool : public ::testing::Test {
protected:
    // Binary mode keeps the bytes as given on every platform. The stream is a temporary, so the
    // file is flushed and closed before the next statement reads it.
    void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
    // Returns the whole file; one that cannot be opened gives an empty string, not an error.
    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }
    // Must name the same file that Data<MainModel>::SaveData writes, since tests save through one
    // and read back through the other.
    fs::path Save() const { return _folder / "MainModel.save"; }
    static MainModel Squad() {
        MainModel m;
        m.FirstStart = false;
        m.MoneyCount = 450;
        m.BotModels.Add(
            1, std::make_shared<BotModel>(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 2));
        return m;
    }
    boltsquad::testing::TemporaryDataFolder _data{"boltsquad-tool"};
    // Bound to the path inside _data, so _data has to stay declared above it: members are
    // initialized in declaration order.
    const fs::path& _folder = _data.Path();
    std::ostringstream _out, _err;
};

TEST_F(SaveTool, ShowPrintsTheRecordAsJson) {
    Data<MainModel>::SaveData(_folder, Squad());
    EXPECT_EQ(SaveShow(_folder, std::nullopt, _out, _err), 0);
    auto json = nlohmann::json::parse(_out.str());
    EXPECT_EQ(json["money"], 450);
    EXPECT_EQ(json["fighters"][0]["weapon"], "machinegun");
    EXPECT_EQ(json["fighters"][0]["cell"], nlohmann::json::array({1, 0, 0}));
}

TEST_F(SaveTool, ShowSaysWhyAFileCannotBeRead) {
    std::string bytes = EncodeMainModel(Squad());
    const std::size_t cut = bytes.size() - 3;  // inside the last fighter's Level
    Write(_folder / "cut.save", bytes.substr(0, cut));
    EXPECT_EQ(SaveShow(_folder, _folder / "cut.save", _out, _err), 1);
    // A failed show leaves the output stream empty; the reason goes to the error stream alone.
    EXPECT_EQ(_out.str(), "");
    // The reported offset is where the data ran out, which is the shortened length, so cut serves
    // as both the file's size and the expected number.
    EXPECT_NE(_err.str().find("truncated at byte " + std::to_string(cut)), std::string::npos) << _err.str();
    // _err still holds the first message here; the check works because the text looked for next
    // differs from it.
    EXPECT_EQ(SaveShow(_folder, _folder / "none.save", _out, _err), 1);
    EXPECT_NE(_err.str().find("no such file"), std::string::npos);
}

TEST_F(SaveTool, ExportThenImportRestoresTheSave) {
    Data<MainModel>::SaveData(_folder, Squad());
    const std::string before = Read(Save());
    EXPECT_EQ(SaveExport(_folder, _folder / "backup.json", _out, _err), 0);
    // Without the reset the last comparison would pass even if the import wrote nothing, as the
    // old file would still be there.
    EXPECT_EQ(SaveReset(_folder, _out, _err), 0);
    EXPECT_NE(_out.str().find("Clearing data complete"), std::string::npos);
    EXPECT_TRUE(Data<MainModel>::LoadData(_folder).FirstStart);
    EXPECT_EQ(SaveImport(_folder, _folder / "backup.json", _out, _err), 0) << _err.str();
    EXPECT_EQ(Read(Save()), before);
}

// Fighters that never merged stand at level 0, as a fresh game's leader and every purchase do.
TEST_F(SaveTool, ExportThenImportKeepsFightersThatNeverMerged) {
    MainModel fresh;
    fresh.FirstStart = false;
    fresh.BotModels.Add(
        1, std::make_shared<BotModel>(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 0));
    auto bought = std::make_shared<BotModel>(1, BotRang::slave, WeaponID::laser, PlaceID(0, 0, 0), 0);
    // A double holds this value exactly, in steps of 1/4096 at this size, while a 32-bit float
    // moves in steps of 131072. Narrowing it to a float on the way through JSON would show in the
    // byte comparison.
    bought->ID = 1766400000123.25;
    fresh.BotModels.Add(bought->ID, bought);
    Data<MainModel>::SaveData(_folder, fresh);
    const std::string before = Read(Save());
    EXPECT_EQ(SaveExport(_folder, _folder / "backup.json", _out, _err), 0) << _err.str();
    EXPECT_EQ(SaveReset(_folder, _out, _err), 0);
    EXPECT_EQ(SaveImport(_folder, _folder / "backup.json", _out, _err), 0) << _err.str();
    EXPECT_EQ(Read(Save()), before);
}

TEST_F(SaveTool, ABadImportChangesNothingAndNamesTheField) {
    Data<MainModel>::SaveData(_folder, Squad());
    const std::string before = Read(Save());
    struct Case {
        const char* Json;
        const char* Error;
    };
    // The first text breaks off inside the object and fails as JSON. The second parses but names a
    // weapon that does not exist, so its error must give the path to the field.
    const Case cases[] = {
        {"{\"firstStart\": false", "not valid JSON"},
        {R"({"firstStart": false, "money": 5, "moneyChanged": true, "level": 1, "fighters": [
           {"id": 1, "rank": "master", "weapon": "rocket", "cell": [1, 0, 0], "level": 1}]})",
         "fighters[0].weapon: unknown weapon"},
    };
    for (const auto& c : cases) {
        Write(_folder / "bad.json", c.Json);
        // Emptied for each case, so that a match cannot come from the case before.
        _err.str("");
        EXPECT_EQ(SaveImport(_folder, _folder / "bad.json", _out, _err), 1);
        EXPECT_NE(_err.str().find(c.Error), std::string::npos) << _err.str();
        EXPECT_EQ(Read(Save()), before);
    }
    EXPECT_EQ(SaveImport(_folder, _folder / "missing.json", _out, _err), 1);
    EXPECT_EQ(Read(Save()), before);
}

TEST_F(SaveTool, ExportOfAnUnreadableSaveWritesNothing) {
    // These seven characters do not decode as a save, and the failed export must leave no backup
    // file behind.
    Write(Save(), "damaged");
    EXPECT_EQ(SaveExport(_folder, _folder / "backup.json", _out, _err), 1);
    EXPECT_FALSE(fs::exists(_folder / "backup.json"));
}

// Everything the game loads comes back byte for byte through export and import, with the
// warnings the game gives when it brings the record into range.
TEST_F(SaveTool, ExportThenImportGivesBackWhatTheGameLoads) {
    MainModel odd;
    odd.FirstStart = false;
    odd.MoneyCount = -5;
    odd.MoneyCountChanged = true;
    odd.Level = 7;
    // Added before the leader, and its key -3.25 is also below the leader's 1, so it comes first
    // by insertion and by key. That brings out the "moved first" warning.
    auto bought = std::make_shared<BotModel>(0, BotRang::slave, WeaponID::laser, PlaceID(9, -1, 9), -2);
    bought->ID = -3.25;
    odd.BotModels.Add(bought->ID, bought);
    odd.BotModels.Add(1,
                      std::make_shared<BotModel>(1, BotRang::master, WeaponID::shotGun, PlaceID(1, 0, 0), 0));
    Data<MainModel>::SaveData(_folder, odd);
    const std::string before = Read(Save());
    ASSERT_EQ(SaveExport(_folder, _folder / "backup.json", _out, _err), 0) << _err.str();
    ASSERT_EQ(SaveReset(_folder, _out, _err), 0);
    // Drops what the export said, so the warnings checked below come from the import.
    _err.str("");
    ASSERT_EQ(SaveImport(_folder, _folder / "backup.json", _out, _err), 0) << _err.str();
    // The warnings change nothing in the file: level 7 is reported as too high and still stored as
    // 7.
    EXPECT_EQ(Read(Save()), before);
    EXPECT_NE(_err.str().find("warning: saved level 7 is above the last level 3"), std::string::npos)
        << _err.str();
    EXPECT_NE(_err.str().find("was not the first fighter; moved first"), std::string::npos) << _err.str();
    EXPECT_NE(_err.str().find("fighters[0].cell (9, -1, 9) is outside the grid"), std::string::npos)
        << _err.str();
}

// The game keeps the fighters that its grid cannot hold in the save, unplaced: an import takes
// such a squad too, saying what the game will do with it.
TEST_F(SaveTool, ImportTakesASquadLargerThanTheGridWithTheGamesWarning) {
    // An ordered_json keeps its keys as inserted, where the plain json type sorts them.
    nlohmann::ordered_json record = {
        {"firstStart", false}, {"money", 1}, {"moneyChanged", true}, {"level", 1}};
    nlohmann::ordered_json fighters = nlohmann::ordered_json::array();
    // Sixteen fighters are one more than the grid's 15 cells.
    for (int n = 0; n < 16; ++n)
        fighters.push_back({{"id", n + 1},
                            {"rank", n == 0 ? "master" : "slave"},
                            {"weapon", "laser"},
                            {"cell", {n, 0, 0}},
                            {"level", 0}});
    record["fighters"] = fighters;
    Write(_folder / "big.json", record.dump());
    EXPECT_EQ(SaveImport(_folder, _folder / "big.json", _out, _err), 0) << _err.str();
    EXPECT_NE(_err.str().find("fighters: 16 fighters, but the grid holds 15; the game keeps the rest"),
              std::string::npos)
        << _err.str();
    // All 16 load again, including the one the grid has no cell for.
    EXPECT_EQ(Data<MainModel>::LoadData(_folder).BotModels.Count(), 16u);
}

// A tool that would write a save that a running game holds refuses, and changes nothing: the
// game's next save point would write its own record over the tool's.
TEST_F(SaveTool, ImportAndResetRefuseWhileAGameHoldsTheFolder) {
    Data<MainModel>::SaveData(_folder, Squad());
    // Exported before the lock is taken, so the import below has a good file to read and the lock
    // is its only reason to refuse.
    ASSERT_EQ(SaveExport(_folder, _folder / "backup.json", _out, _err), 0);
    const std::string before = Read(Save());
    // Stands in for a running game. It lives in the same process as the tools, so the lock must
    // also keep out a second holder there.
    DataFolderLock game;
    ASSERT_TRUE(game.Acquire(_folder));
    const std::function<int()> tools[] = {
        [this] { return SaveImport(_folder, _folder / "backup.json", _out, _err); },
        [this] { return SaveReset(_folder, _out, _err); },
    };
    for (const auto& tool : tools) {
        _err.str("");
        _out.str("");
        EXPECT_EQ(tool(), 1);
        EXPECT_NE(_err.str().find("another game is using the data folder"), std::string::npos) << _err.str();
        EXPECT_EQ(_out.str(), "");
        EXPECT_EQ(Read(Save()), before);
    }
    // With the lock released the same reset succeeds, which ties the refusals to the lock and not
    // to the folder's contents.
    game.Release();
    EXPECT_EQ(SaveReset(_folder, _out, _err), 0) << "once the game has gone";
}

// Every save the game loads, however it has to bring it into range or arrange its squad, comes
// back through export and import as the same file, with the game's warnings.
TEST_F(SaveTool, EveryExportOfASaveTheGameLoadsIsImportable) {
    // Its ID is its key unless the case says otherwise.
    auto fighter = [](BotRang rank, PlaceID cell, int level = 0) {
        // The 0 marks an ID not yet chosen; the loop over the cases replaces it with the fighter's
        // key.
        return std::make_shared<BotModel>(0, rank, WeaponID::laser, cell, level);
    };
    struct Case {
        const char* What;
        std::function<void(MainModel&)> Edit;
    };
    const Case cases[] = {
        {"no leader",
         [&](MainModel& m) {
             m.BotModels.Add(2, fighter(BotRang::slave, {0, 0, 0}));
         }},
        {"a cell taken twice",
         [&](MainModel& m) {
             m.BotModels.Add(1, fighter(BotRang::master, {1, 0, 0}));
             m.BotModels.Add(2, fighter(BotRang::slave, {1, 0, 0}));
         }},
        {"more fighters than the grid",
         [&](MainModel& m) {
             // Fills rows of five: n = 7 stands in (2, 0, 1). From n = 15 on the third number is
             // 3, past the three rows that 15 cells make.
             for (int n = 0; n < 20; ++n)
                 m.BotModels.Add(n, fighter(n == 0 ? BotRang::master : BotRang::slave, {n % 5, 0, n / 5}));
         }},
        {"an ID other than its key, twice",
         [&](MainModel& m) {
             m.BotModels.Add(1, fighter(BotRang::master, {1, 0, 0}));
             m.BotModels.Add(2, fighter(BotRang::slave, {0, 0, 0}));
             m.BotModels.Add(3, fighter(BotRang::slave, {2, 0, 0}));
             // Two fighters share the ID 9 while their keys differ. The loop below fills in only
             // IDs that are still 0, so both keep it.
             m.BotModels.At(1).Value->ID = 9;
             m.BotModels.At(2).Value->ID = 9;
         }},
        {"a rank and a weapon without a name",
         [&](MainModel& m) {
             m.BotModels.Add(1, fighter(BotRang::master, {1, 0, 0}));
             // Neither 7 here nor -4 below has a name to export, yet both numbers must come back
             // unchanged.
             auto odd = fighter(static_cast<BotRang>(7), {0, 0, 0});
             odd->WeaponID = static_cast<WeaponID>(-4);
             m.BotModels.Add(2, odd);
         }},
        {"money and level at the ends of their range",
         [&](MainModel& m) {
             // The lowest value, -2147483648, has no positive counterpart in 32 bits, so reading
             // the digits first and negating afterwards in that width would overflow.
             m.MoneyCount = std::numeric_limits<std::int32_t>::min();
             m.Level = std::numeric_limits<std::int32_t>::min();
         }},
        {"two leaders, the leader last",
         [&](MainModel& m) {
             m.BotModels.Add(2, fighter(BotRang::slave, {0, 0, 0}));
             m.BotModels.Add(1, fighter(BotRang::master, {1, 0, 0}));
             m.BotModels.Add(3, fighter(BotRang::master, {2, 0, 0}, 99));
         }},
    };
    for (const Case& c : cases) {
        // Adds the case's name to any failure message. A failed ASSERT still leaves the whole
        // test, so the cases after it do not run.
        SCOPED_TRACE(c.What);
        MainModel odd;
        odd.FirstStart = false;
        c.Edit(odd);
        // Runs after the edit, so IDs that a case set itself are kept. Key 0 in the twenty-fighter
        // case simply stays 0.
        for (auto& [key, bot] : odd.BotModels)
            if (bot->ID == 0) bot->ID = key;  // the fighters made above
        const std::string file = EncodeMainModel(odd);
        Write(Save(), file);
        {
            LogCapture loads;
            // Confirms the premise first: the tool only has to carry saves that the game's own
            // decoder accepts.
            ASSERT_NO_THROW(DecodeMainModel(file)) << "the game loads it";
        }
        _err.str("");
        ASSERT_EQ(SaveExport(_folder, _folder / "export.json", _out, _err), 0) << _err.str();
        ASSERT_EQ(SaveReset(_folder, _out, _err), 0);
        ASSERT_EQ(SaveImport(_folder, _folder / "export.json", _out, _err), 0) << _err.str();
        EXPECT_EQ(Read(Save()), file);
    }
}

// A record far larger than any save the game reads is refused before it is built.
TEST_F(SaveTool, AHugeImportIsRefusedAtOnce) {
    std::string json = R"({"firstStart": false, "money": 1, "moneyChanged": true, "level": 1, "fighters": [)";
    // The <= makes one entry more than the limit. Each entry is an empty object without the fields
    // of a fighter, so getting the count message instead of a field error shows that the count is
    // checked first.
    for (std::size_t n = 0; n <= MaxFightersInAFile; ++n) json += (n ? "," : "") + std::string("{}");
    Write(_folder / "huge.json", json + "]}");
    EXPECT_EQ(SaveImport(_folder, _folder / "huge.json", _out, _err), 1);
    EXPECT_NE(_err.str().find("fighters; a save holds at most"), std::string::npos) << _err.str();
}

}  // namespace
}  // namespace boltsquad
