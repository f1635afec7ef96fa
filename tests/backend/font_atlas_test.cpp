/*
 * Lays out text with the shipped font and checks the metrics, the wrapping, the fitting and the
 * atlas bookkeeping, then tests the UTF-8 decoding on its own. The fixture opens a fresh FontAtlas
 * for each test, and Lay wraps its Layout call with the few settings that vary. Most expectations
 * compare layouts with each other instead of fixed pixel counts, so they bear small rounding
 * differences.
 */
#include "backend/font_atlas.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/resources.h"

namespace boltsquad {
namespace {

class FontAtlasTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test's body from running, so a missing font gives one clear
    // message instead of many odd measurements.
    void SetUp() override {
        ASSERT_TRUE(_atlas.Open(Resources::AssetFolder() / "fonts" / "DejaVuSans-Bold.ttf"))
            << "the shipped font is missing from " << Resources::AssetFolder();
    }
    // A wrap width of 0 means no wrapping, so only line breaks in the text start new lines.
    TextLayout Lay(std::string_view text, float size, float wrap = 0, TextAlign align = TextAlign::Start) {
        TextSettings s;
        s.PixelSize = size;
        s.WrapWidth = wrap;
        s.Horizontal = align;
        return _atlas.Layout(text, s);
    }
    FontAtlas _atlas;
};

TEST_F(FontAtlasTest, SizesGrowWithTextAndFontSize) {
    // Empty text still has one line, of width 0, and a line height that callers can rely on.
    TextLayout empty = Lay("", 24);
    EXPECT_EQ(empty.Size.x, 0);
    EXPECT_EQ(empty.LineWidths.size(), 1u);
    EXPECT_GT(empty.LineHeight, 24);  // line skip includes the descent and gap
    EXPECT_LT(empty.LineHeight, 24 * 1.4f);

    TextLayout one = Lay("100", 24);
    TextLayout more = Lay("100000", 24);
    EXPECT_NEAR(more.Size.x, 2 * one.Size.x, 2);  // digits share one advance
    EXPECT_EQ(one.Glyphs.size(), 3u);

    // Sizes between and beyond the rasterised ones scale the metrics.
    for (float size : {10.0f, 24.0f, 33.0f, 60.0f, 200.0f}) {
        TextLayout l = Lay("Merge!", size);
        // Compares the width per pixel of font size with that at size 40. The tolerance leaves
        // room for rounding, which weighs more at small sizes.
        EXPECT_NEAR(l.Size.x / size, Lay("Merge!", 40).Size.x / 40, 0.12f) << size;
        EXPECT_NEAR(l.LineHeight / size, Lay("Merge!", 40).LineHeight / 40, 0.08f) << size;
    }
}

TEST_F(FontAtlasTest, GlyphsSitInsideTheirLineAndAtlas) {
    TextLayout l = Lay("Agj", 40);
    ASSERT_EQ(l.Glyphs.size(), 3u);
    // Positions count downwards from the top of the line, so a greater y is lower on the screen;
    // the descender check below relies on this.
    for (const PlacedGlyph& g : l.Glyphs) {
        EXPECT_GE(g.Min.y, 0);
        EXPECT_LE(g.Max.y, l.LineHeight + 1);
        EXPECT_LT(g.Min.x, g.Max.x);
        EXPECT_GE(g.Uv0.x, 0);
        EXPECT_LE(g.Uv1.x, 1);
    }
    // The descender of "g" reaches lower than "A" does.
    EXPECT_GT(l.Glyphs[1].Max.y, l.Glyphs[0].Max.y + 5);
    // Reading the flag also clears it, so the second call answers false until new glyphs arrive.
    EXPECT_TRUE(_atlas.TakeChanged());
    EXPECT_FALSE(_atlas.TakeChanged());
    Lay("Agj", 40);
    EXPECT_FALSE(_atlas.TakeChanged()) << "glyphs in the atlas already are not rasterised again";
}

TEST_F(FontAtlasTest, LinesBreakAtNewlinesAndWrapAtSpaces) {
    EXPECT_EQ(Lay("Get\nfighters", 24).LineWidths.size(), 2u);
    const std::string sentence = "Drag a fighter onto another of the same kind to merge them";
    TextLayout unwrapped = Lay(sentence, 24);
    ASSERT_EQ(unwrapped.LineWidths.size(), 1u);
    // A third of the full width needs about three lines; whole words leave some lines partly
    // empty, hence the upper limit of five.
    const float wrap = unwrapped.Size.x / 3;
    TextLayout wrapped = Lay(sentence, 24, wrap);
    EXPECT_GE(wrapped.LineWidths.size(), 3u);
    EXPECT_LE(wrapped.LineWidths.size(), 5u);
    for (float w : wrapped.LineWidths) EXPECT_LE(w, wrap);
    EXPECT_FLOAT_EQ(wrapped.Size.y, wrapped.LineWidths.size() * wrapped.LineHeight);
    // A word longer than the width stays whole on its own line.
    TextLayout word = Lay("Machinegunner", 24, 20);
    EXPECT_EQ(word.LineWidths.size(), 1u);
    EXPECT_GT(word.Size.x, 20);
}

TEST_F(FontAtlasTest, AlignmentPlacesLinesInTheWrapWidth) {
    const float box = 300;
    TextLayout start = Lay("300", 30, box, TextAlign::Start);
    TextLayout centre = Lay("300", 30, box, TextAlign::Centre);
    TextLayout end = Lay("300", 30, box, TextAlign::End);
    const float width = start.Size.x;
    // Taking the difference from the start-aligned line cancels the glyph's own side gap, leaving
    // only the shift: half the free space for centred text, all of it for the end.
    EXPECT_NEAR(centre.Glyphs[0].Min.x - start.Glyphs[0].Min.x, (box - width) / 2, 0.01f);
    EXPECT_NEAR(end.Glyphs[0].Min.x - start.Glyphs[0].Min.x, box - width, 0.01f);
}

TEST_F(FontAtlasTest, FitSizeFindsTheLargestSizeThatFits) {
    const glm::vec2 box{120, 40};
    // The last two arguments bound the answer. Text with room to spare gets the upper bound of 80,
    // and text that fits at no size still gets the lower bound of 8, so a caller may receive a
    // size that overflows its box.
    const float size = _atlas.FitSize("Level 3", box, 8, 80);
    TextLayout l = Lay("Level 3", size);
    EXPECT_LE(l.Size.x, box.x + 0.5f);
    EXPECT_LE(l.Size.y, box.y + 0.5f);
    EXPECT_GT(Lay("Level 3", size + 2).Size.x, box.x) << "two pixels more would not fit";
    EXPECT_EQ(_atlas.FitSize("ok", {1000, 1000}, 8, 80), 80);
    EXPECT_EQ(_atlas.FitSize("far too long for the box", {5, 5}, 8, 80), 8);
}

// Layout must stay usable after a failed Open: it answers no glyphs and a size of zero.
TEST(FontAtlas, AMissingFontIsLoggedAndLaysOutNothing) {
    LogCapture log;
    FontAtlas atlas;
    EXPECT_FALSE(atlas.Open("/nonexistent/font.ttf"));
    EXPECT_TRUE(log.Contains("/nonexistent/font.ttf"));
    TextSettings s;
    TextLayout l = atlas.Layout("300", s);
    EXPECT_TRUE(l.Glyphs.empty());
    EXPECT_EQ(l.Size, glm::vec2(0));
}

TEST(DecodeUtf8, ReadsCodePointsAndReplacesMalformedBytes) {
    // A malformed sequence gives one replacement per bad byte, so the two bytes of the cut-off
    // sequence give two, and a valid byte after a bad one is kept. The literal with the stray byte
    // is split because a hex escape would otherwise take the following "b" as another digit.
    const std::pair<std::string, std::u32string> cases[] = {
        {"Ab1", U"Ab1"},
        {"\xC3\xA9", U"\u00E9"},
        {"\xE2\x82\xAC", U"\u20AC"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\x80"
         "b",
         U"a\uFFFD"
         "b"},                          // a stray continuation byte
        {"\xE2\x82", U"\uFFFD\uFFFD"},  // cut short at the end
        {"\xC3(", U"\uFFFD("},          // a lead byte without its continuation
        {"\xFF", U"\uFFFD"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(DecodeUtf8(in), out) << in;
}

}  // namespace
}  // namespace boltsquad
