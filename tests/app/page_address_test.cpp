/*
 * Feeds query strings to ParsePageAddress and checks the settings it fills in, the defaults it
 * leaves and the problems it reports; DecodeAddressValue's handling of percent codes and plus
 * signs is checked on its own.
 */
#include "app/page_address.h"

#include <gtest/gtest.h>

namespace boltsquad {
namespace {

TEST(PageAddress, ReadsWhatTheCommandLineWouldGive) {
    const PageAddress a =
        ParsePageAddress("?seed=36&script=docs/scripts/first-battle.txt&frames=600&scene=Curves&speed=8");
    EXPECT_EQ(a.Seed, 36u);
    EXPECT_EQ(a.ScriptFile, "docs/scripts/first-battle.txt");
    EXPECT_FALSE(a.ScriptText);
    EXPECT_EQ(a.Frames, 600);
    EXPECT_EQ(a.Scene, "Curves");
    EXPECT_EQ(a.Speed, 8);
    EXPECT_TRUE(a.Problems.empty());

    // With nothing asked the seed stays unset, while frames and speed hold -1 and 1, the same
    // values a refused parameter leaves behind.
    const PageAddress none = ParsePageAddress("");
    EXPECT_FALSE(none.Seed);
    EXPECT_EQ(none.Frames, -1);
    EXPECT_EQ(none.Speed, 1);
}

TEST(PageAddress, AScriptWithASpaceOrALineBreakIsTheScriptsOwnText) {
    EXPECT_EQ(ParsePageAddress("script=wait+15%0Aclick%20StartButton%0Adump").ScriptText,
              "wait 15\nclick StartButton\ndump");
    // "%25" decodes to a percent sign and "+" to a space; the last "%" has no two hex digits after
    // it, so it stays as typed.
    EXPECT_EQ(DecodeAddressValue("100%25+sure%"), "100% sure%");
    EXPECT_EQ(DecodeAddressValue("%zz%4"), "%zz%4");
}

TEST(PageAddress, ValuesThatCannotBeUsedAreLeftOutWithAReason) {
    struct Case {
        const char* Query;
        const char* Says;
    };
    // The long seed has 23 digits, more than 64 bits can hold, so it must be refused rather than
    // wrapped. Speed is tried just outside both ends of its range.
    for (const Case& c : {Case{"seed=-3", "seed=\"-3\" is not a whole number"},
                          Case{"seed=99999999999999999999999", "is not a whole number"},
                          Case{"frames=1e3", "frames=\"1e3\""}, Case{"speed=0", "from 1 to 64"},
                          Case{"speed=65", "from 1 to 64"}, Case{"scene=../Game", "is not a scene's name"},
                          Case{"script=/etc/passwd", "names no script packed"},
                          Case{"script=docs/scripts/../../data/MainModel.save", "names no script packed"},
                          Case{"script=docs/scripts/..", "names no script packed"},
                          Case{"script=docs/scripts/sub/x.txt", "names no script packed"},
                          Case{"volume=3", "volume=\"3\" is not a parameter"}}) {
        const PageAddress a = ParsePageAddress(c.Query);
        ASSERT_EQ(a.Problems.size(), 1u) << c.Query;
        EXPECT_NE(a.Problems[0].find(c.Says), std::string::npos) << a.Problems[0];
        EXPECT_FALSE(a.Seed || a.ScriptFile || a.ScriptText) << c.Query;
        // A refused script still sets ScriptAsked, which tells it apart from an address that named
        // no script.
        EXPECT_EQ(a.ScriptAsked, std::string(c.Query).rfind("script=", 0) == 0) << c.Query;
        EXPECT_EQ(a.Frames, -1);
        EXPECT_EQ(a.Speed, 1);
        EXPECT_TRUE(a.Scene.empty());
    }
}

}  // namespace
}  // namespace boltsquad
