/*
 * Checks the reader of the .NET binary serialization format on streams built byte by byte. Bytes
 * appends records, starting with a header that names the root object's id and ending with record
 * type 11; ReadGraph turns them into a Graph, and the tests follow it from Root or Find through
 * members, array values and references. Well-formed streams cover references, arrays and shared
 * class metadata. Malformed ones must end in a FormatError that tells the reason and the byte. One
 * test bounds the work of the id table.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "core/nrbf_reader.h"
#include "support/byte_builder.h"

namespace boltsquad::nrbf {
namespace {

using boltsquad::testing::Bytes;

// The value must be a reference and its object must be in the graph, as both are dereferenced
// unchecked.
std::string_view TextOf(const Graph& g, const Value& v) {
    const Object* o = g.Find(*v.AsRef());
    EXPECT_EQ(o->Kind, ObjectKind::String);
    return o->Text;
}

TEST(NrbfReader, ResolvesForwardReferencesAndSharedStrings) {
    Bytes b;
    b.Header(1).U8(12).I32(2).Str("Lib");
    // Class 1 (untyped members): a string reference to 5, written later, twice, and a null.
    b.U8(3).I32(1).Str("Holder").I32(3).Str("a").Str("b").Str("c").I32(2);
    b.U8(9).I32(5).U8(9).I32(5).U8(10);
    // The string arrives as a record of its own after the object that refers to it, so references
    // can be resolved only once later records are read.
    b.U8(6).I32(5).Str("shared");
    b.U8(11);
    Graph g = ReadGraph(b.S);
    const Object& root = g.Root();
    EXPECT_EQ(root.Class->Name, "Holder");
    EXPECT_EQ(root.Class->LibraryName, "Lib");
    EXPECT_EQ(TextOf(g, *g.Member(root, "a")), "shared");
    // Equal ids show that both members lead to one string object, not to two with the same text.
    EXPECT_EQ(g.Member(root, "a")->AsRef()->Id, g.Member(root, "b")->AsRef()->Id);
    EXPECT_TRUE(g.Member(root, "c")->IsNull());
    // A name the class lacks gives a null pointer, unlike "c", which is found and holds a null
    // value.
    EXPECT_EQ(g.Member(root, "d"), nullptr);
}

TEST(NrbfReader, ReadsTheSingleArrayKindsWithNullRuns) {
    Bytes b;
    b.Header(1);
    b.U8(16).I32(1).I32(600);  // object array of 600: an Int32, 255 nulls, a string, 343 nulls
    b.U8(8).U8(8).I32(-4);
    // Type 13 keeps its run length in one byte, so 255 is the longest it can tell; the 343 below
    // need type 14 with a 32-bit count. The runs fill indexes 1 to 255 and 257 to 599, with the
    // string at 256 between them.
    b.U8(13).U8(255);
    b.U8(6).I32(2).Str("x");
    b.U8(14).I32(343);
    b.U8(15).I32(3).I32(3).U8(6).F64(0.5).F64(-1).F64(1e300);          // doubles
    // The first element refers to string 2, which was written inside the object array, so ids are
    // shared across the whole stream.
    b.U8(17).I32(4).I32(3).U8(9).I32(2).U8(10).U8(6).I32(5).Str("y");  // strings
    b.U8(11);
    Graph g = ReadGraph(b.S);
    const Object& objects = g.Root();
    // 1 + 255 + 1 + 343 = 600: a run counts as many values as it stands for, not as one.
    ASSERT_EQ(objects.ValueCount, 600u);
    EXPECT_EQ(g.ValueAt(objects, 0).AsInteger(), -4);
    EXPECT_TRUE(g.ValueAt(objects, 255).IsNull());
    EXPECT_EQ(TextOf(g, g.ValueAt(objects, 256)), "x");
    EXPECT_TRUE(g.ValueAt(objects, 599).IsNull());
    const Object* doubles = g.Find(3);
    ASSERT_EQ(doubles->ValueCount, 3u);
    EXPECT_EQ(g.ValueAt(*doubles, 2).AsNumber(), 1e300);
    const Object* strings = g.Find(4);
    EXPECT_EQ(TextOf(g, g.ValueAt(*strings, 0)), "x");
    EXPECT_TRUE(g.ValueAt(*strings, 1).IsNull());
    EXPECT_EQ(TextOf(g, g.ValueAt(*strings, 2)), "y");
}

TEST(NrbfReader, ReadsBinaryArraysWithOffsetsRanksAndJaggedElements) {
    Bytes b;
    b.Header(1);
    b.U8(7).I32(1).U8(3).I32(1).I32(2).I32(5).U8(0).U8(8).I32(10).I32(11);  // SingleOffset, lower bound 5
    // Rank 2 with lengths 2 and 3, then six one-byte Booleans. The values form one flat list, row
    // by row, so index 5 is row 1, column 2 (1 * 3 + 2).
    b.U8(7).I32(2).U8(2).I32(2).I32(2).I32(3).U8(0).U8(1).U8(1).U8(0).U8(1).U8(0).U8(1).U8(1);  // 2x3 Boolean
    b.U8(7).I32(3).U8(1).I32(1).I32(3).U8(7).U8(8).U8(9).I32(1).U8(10).U8(9).I32(
        3);  // jagged: refs, null, itself
    b.U8(11);
    Graph g = ReadGraph(b.S);
    const Object& offset = g.Root();
    EXPECT_EQ(offset.Array->Kind, BinaryArrayType::SingleOffset);
    EXPECT_EQ(offset.Array->LowerBounds, std::vector<std::int32_t>{5});
    // ValueAt counts from zero whatever the lower bound is: the element that .NET would call 6 is
    // at index 1 here.
    EXPECT_EQ(g.ValueAt(offset, 1).AsInteger(), 11);
    const Object* grid = g.Find(2);
    EXPECT_EQ(grid->Array->Lengths, (std::vector<std::int32_t>{2, 3}));
    ASSERT_EQ(grid->ValueCount, 6u);
    EXPECT_EQ(*g.ValueAt(*grid, 5).AsBool(), true);
    const Object* jagged = g.Find(3);
    EXPECT_EQ(g.ValueAt(*jagged, 2).AsRef()->Id,
              3);  // a cycle is a valid graph; readers of records refuse it
}

TEST(NrbfReader, SharesClassMetadataThroughClassWithId) {
    Bytes b;
    b.Header(1).U8(12).I32(2).Str("Lib");
    b.U8(16).I32(1).I32(2);
    // Defines class P with an Int32 "x" and a Double "y", and holds the first object's values, 7
    // and 0.25.
    b.U8(5).I32(-2).Str("P").I32(2).Str("x").Str("y").U8(0).U8(0).U8(8).U8(6).I32(2).I32(7).F64(0.25);
    // Type 1 carries its own id, the id of the object whose class it borrows, and bare values.
    // Without the metadata of -2 the reader could not tell that 8 takes four bytes and 0.5 eight.
    b.U8(1).I32(-3).I32(-2).I32(8).F64(0.5);
    b.U8(11);
    Graph g = ReadGraph(b.S);
    const Object* second = g.Find(-3);
    EXPECT_EQ(second->Class, g.Find(-2)->Class);
    EXPECT_EQ(g.Member(*second, "x")->AsInteger(), 8);
    EXPECT_EQ(g.Member(*second, "y")->AsNumber(), 0.5);
}

TEST(NrbfReader, RefusesStreamsBeyondItsLimits) {
    struct Case {
        const char* Name;
        std::string Bytes;
        const char* Error;
        ReadLimits Limits;
    };
    Bytes deep;
    deep.Header(1);
    // The single member of each class record is the next class record, so 200 of them nest. The
    // depth limit has to stop this before the stream runs out.
    for (int n = 1; n <= 200; ++n) deep.U8(2).I32(n).Str("N").I32(1).Str("next");
    Bytes longRun;
    longRun.Header(1).U8(16).I32(1).I32(3).U8(13).U8(4).U8(11);
    Bytes longPrimitive;
    // 1000 Int64 elements would need 8000 bytes, but five follow. The claimed length is checked
    // against the stream, giving an error of its own.
    longPrimitive.Header(1).U8(15).I32(1).I32(1000).U8(9).I32(0).U8(11);
    Bytes zeroId;
    zeroId.Header(1).U8(6).I32(0).Str("x").U8(11);
    Bytes many;
    // A few bytes stand for 100 values, so the budget has to count the nulls in a run; with 50
    // allowed this stream is refused.
    many.Header(1).U8(16).I32(1).I32(100).U8(14).I32(100).U8(11);
    ReadLimits small;
    small.MaxValues = 50;
    Bytes nested;
    nested.Header(1).U8(6).I32(1).Str("x").U8(9).I32(1).U8(11);
    const Case cases[] = {
        {"nesting", deep.S, "records nested too deeply", {}},
        {"null run", longRun.S, "run of nulls longer than the array", {}},
        {"primitive array", longPrimitive.S, "longer than the stream", {}},
        {"object id 0", zeroId.S, "object id 0", {}},
        {"value budget", many.S, "too many values", small},
        {"reference at the top level", nested.S, "unexpected record type 9 at the top level", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        try {
            ReadGraph(c.Bytes, c.Limits);
            // Reached when nothing was thrown. ADD_FAILURE records it and lets the other cases
            // run, where FAIL would leave the test.
            ADD_FAILURE() << "read";
        } catch (const FormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.Error), std::string::npos) << e.what();
            EXPECT_NE(std::string(e.what()).find(" at byte "), std::string::npos);
        }
    }
}

// A stream of `count` strings under one array, the strings' ids made by `id(n)`, each string
// referred to once more from a second array, so that every id is also looked up.
std::string ManyIds(std::int32_t count, std::int32_t (*id)(std::int32_t)) {
    Bytes b;
    // Twice the count, since the array holds the strings first and then one reference to each.
    b.Header(1).U8(16).I32(1).I32(count * 2);
    for (std::int32_t n = 0; n < count; ++n) b.U8(6).I32(id(n)).Str("x");
    for (std::int32_t n = 0; n < count; ++n) b.U8(9).I32(id(n));
    return b.U8(11).S;
}

// The id table's work stays near one slot per object whatever ids a stream chooses: ids that
// all fell into one run of slots of a fixed hash once made a 7 MB save take over two minutes.
TEST(NrbfReader, IdsChosenToCollideCostNoMoreThanAnyOthers) {
    struct Case {
        const char* Ids;
        std::int32_t Count;
        std::int32_t (*Id)(std::int32_t);
    };
    // No id here is 0, which the reader refuses, or 1, which the array has. The ids also fit 32
    // bits: 20000 * 2^16 is 1310720000. For 2^20 the largest factor is 2047, so both signs
    // together give the 4094 cases.
    const Case cases[] = {
        {"in order", 20000, [](std::int32_t n) { return n + 2; }},
        {"multiples of 2^16", 20000, [](std::int32_t n) { return (n + 1) << 16; }},
        {"negative multiples of 2^16", 20000, [](std::int32_t n) { return -((n + 1) << 16); }},
        {"every multiple of 2^20", 4094,
         [](std::int32_t n) { return (n % 2 ? -1 : 1) * ((n / 2 + 1) << 20); }},
        // Ids that a multiplicative hash by 2654435761 sends to multiples of 2^16: 244002641 is
        // its inverse modulo 2^32.
        {"the inverse of a fixed hash", 20000,
         [](std::int32_t n) {
             // Unsigned arithmetic wraps modulo 2^32, as the inverse requires; signed overflow
             // would be undefined.
             return static_cast<std::int32_t>((static_cast<std::uint32_t>(n + 1) << 16) * 244002641u);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Ids);
        Graph g = ReadGraph(ManyIds(c.Count, c.Id));
        ASSERT_EQ(g.Objects().size(), static_cast<std::size_t>(c.Count) + 1);
        // For 20000 strings the bound is 80000 probes. Ids that pile up in one run of slots would
        // make the total grow with the square of the count and go far past it.
        EXPECT_LT(g.IndexProbes(), 4u * static_cast<std::size_t>(c.Count));
    }
}

TEST(NrbfReader, TruncationNamesTheEnd) {
    Bytes b;
    b.Header(1).U8(6).I32(1).Str("abcdef").U8(11);
    try {
        // The header takes 17 bytes, the record type 1 and the id 4, so the length byte sits at
        // 22. The cut leaves two of the six characters, and the error names the length byte.
        ReadGraph(std::string_view(b.S).substr(0, 25));
        FAIL();
    } catch (const FormatError& e) {
        EXPECT_STREQ(e.what(), "string of 6 bytes longer than the stream at byte 22");
    }
    try {
        ReadGraph(std::string_view(b.S).substr(0, 12));
        FAIL();
    } catch (const FormatError& e) {
        // The cut falls inside the header. Here the offset is the end of the data, not the start
        // of the field being read.
        EXPECT_STREQ(e.what(), "truncated at byte 12");
        EXPECT_EQ(e.Offset(), 12u);
    }
}

}  // namespace
}  // namespace boltsquad::nrbf
