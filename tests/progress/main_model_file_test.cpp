/*
 * Checks the binary save format of MainModel in both directions. Expected bytes are put together
 * by hand with Bytes and compared with the output of EncodeMainModel, which pins the written
 * layout; further models are encoded, decoded and compared field by field. The last stream, made
 * partly with Writer and partly with Bytes, keeps to the same format but differs in names, member
 * order and record kinds, so decoding has to go by member names and object ids rather than by
 * position.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/nrbf_writer.h"
#include "progress/main_model_file.h"
#include "support/byte_builder.h"

namespace boltsquad {
namespace {

using boltsquad::testing::Bytes;

std::shared_ptr<BotModel> Bot(double id, BotRang r, WeaponID w, PlaceID p, int level) {
    auto b = std::make_shared<BotModel>(0, r, w, p, level);
    b->ID = id;
    return b;
}

// The second key has a fraction and thirteen digits before the point, so a format that narrowed
// doubles would not reproduce it.
MainModel TwoFighters() {
    MainModel m;
    m.FirstStart = false;
    m.MoneyCount = 450;
    m.MoneyCountChanged = true;
    m.Level = 2;
    m.BotModels.Add(1, Bot(1, BotRang::master, WeaponID::machinegun, {1, 0, 0}, 2));
    m.BotModels.Add(1766400000123.456, Bot(1766400000123.456, BotRang::slave, WeaponID::laser, {0, 0, 2}, 1));
    return m;
}

const std::string Lib = "Boltsquad, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
const std::string Dbl =
    "System.Double, mscorlib, Version=4.0.0.0, Culture=neutral, PublicKeyToken=b77a5c561934e089";
// Strings at namespace scope are initialised top to bottom within the file, so Args has to follow
// Lib and Dbl, and Dict and Pair have to follow Args.
const std::string Args = "[[" + Dbl + "],[BotModel, " + Lib + "]]";
const std::string Dict = "System.Collections.Generic.Dictionary`2" + Args;
const std::string Cmp = "System.Collections.Generic.GenericEqualityComparer`1[[" + Dbl + "]]";
const std::string Pair = "System.Collections.Generic.KeyValuePair`2" + Args;

// clang-format off
// Record type, then fields, as the format lays them out.
Bytes Start() {
    Bytes b;
    b.U8(0).I32(1).I32(-1).I32(1).I32(0);  // header: root 1, header -1, version 1.0
    b.U8(12).I32(2).Str(Lib);              // library 2
    return b;
}
// Member names come first, then a kind for each, then the type details, the library and last the
// values. The five values must keep the order of the five names.
void MainModelRecord(Bytes& b, bool firstStart, int money, bool changed, int level) {
    b.U8(5).I32(1).Str("MainModel").I32(5);
    b.Str("FirstStart").Str("MoneyCount").Str("MoneyCountChanged").Str("Level").Str("BotModels");
    b.U8(0).U8(0).U8(0).U8(0).U8(3);  // Primitive x4, SystemClass
    b.U8(1).U8(8).U8(1).U8(8).Str(Dict);  // Boolean, Int32, Boolean, Int32, the dictionary's name
    b.I32(2);                               // library id
    b.U8(firstStart).I32(money).U8(changed).I32(level).U8(9).I32(3);  // BotModels -> reference to 3
}
void Comparer(Bytes& b) { b.U8(4).I32(4).Str(Cmp).I32(0); }

// Object ids come from one counter, with 2 taken by the library: 1 is the model, 3 the dictionary,
// 4 the comparer, 5 the pair array. Pairs, enumerations and places are written in line and carry
// negative ids, so -6 and -8 alternate with the referenced fighters 7 and 9. The fighters
// themselves follow after the array that refers to them.
TEST(MainModelFile, WritesTheTwoFighterRecordByteForByte) {
    Bytes b = Start();
    MainModelRecord(b, false, 450, true, 2);
    b.U8(4).I32(3).Str(Dict).I32(4).Str("Version").Str("Comparer").Str("HashSize").Str("KeyValuePairs");
    b.U8(0).U8(3).U8(0).U8(3).U8(8).Str(Cmp).U8(8).Str(Pair + "[]");
    b.I32(2).U8(9).I32(4).I32(3).U8(9).I32(5);  // Version 2, Comparer -> 4, HashSize 3, pairs -> 5
    Comparer(b);
    b.U8(7).I32(5).U8(0).I32(1).I32(2).U8(3).Str(Pair);  // binary array 5: Single, rank 1, length 2
    b.U8(4).I32(-6).Str(Pair).I32(2).Str("key").Str("value").U8(0).U8(4).U8(6).Str("BotModel").I32(2);
    b.F64(1).U8(9).I32(7);  // key 1, value -> 7
    // The second pair has the same type, so it gives just its own id, the id of the pair that
    // described the members, and the values.
    b.U8(1).I32(-8).I32(-6).F64(1766400000123.456).U8(9).I32(9);
    b.U8(5).I32(7).Str("BotModel").I32(5).Str("ID").Str("BotRang").Str("WeaponID").Str("Place").Str("Level");
    b.U8(0).U8(4).U8(4).U8(4).U8(0).U8(6).Str("BotRang").I32(2).Str("WeaponID").I32(2).Str("PlaceID").I32(2).U8(8);
    b.I32(2);
    b.F64(1);
    // An enumeration is written as a class with one Int32 named value__: master is 0 and
    // machinegun 2. The first use describes the type and later ones refer back to it, as slave
    // does with -10.
    b.U8(5).I32(-10).Str("BotRang").I32(1).Str("value__").U8(0).U8(8).I32(2).I32(0);   // master
    b.U8(5).I32(-11).Str("WeaponID").I32(1).Str("value__").U8(0).U8(8).I32(2).I32(2);  // machinegun
    b.U8(5).I32(-12).Str("PlaceID").I32(3).Str("i").Str("j").Str("k").U8(0).U8(0).U8(0).U8(8).U8(8).U8(8).I32(2);
    b.I32(1).I32(0).I32(0);
    b.I32(2);  // Level
    b.U8(1).I32(9).I32(7).F64(1766400000123.456);
    b.U8(1).I32(-13).I32(-10).I32(1);  // slave
    b.U8(1).I32(-14).I32(-11).I32(1);  // laser
    b.U8(1).I32(-15).I32(-12).I32(0).I32(0).I32(2);
    b.I32(1);
    b.U8(11);

    EXPECT_EQ(EncodeMainModel(TwoFighters()), b.S);
}

TEST(MainModelFile, WritesAnEmptyDictionaryWithoutPairs) {
    Bytes b = Start();
    MainModelRecord(b, true, 300, false, 1);
    // With no entries the dictionary has three members rather than four: the pair array is left
    // out, not written as null or empty. Version and HashSize are both 0.
    b.U8(4).I32(3).Str(Dict).I32(3).Str("Version").Str("Comparer").Str("HashSize");
    b.U8(0).U8(3).U8(0).U8(8).Str(Cmp).U8(8);
    b.I32(0).U8(9).I32(4).I32(0);
    Comparer(b);
    b.U8(11);

    EXPECT_EQ(EncodeMainModel(MainModel()), b.S);
}
// clang-format on

void ExpectSame(const MainModel& a, const MainModel& b) {
    EXPECT_EQ(a.FirstStart, b.FirstStart);
    EXPECT_EQ(a.MoneyCount, b.MoneyCount);
    EXPECT_EQ(a.MoneyCountChanged, b.MoneyCountChanged);
    EXPECT_EQ(a.Level, b.Level);
    // A differing count ends the helper here, before At is called with an index the other
    // dictionary may not have.
    ASSERT_EQ(a.BotModels.Count(), b.BotModels.Count());
    for (std::size_t n = 0; n < a.BotModels.Count(); ++n) {
        const auto& x = a.BotModels.At(n);
        const auto& y = b.BotModels.At(n);
        // Comparing the bytes asks for the same double down to the last bit; == would accept 0.0
        // for -0.0.
        EXPECT_EQ(std::memcmp(&x.Key, &y.Key, sizeof(double)), 0) << "key of entry " << n;
        EXPECT_EQ(std::memcmp(&x.Value->ID, &y.Value->ID, sizeof(double)), 0) << "ID of entry " << n;
        EXPECT_EQ(x.Value->BotRang, y.Value->BotRang);
        EXPECT_EQ(x.Value->WeaponID, y.Value->WeaponID);
        EXPECT_EQ(x.Value->Place, y.Value->Place);
        EXPECT_EQ(x.Value->Level, y.Value->Level);
    }
}

// Builds 75 fighters, with money at the Int32 maximum. Weapons cycle through three values, levels
// run from 1 to 4, and places spread over a 5 x 5 x 3 grid: n = 74 gives (4, 4, 2).
MainModel FullSquad() {
    MainModel m;
    m.FirstStart = false;
    m.MoneyCount = 2147483647;
    m.Level = 3;
    m.BotModels.Add(1, Bot(1, BotRang::master, WeaponID::machinegun, {1, 0, 0}, 4));
    // Descending keys, so that a reader that sorted would be caught.
    for (int n = 74; n >= 1; --n) {
        double id = 1766400000000.0 + n * 37.125 + 0.001;
        m.BotModels.Add(id, Bot(id, BotRang::slave, static_cast<WeaponID>(n % 3),
                                {n % 5, (n / 5) % 5, n / 25}, 1 + n % 4));
    }
    return m;
}

TEST(MainModelFile, RoundTripsExactlyAndInOrder) {
    MainModel negative;
    negative.MoneyCount = -7;
    negative.Level = -1;
    negative.BotModels.Add(
        0.1, Bot(0.1, BotRang::master, WeaponID::shotGun, {-1, 2147483647, -2147483647 - 1}, 0));
    for (const MainModel& m : {MainModel(), TwoFighters(), FullSquad(), negative}) {
        MainModel back = DecodeMainModel(EncodeMainModel(m));
        ExpectSame(back, m);
    }
    // Entry 1 is the first one added by the descending loop, n = 74: 1766400000000 + 2747.25 +
    // 0.001. It is the largest key, so sorting would have put it last.
    EXPECT_EQ(DecodeMainModel(EncodeMainModel(FullSquad())).BotModels.At(1).Key,
              1766400000000.0 + 74 * 37.125 + 0.001);
}

TEST(MainModelFile, AnEmptiedDictionaryReadsBackEmpty) {
    MainModel m = TwoFighters();
    m.BotModels.Clear();
    EXPECT_EQ(DecodeMainModel(EncodeMainModel(m)).BotModels.Count(), 0u);
}

// Another conforming layout: other library and namespace, another spelling of the generic
// names, members in another order with one unknown, a larger hash size, an enumeration as a
// bare integer, the BotModel without member types, and a string shared through a reference.
std::string OtherLayout(bool withPairs) {
    using namespace nrbf;
    const std::string lib = "Other.Game, Version=2.1.0.0, Culture=neutral, PublicKeyToken=null";
    const std::string dict =
        "System.Collections.Generic.Dictionary`2[[System.Double, System.Private.CoreLib],[Game.BotModel, "
        "Other.Game]]";
    const std::string pair =
        "System.Collections.Generic.KeyValuePair`2[[System.Double, System.Private.CoreLib],[Game.BotModel, "
        "Other.Game]]";
    Writer w;
    w.Header(100, -1);
    w.Library(7, lib);
    w.ClassWithMembersAndTypes(100, "Game.MainModel",
                               {{"Level", PrimitiveType::Int32},
                                {"BotModels", dict},
                                {"Nickname", "System.String"},
                                {"MoneyCountChanged", PrimitiveType::Boolean},
                                {"MoneyCount", PrimitiveType::Int32},
                                {"FirstStart", PrimitiveType::Boolean}},
                               7);
    // Values follow the member list above: Level 3, a reference to the dictionary, null for the
    // member MainModel does not know, then the two flags around the money, 999.
    w.Int32(3);
    w.MemberReference(200);
    w.Null();
    w.Boolean(true);
    w.Int32(999);
    w.Boolean(false);
    w.ClassWithMembersAndTypes(200, dict,
                               withPairs
                                   ? std::initializer_list<MemberSpec>{{"HashSize", PrimitiveType::Int32},
                                                                       {"Version", PrimitiveType::Int32},
                                                                       {"KeyValuePairs", pair + "[]"},
                                                                       {"Comparer", "Cmp"}}
                                   : std::initializer_list<MemberSpec>{{"HashSize", PrimitiveType::Int32},
                                                                       {"Version", PrimitiveType::Int32},
                                                                       {"Comparer", "Cmp"}},
                               0);
    w.Int32(withPairs ? 11 : 0);
    w.Int32(withPairs ? 9 : 0);
    if (withPairs) w.MemberReference(300);
    w.MemberReference(250);
    w.ClassWithMembersAndTypes(250, "Cmp", {}, 0);
    if (withPairs) {
        w.SingleArrayOfSystemClass(300, 2, pair);
        w.ClassWithMembersAndTypes(-301, pair,
                                   {{"value", "Game.BotModel", 7}, {"key", PrimitiveType::Double}}, 0);
        // This pair declares value before key, so the reference precedes the double. The first
        // entry points to 402 although 401 is written earlier in the stream, so entry order has to
        // come from the array.
        w.MemberReference(402);
        w.Double(5.5);
        w.ClassWithId(-302, -301);
        w.MemberReference(401);
        w.Double(2.25);
    }
    // Take hands over the bytes so far. The fighters' records are appended by hand behind them,
    // and the end marker goes last for both variants.
    std::string s = w.Take();
    if (withPairs) {
        // BotModel 401 without member types (ClassWithMembers): every value a record.
        Bytes b;
        // clang-format off
        b.U8(3).I32(401).Str("Game.BotModel").I32(6).Str("Level").Str("Place").Str("Note").Str("WeaponID").Str("BotRang").Str("ID").I32(7);
        b.U8(8).U8(8).I32(2);                                  // Level: a typed Int32
        b.U8(5).I32(-403).Str("Game.PlaceID").I32(3).Str("k").Str("j").Str("i").U8(0).U8(0).U8(0).U8(8).U8(8).U8(8).I32(7);
        b.I32(2).I32(1).I32(0);                                // k, j, i
        b.U8(6).I32(404).Str("spare");                         // Note: a string, shared below
        b.U8(5).I32(-405).Str("Game.WeaponID").I32(1).Str("value__").U8(0).U8(8).I32(7).I32(1);
        b.U8(8).U8(8).I32(1);                                  // BotRang as a bare Int32: slave
        b.U8(8).U8(6).F64(2.25);                               // ID
        // BotModel 402, written after the record that refers to it, typed this time.
        b.U8(5).I32(402).Str("Game.BotModel").I32(6).Str("ID").Str("BotRang").Str("WeaponID").Str("Place").Str("Level").Str("Note");
        b.U8(0).U8(4).U8(4).U8(4).U8(0).U8(1).U8(6).Str("Game.BotRang").I32(7).Str("Game.WeaponID").I32(7).Str("Game.PlaceID").I32(7).U8(8).I32(7);
        b.F64(5.5);
        b.U8(5).I32(-406).Str("Game.BotRang").I32(1).Str("value__").U8(0).U8(8).I32(7).I32(0);
        // Refers to -405, described inside fighter 401, so a type description carries across
        // objects; the value 2 is machinegun.
        b.U8(1).I32(-407).I32(-405).I32(2);
        b.U8(1).I32(-408).I32(-403).I32(3).I32(4).I32(0);     // k, j, i
        b.I32(1);
        b.U8(9).I32(404);                                      // Note: the shared string
        // clang-format on
        s += b.S;
    }
    s.push_back(static_cast<char>(11));
    return s;
}

TEST(MainModelFile, ReadsAnotherConformingLayoutByName) {
    MainModel m = DecodeMainModel(OtherLayout(true));
    EXPECT_FALSE(m.FirstStart);
    EXPECT_EQ(m.MoneyCount, 999);
    EXPECT_TRUE(m.MoneyCountChanged);
    EXPECT_EQ(m.Level, 3);
    ASSERT_EQ(m.BotModels.Count(), 2u);
    const auto& first = *m.BotModels.At(0).Value;
    EXPECT_EQ(m.BotModels.At(0).Key, 5.5);
    EXPECT_EQ(first.BotRang, BotRang::master);
    EXPECT_EQ(first.WeaponID, WeaponID::machinegun);
    // Stored as k 3, j 4, i 0, so matching by name gives (0, 4, 3), where reading by position
    // would give (3, 4, 0).
    EXPECT_EQ(first.Place, PlaceID(0, 4, 3));
    EXPECT_EQ(first.Level, 1);
    const auto& second = *m.BotModels.At(1).Value;
    EXPECT_EQ(second.ID, 2.25);
    EXPECT_EQ(second.BotRang, BotRang::slave);
    EXPECT_EQ(second.WeaponID, WeaponID::laser);
    EXPECT_EQ(second.Place, PlaceID(0, 1, 2));
    EXPECT_EQ(second.Level, 2);

    EXPECT_EQ(DecodeMainModel(OtherLayout(false)).BotModels.Count(), 0u);
}

}  // namespace
}  // namespace boltsquad
