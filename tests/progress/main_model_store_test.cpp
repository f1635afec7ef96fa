/*
 * Checks writing and reading MainModel.save, a stream of records in the .NET binary serialization
 * format, and what the game does when its bytes are damaged. Most tests encode a known record,
 * change some bytes, write them as the save and load it. Without a backup a damaged save gives a
 * new record, one "Data not found" line and a line with the reason; with the backup that SaveData
 * leaves, the saved record comes back. The byte patterns follow the member order and object ids
 * that EncodeMainModel writes, so changing either means changing the patterns.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "progress/main_model_file.h"
#include "support/byte_builder.h"
#include "support/temp_data_folder.h"

namespace boltsquad {
namespace {

namespace fs = std::filesystem;

class MainModelStore : public ::testing::Test {
protected:
    // Writes the file directly and not through SaveData, so no backup appears beside it. Tests
    // that call only this end in a new record, while those that call SaveData first can fall back
    // on the backup.
    void WriteSave(const std::string& bytes) {
        std::ofstream(_folder / "MainModel.save", std::ios::binary) << bytes;
    }
    // The values of a default MainModel. A loaded copy of such a record looks just the same, so
    // tests that must tell the two apart also look for "Data not found" in the log.
    static void ExpectNewRecord(const MainModel& m) {
        EXPECT_TRUE(m.FirstStart);
        EXPECT_EQ(m.MoneyCount, 300);
        EXPECT_FALSE(m.MoneyCountChanged);
        EXPECT_EQ(m.Level, 1);
        EXPECT_EQ(m.BotModels.Count(), 0u);
    }
    // Has to stay above _folder: members are initialized in the order of declaration, and _folder
    // refers to the path held here.
    boltsquad::testing::TemporaryDataFolder _data{"boltsquad-store"};
    const fs::path& _folder = _data.Path();
};

// Each plain field differs from a new record (450 against 300, level 2 against 1, both flags
// reversed), so a load that silently fell back to the defaults would show.
MainModel TwoFighters() {
    MainModel m;
    m.FirstStart = false;
    m.MoneyCount = 450;
    m.MoneyCountChanged = true;
    m.Level = 2;
    m.BotModels.Add(
        1, std::make_shared<BotModel>(1, BotRang::master, WeaponID::machinegun, PlaceID(1, 0, 0), 2));
    auto bought = std::make_shared<BotModel>(0, BotRang::slave, WeaponID::laser, PlaceID(0, 0, 2), 1);
    // Set before Add, so that the dictionary key and the fighter's own ID are the same number.
    bought->ID = 1766400000123.456;
    m.BotModels.Add(bought->ID, bought);
    return m;
}

// Replaces the first occurrence of `from` (which must be present) in a copy of `bytes`.
std::string Patch(std::string bytes, std::string_view from, std::string_view to) {
    auto at = bytes.find(from);
    EXPECT_NE(at, std::string::npos) << "pattern missing";
    // The expectation above records the failure but does not stop the test, and replace would
    // throw if given npos as its position.
    if (at != std::string::npos) bytes.replace(at, from.size(), to);
    return bytes;
}
// Copies the double as it lies in memory. The format stores numbers low byte first, so the
// patterns match on a little-endian machine.
std::string F64(double d) {
    std::string s(8, '\0');
    std::memcpy(s.data(), &d, 8);
    return s;
}
// Spells out raw bytes, with a 32-bit number given low byte first: 2 is written as 2, 0, 0, 0.
std::string B(std::initializer_list<int> bytes) {
    std::string s;
    for (int b : bytes) s.push_back(static_cast<char>(b));
    return s;
}

TEST_F(MainModelStore, MissingFileGivesANewRecordAndOneLogLine) {
    LogCapture log;
    ExpectNewRecord(Data<MainModel>::LoadData(_folder));
    EXPECT_EQ(log.Count("Data not found"), 1);
}

TEST_F(MainModelStore, SavesInTheDataFolderUnderTheTypeName) {
    Data<MainModel>::SaveData(_folder, TwoFighters());
    EXPECT_TRUE(fs::exists(_folder / "MainModel.save"));
    MainModel back = Data<MainModel>::LoadData(_folder);
    EXPECT_EQ(back.MoneyCount, 450);
    ASSERT_EQ(back.BotModels.Count(), 2u);
    EXPECT_EQ(back.BotModels.At(1).Value->ID, 1766400000123.456);
}

TEST_F(MainModelStore, SavingTwiceKeepsOnlyTheSecond) {
    Data<MainModel>::SaveData(_folder, TwoFighters());
    Data<MainModel>::SaveData(_folder, MainModel());
    // The second record has no fighters and is shorter, so a write that did not replace the whole
    // file would leave the tail of the first one. The size check catches that.
    EXPECT_EQ(fs::file_size(_folder / "MainModel.save"), EncodeMainModel(MainModel()).size());
    ExpectNewRecord(Data<MainModel>::LoadData(_folder));
}

TEST_F(MainModelStore, ResetWritesTheGivenRecordAndDeleteToleratesNoFile) {
    Data<MainModel>::SaveData(_folder, TwoFighters());
    Data<MainModel>::ResetData(_folder, MainModel());
    LogCapture log;
    ExpectNewRecord(Data<MainModel>::LoadData(_folder));
    // The stored record has the same values as the fallback, so only the absence of this line
    // proves that it was really read from the file.
    EXPECT_FALSE(log.Contains("Data not found"));
    Data<MainModel>::DeleteData(_folder);
    EXPECT_FALSE(fs::exists(_folder / "MainModel.save"));
    EXPECT_NO_THROW(Data<MainModel>::DeleteData(_folder));
}

TEST_F(MainModelStore, LoadingBringsOutOfRangeValuesBackWithWarnings) {
    MainModel m = TwoFighters();
    // Saving does not check ranges, so level 9 and weapon 7 reach the file. Loading corrects each
    // value by itself, to level 3 and the machinegun, and keeps the rest of the record and both
    // fighters.
    m.Level = 9;
    m.BotModels.At(1).Value->WeaponID = static_cast<WeaponID>(7);
    Data<MainModel>::SaveData(_folder, m);
    LogCapture log;
    MainModel back = Data<MainModel>::LoadData(_folder);
    EXPECT_EQ(back.Level, 3);
    EXPECT_EQ(back.BotModels.Count(), 2u);
    EXPECT_EQ(back.BotModels.At(1).Value->WeaponID, WeaponID::machinegun);
    EXPECT_TRUE(log.Contains("saved level 9 is above the last level 3; playing level 3"));
    EXPECT_FALSE(log.Contains("Data not found"));
}

TEST_F(MainModelStore, EveryTruncationOfARealFileGivesANewRecord) {
    const std::string whole = EncodeMainModel(TwoFighters());
    // Runs from an empty file to one that lacks only its last byte. Even that byte counts, since
    // it is the record that ends the message.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        WriteSave(whole.substr(0, length));
        LogCapture log;
        MainModel m = Data<MainModel>::LoadData(_folder);
        ASSERT_EQ(log.Count("Data not found"), 1) << "length " << length;
        ASSERT_EQ(m.MoneyCount, 300) << "length " << length;
        ASSERT_EQ(m.BotModels.Count(), 0u) << "length " << length;
    }
}

struct Damage {
    const char* Name;
    std::string Bytes;
    const char* Why;  // part of the detailed log line
};

TEST_F(MainModelStore, DamagedFilesGiveANewRecord) {
    const std::string good = EncodeMainModel(TwoFighters());
    // Without fighters, the reference to the comparer (9, then id 4) is followed by a HashSize of
    // 0 and the next record's type 4. One case below puts a run of nulls in place of that
    // reference, which is allowed only among the elements of an array.
    const std::string empty = EncodeMainModel(MainModel());
    // The start of the first fighter's class record: record type 5, object id 7, then the name's
    // length 8 and the name. The long pattern makes sure that Patch hits this record and not an
    // earlier chance match.
    const std::string botRecord = B({5, 7, 0, 0, 0, 8}) + "BotModel";
    // String lengths hold seven bits per byte, low bits first: FF FF FF FF 07 is 2147483647, far
    // past the end of the stream, while a sixth byte is refused as such. In the dictionary
    // patterns 2, 0, 0, 0 is Version, 9, 4, 0, 0, 0 the comparer reference and 3, 0, 0, 0
    // HashSize; two pairs cannot fit a HashSize of 1 or a Version of 0. The type cases turn Int32
    // (8) into UInt32 (15) and Double (6) into Int64 (9), which have the same width, so only the
    // type check can notice.
    const Damage cases[] = {
        {"empty file", "", "empty stream"},
        {"not a stream", "MainModel: 450 money\n", "not a serialized stream"},
        {"flipped type code", Patch(good, botRecord, B({0x17, 7, 0, 0, 0, 8}) + "BotModel"),
         "unknown record type 23"},
        {"remote call record", Patch(good, botRecord, B({21, 7, 0, 0, 0, 8}) + "BotModel"),
         "unsupported record type 21"},
        {"huge string length",
         Patch(good, B({1, 0, 0, 0, 9}) + "MainModel", B({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x07})),
         "longer than the stream"},
        {"overlong string length",
         Patch(good, B({1, 0, 0, 0, 9}) + "MainModel", B({1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x01})),
         "bad string length"},
        {"huge array length",
         Patch(good, B({7, 5, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0}),
               B({7, 5, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})),
         "array of more than"},
        {"huge member count",
         Patch(good, B({9}) + "MainModel" + B({5, 0, 0, 0}),
               B({9}) + "MainModel" + B({0xFF, 0xFF, 0xFF, 0x7F})),
         "member count"},
        {"reference to a missing id", Patch(good, B({9, 3, 0, 0, 0}), B({9, 99, 0, 0, 0})),
         "reference to missing object id 99"},
        {"self-reference", Patch(good, B({9, 3, 0, 0, 0}), B({9, 1, 0, 0, 0})), "reached twice"},
        {"a fighter that is the dictionary", Patch(good, B({9, 7, 0, 0, 0}), B({9, 3, 0, 0, 0})),
         "reached twice"},
        {"two entries sharing a fighter", Patch(good, B({9, 9, 0, 0, 0}), B({9, 7, 0, 0, 0})),
         "reached twice"},
        {"a repeated key", Patch(good, F64(1766400000123.456), F64(1)), "a key appears twice in BotModels"},
        {"a different root type", Patch(good, B({0, 1, 0, 0, 0}), B({0, 3, 0, 0, 0})), "not a MainModel"},
        {"a missing root", Patch(good, B({0, 1, 0, 0, 0}), B({0, 42, 0, 0, 0})),
         "root object id 42 is missing"},
        {"duplicate object id", Patch(good, B({1, 9, 0, 0, 0, 7, 0, 0, 0}), B({1, 7, 0, 0, 0, 7, 0, 0, 0})),
         "defined twice"},
        {"undefined class metadata",
         Patch(good, B({1, 9, 0, 0, 0, 7, 0, 0, 0}), B({1, 9, 0, 0, 0, 77, 0, 0, 0})),
         "class metadata id 77"},
        {"undefined library", Patch(good, B({12, 2, 0, 0, 0}), B({12, 6, 0, 0, 0})),
         "library id 2 is not defined"},
        {"bad version", Patch(good, B({1, 0, 0, 0, 0, 0, 0, 0, 12}), B({2, 0, 0, 0, 0, 0, 0, 0, 12})),
         "unsupported format version"},
        {"no message end", good.substr(0, good.size() - 1) + B({10}), "unexpected record type 10"},
        {"null run outside an array",
         Patch(empty, B({9, 4, 0, 0, 0, 0, 0, 0, 0, 4}), B({13, 1, 0, 0, 0, 0, 4})), "outside an array"},
        // A structure that is not the game's: a member misnamed, or of another type.
        {"the pairs member misnamed", Patch(good, "KeyValuePairs", "KeyValuePairz"),
         "HashSize of 3 but no KeyValuePairs"},
        {"the hash size misnamed", Patch(good, "HashSize", "HashSizf"), "has no member HashSize"},
        {"fewer buckets than pairs",
         Patch(good, B({2, 0, 0, 0, 9, 4, 0, 0, 0, 3, 0, 0, 0}), B({2, 0, 0, 0, 9, 4, 0, 0, 0, 1, 0, 0, 0})),
         "more than its HashSize of 1"},
        {"fewer changes than pairs",
         Patch(good, B({2, 0, 0, 0, 9, 4, 0, 0, 0, 3, 0, 0, 0}), B({0, 0, 0, 0, 9, 4, 0, 0, 0, 3, 0, 0, 0})),
         "more than its Version of 0"},
        {"money of another type",
         Patch(good, B({0, 0, 0, 0, 3, 1, 8, 1, 8}), B({0, 0, 0, 0, 3, 1, 15, 1, 8})),
         "MoneyCount of MainModel object 1 is not a 32-bit integer"},
        {"an id of another type", Patch(good, B({0, 4, 4, 4, 0, 6}), B({0, 4, 4, 4, 0, 9})),
         "ID of BotModel object 7 is not a finite Double"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        WriteSave(c.Bytes);
        // A fresh capture for each round, so that the reason found below belongs to this case and
        // not to an earlier one.
        LogCapture log;
        // No part of a damaged save is used, even where the money or level could still be read:
        // the whole record is new.
        ExpectNewRecord(Data<MainModel>::LoadData(_folder));
        EXPECT_EQ(log.Count("Data not found"), 1);
        EXPECT_TRUE(log.Contains(c.Why)) << (log.Lines().empty() ? "" : log.Lines().back().Text);
    }
}

// The damaged bytes are kept whole beside the save, where the next save cannot overwrite them.
TEST_F(MainModelStore, LoadingADamagedFileKeepsItAsItWas) {
    std::string damaged = EncodeMainModel(TwoFighters());
    damaged.resize(damaged.size() / 2);
    WriteSave(damaged);
    LogCapture log;
    Data<MainModel>::LoadData(_folder);
    // Saving after the load is the point of the test: it overwrites MainModel.save, so the old
    // bytes survive only if the load had already put them elsewhere.
    Data<MainModel>::SaveData(_folder, MainModel());
    std::ifstream in(_folder / "MainModel.save.damaged", std::ios::binary);
    std::string after((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(after, damaged);
}

// ---- The backup beside the save

// A save that cannot be loaded but whose backup can loses nothing: the backup is loaded, the game
// says so, the damaged file is kept, and the save is the backup again.
TEST_F(MainModelStore, ADamagedSaveWithAGoodBackupLoadsTheBackup) {
    // Compared below with the restored save byte for byte, which works because encoding the same
    // record gives the same bytes again.
    const std::string good = EncodeMainModel(TwoFighters());
    const Damage cases[] = {
        {"cut short", good.substr(0, good.size() / 2), "cannot load"},
        {"the pairs member misnamed", Patch(good, "KeyValuePairs", "KeyValuePairz"), "no KeyValuePairs"},
        {"not a save", "MainModel: 450 money\n", "not a serialized stream"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Empties the folder, so the .damaged file read below was made by this case.
        for (const auto& entry : fs::directory_iterator(_folder)) fs::remove(entry.path());
        // Leaves both a save and its backup. WriteSave then damages the save alone.
        Data<MainModel>::SaveData(_folder, TwoFighters());
        WriteSave(c.Bytes);
        LogCapture log;
        const MainModel m = Data<MainModel>::LoadData(_folder);
        EXPECT_EQ(m.BotModels.Count(), 2u);
        EXPECT_EQ(m.MoneyCount, 450);
        EXPECT_FALSE(log.Contains("Data not found"));
        EXPECT_TRUE(log.Contains("loaded its backup MainModel.save.bak")) << log.Lines().front().Text;
        EXPECT_TRUE(log.Contains(c.Why));
        std::ifstream kept(_folder / "MainModel.save.damaged", std::ios::binary);
        // The empty braces make a default stream iterator, which marks the end of the file, so the
        // whole kept copy is compared.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), c.Bytes);
        std::ifstream save(_folder / "MainModel.save", std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(save), {}), good);
    }
}

// A flipped bit in every byte of a real save (each byte's bit in turn), with the backup the game
// keeps: the game loads the record it saved, or says that the save changed. A fighter never goes
// missing unnoticed.
TEST_F(MainModelStore, NoBitFlipOfASaveGoesUnnoticed) {
    const MainModel saved = TwoFighters();
    const std::string good = EncodeMainModel(saved);
    int restored = 0, reported = 0;
    // Saved once before the loop, so the backup comes from the intact record while each round
    // replaces only the save.
    Data<MainModel>::SaveData(_folder, saved);
    for (std::size_t byte = 0; byte < good.size(); ++byte) {
        // Picks one bit per byte and moves it along: byte 0 gives bit 0, byte 9 gives 9 * 8 + 1 =
        // 73, which is bit 1 of that byte. All eight positions take their turn with only one load
        // per byte.
        const std::size_t bit = byte * 8 + byte % 8;
        fs::remove(_folder / "MainModel.save.damaged");
        std::string flipped = good;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        WriteSave(flipped);
        LogCapture log;
        const MainModel m = Data<MainModel>::LoadData(_folder);
        // Comparing the encoded bytes covers the whole record, every fighter's fields included,
        // without listing them here.
        const bool same = EncodeMainModel(m) == good;
        if (same) ++restored;
        else if (log.Contains("differs from its backup")) ++reported;
        else ADD_FAILURE() << "bit " << bit << " changed the record unnoticed";
        ASSERT_TRUE(same || m.BotModels.Count() == 2u || log.Contains("differs from its backup")) << bit;
    }
    // Both outcomes have to occur at least once, otherwise one of the two branches above would
    // have gone untested.
    EXPECT_GT(restored, 0);
    EXPECT_GT(reported, 0);
}

// Without a backup (a save from another program), a flip that the format still reads may change
// a value, but a flip that loses the squad's structure is a damaged file, never a smaller squad.
TEST_F(MainModelStore, WithoutABackupNoSingleBitFlipLosesAFighterSilently) {
    const std::string good = EncodeMainModel(TwoFighters());
    // Decodes in memory without touching the disk, so here every bit of every byte can be tried.
    for (std::size_t bit = 0; bit < good.size() * 8; ++bit) {
        std::string flipped = good;
        flipped[bit / 8] = static_cast<char>(flipped[bit / 8] ^ (1 << (bit % 8)));
        LogCapture log;
        try {
            const MainModel m = DecodeMainModel(flipped);
            // A flip may change a value unnoticed, but a squad of any size other than two must
            // have left a line in the log.
            EXPECT_TRUE(m.BotModels.Count() == 2u || !log.Lines().empty()) << "bit " << bit;
        } catch (const nrbf::FormatError&) {
        }
    }
}

// A save whose dictionary's KeyValuePairs (object 5) is the array record `pairs`, or whose root
// member BotModels refers straight to it (`direct`).
std::string SaveWithPairs(const std::string& pairs, bool direct = false) {
    const std::string lib = "Boltsquad, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
    const std::string dict = "System.Collections.Generic.Dictionary`2[[System.Double],[BotModel]]";
    const std::string cmp = "System.Collections.Generic.GenericEqualityComparer`1[[System.Double]]";
    // Builds the stream by hand, since EncodeMainModel writes only well-formed pairs. The objects
    // are 1 the model, 3 the dictionary, 4 its comparer and 5 whatever `pairs` holds, so that
    // record has to give itself the id 5.
    boltsquad::testing::Bytes b;
    // clang-format off
    b.Header(1).U8(12).I32(2).Str(lib);
    b.U8(5).I32(1).Str("MainModel").I32(5).Str("FirstStart").Str("MoneyCount").Str("MoneyCountChanged").Str("Level").Str("BotModels");
    // One kind per member, 0 for a primitive and 3 for a system class, then the details in the
    // same order: Boolean (1), Int32 (8), Boolean, Int32 and the dictionary's type name. The
    // closing 2 is the library declared above.
    b.U8(0).U8(0).U8(0).U8(0).U8(3).U8(1).U8(8).U8(1).U8(8).Str(dict).I32(2);
    // The member values in the order of the names: false, 450, true, 2 and a reference (9) to the
    // dictionary, or straight to the array when `direct` is set.
    b.U8(0).I32(450).U8(1).I32(2).U8(9).I32(direct ? 5 : 3);
    // Record type 4 is a system class, which names no library, so there is no library id at its
    // end as there is for the model.
    b.U8(4).I32(3).Str(dict).I32(4).Str("Version").Str("Comparer").Str("HashSize").Str("KeyValuePairs");
    b.U8(0).U8(3).U8(0).U8(3).U8(8).Str(cmp).U8(8).Str("Pair[]");
    // Version 1, the comparer as object 4, HashSize 3 and the pairs as object 5. A HashSize above
    // 0 says that the dictionary has storage, so the reader cannot take it for an empty one and
    // pass over the array.
    b.I32(1).U8(9).I32(4).I32(3).U8(9).I32(5);
    // The comparer has no members, so its record ends with the count 0. The array and the end of
    // the message (11) follow.
    b.U8(4).I32(4).Str(cmp).I32(0);
    // clang-format on
    return b.S + pairs + B({11});
}

// Arrays of every element kind where the pairs (objects) belong.
std::vector<std::pair<std::string, std::string>> ArraysWherePairsBelong() {
    using boltsquad::testing::Bytes;
    // Pairs of a readable name for the trace and the bytes of one array record, each with object
    // id 5 as SaveWithPairs expects.
    std::vector<std::pair<std::string, std::string>> arrays;
    // code, the bytes of one value
    const std::pair<int, std::string> primitives[] = {
        {1, B({1})},
        {2, B({7})},
        {3, "a"},
        {5, B({3}) + "1.5"},
        {6, F64(2.5)},
        {7, B({1, 0})},
        {8, B({1, 0, 0, 0})},
        {9, std::string(8, 1)},
        {10, B({1})},
        {11, B({0, 0, 0x80, 0x3f})},
        {12, std::string(8, 1)},
        {13, std::string(8, 1)},
        {14, B({1, 0})},
        {15, B({1, 0, 0, 0})},
        {16, std::string(8, 1)},
    };
    for (const auto& [code, value] : primitives) {
        Bytes a;
        // Record type 15 holds primitives: the id, a length of 2 and the type code once, followed
        // by the two bare values.
        a.U8(15).I32(5).I32(2).U8(code);
        arrays.emplace_back("primitive array of type " + std::to_string(code), a.S + value + value);
        Bytes o;  // the same numbers as typed members of an object array
        // Record type 16 holds objects, so each element carries its own prefix: 8 for a typed
        // primitive, then the type code. The first prefix is written here, the second is joined on
        // below.
        o.U8(16).I32(5).I32(2).U8(8).U8(code);
        arrays.emplace_back("object array of typed type " + std::to_string(code),
                            o.S + value + B({8, code}) + value);
    }
    Bytes strings;
    // Three strings in the three ways the format allows: a new string (6) with id 6, a null (10)
    // and a reference (9) back to string 6.
    strings.U8(17).I32(5).I32(3).U8(6).I32(6).Str("key").U8(10).U8(9).I32(6);
    arrays.emplace_back("string array", strings.S);
    Bytes nulls;
    // The 300 elements are all null, in two runs: 255 with a one-byte count (13) and 45 with a
    // four-byte count (14).
    nulls.U8(16).I32(5).I32(300).U8(13).U8(255).U8(14).I32(45);
    arrays.emplace_back("object array of null runs", nulls.S);
    Bytes binary;
    // Record type 7 describes its own shape: 0 for a single dimension, rank 1, length 2, then
    // primitive elements of type Int32 (8) with the values 1 and 2.
    binary.U8(7).I32(5).U8(0).I32(1).I32(2).U8(0).U8(8).I32(1).I32(2);
    arrays.emplace_back("binary array of Int32", binary.S);
    Bytes rectangular;
    rectangular.U8(7).I32(5).U8(2).I32(2).I32(1).I32(2).U8(1).U8(6).I32(7).Str("x").U8(10);
    // Shape 2 is rectangular, with rank 2 and lengths 1 and 2, so 1 * 2 = 2 elements follow: the
    // string "x" as object 7 and a null.
    arrays.emplace_back("rectangular string array", rectangular.S);
    Bytes nested;  // an array of arrays of numbers
    nested.U8(16).I32(5).I32(1).U8(15).I32(6).I32(1).U8(8).I32(3);
    arrays.emplace_back("array of primitive arrays", nested.S);
    return arrays;
}

TEST_F(MainModelStore, ArraysOfAnyKindWhereObjectsBelongGiveANewRecord) {
    for (const auto& [name, pairs] : ArraysWherePairsBelong()) {
        // Each array is tried in both places: inside the dictionary, where pairs belong, and as
        // BotModels itself, where the dictionary belongs.
        for (bool direct : {false, true}) {
            SCOPED_TRACE(name + (direct ? " as BotModels" : " as KeyValuePairs"));
            WriteSave(SaveWithPairs(pairs, direct));
            LogCapture log;
            ExpectNewRecord(Data<MainModel>::LoadData(_folder));
            EXPECT_EQ(log.Count("Data not found"), 1);
        }
    }
}

TEST_F(MainModelStore, BytesAfterTheMessageEndAreIgnoredWithAWarning) {
    // The added text is 32 characters long, the number expected in the warning. Extra bytes are
    // harmless to the record before them, unlike missing ones, so the save still loads.
    WriteSave(EncodeMainModel(TwoFighters()) + "trailing bytes of another writer");
    LogCapture log;
    MainModel m = Data<MainModel>::LoadData(_folder);
    EXPECT_FALSE(log.Contains("Data not found"));
    EXPECT_EQ(m.MoneyCount, 450);
    EXPECT_EQ(m.BotModels.Count(), 2u);
    EXPECT_TRUE(log.Contains("32 bytes after the message end; they are ignored"));
}

TEST_F(MainModelStore, ARootOfAnotherTypeIsNamedReadably) {
    // The dictionary (object 3) as the root.
    WriteSave(Patch(EncodeMainModel(TwoFighters()), B({0, 1, 0, 0, 0}), B({0, 3, 0, 0, 0})));
    LogCapture log;
    ExpectNewRecord(Data<MainModel>::LoadData(_folder));
    // The type is printed without the namespaces and assembly details that the stream holds, so
    // that the line can be read.
    EXPECT_TRUE(log.Contains("the root object is a Dictionary<Double, BotModel>, not a MainModel"))
        << log.Lines().back().Text;
}

}  // namespace
}  // namespace boltsquad
