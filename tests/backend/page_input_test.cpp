/*
 * Feeds touches, mouse buttons, keys and visibility changes to a PageInput as a browser page
 * would, and checks the InputWrites and notices it adds to a WindowEvents. The sizes must be set
 * first, since pointer positions are scaled and flipped by them. Key also answers whether the game
 * keeps the key from the browser, which is separate from whether anything is written.
 */
#include "backend/page_input.h"

#include <gtest/gtest.h>

namespace boltsquad {
namespace {

using K = InputWrite::Kind;

// A 390 × 844 CSS pixel page at a device pixel ratio of 2.
PageInput PhonePage() {
    PageInput page;
    page.SetSizes({390, 844}, {780, 1688});
    return page;
}

TEST(PageInput, PositionsBecomeDrawingBufferPixelsFromTheBottomLeft) {
    const PageInput page = PhonePage();
    EXPECT_EQ(page.ToScreen({0, 0}), glm::vec2(0, 1688));
    EXPECT_EQ(page.ToScreen({390, 844}), glm::vec2(780, 0));
    // Scaled by 2, then measured from the bottom: 100.5 becomes 201, and 200 becomes 1688 - 400 =
    // 1288.
    EXPECT_EQ(page.ToScreen({100.5f, 200}), glm::vec2(201, 1288));
    EXPECT_EQ(page.ToScreen({-20, 900}), glm::vec2(0, 0)) << "points off the canvas are held at its edge";
}

TEST(PageInput, TouchesAndTheMouseWriteThePointers) {
    const PageInput page = PhonePage();
    WindowEvents out;
    page.Touch(TouchPhase::Begin, 7, {10, 20}, out);
    page.Touch(TouchPhase::Move, 7, {15, 20}, out);
    page.Touch(TouchPhase::End, 7, {15, 20}, out);
    page.MouseButton(2, true, {1, 2}, out);  // the secondary button
    page.MouseButton(4, true, {1, 2}, out);  // a button the engine has no number for
    // Three touches write once each, button 2 writes a position and then a press, and button 4
    // writes nothing.
    ASSERT_EQ(out.Input.size(), 5u);
    EXPECT_EQ(out.Input[0], (InputWrite{K::TouchBegin, {20, 1648}, 7, {}, 0}));
    EXPECT_EQ(out.Input[1].What, K::TouchMove);
    EXPECT_EQ(out.Input[2].What, K::TouchEnd);
    EXPECT_EQ(out.Input[3], (InputWrite{K::Pointer, {2, 1684}, 0, {}, 0}));
    EXPECT_EQ(out.Input[4], (InputWrite{K::Press, {}, 1, {}, 0}));
}

TEST(PageInput, KeysTakeTheEnginesNames) {
    struct Case {
        const char* Key;
        const char* Code;
        const char* Name;
    };
    // Letters follow the character typed, so they suit the layout, while "!" on Digit1 is still
    // "1". The code also tells the right Shift from the left. An empty name means the engine has
    // no such key.
    for (const Case& c :
         {Case{"a", "KeyA", "A"}, Case{"Q", "KeyA", "Q"} /* another layout */, Case{"!", "Digit1", "1"},
          Case{" ", "Space", "Space"}, Case{"ArrowUp", "ArrowUp", "Up"},
          Case{"Enter", "NumpadEnter", "Return"}, Case{"Shift", "ShiftRight", "RightShift"},
          Case{"F3", "F3", "F3"}, Case{"F13", "F13", ""}, Case{"é", "Quote", ""}})
        EXPECT_EQ(PageInput::KeyName(c.Key, c.Code), c.Name) << c.Key << " " << c.Code;

    const PageInput page = PhonePage();
    WindowEvents out;
    EXPECT_TRUE(page.Key("F3", "F3", true, false, out));
    EXPECT_TRUE(out.ToggleOverlay);
    EXPECT_TRUE(page.Key("w", "KeyW", true, true, out)) << "a held key's repeats are the game's too";
    EXPECT_FALSE(page.Key("PageDown", "PageDown", true, false, out))
        << "keys the engine does not know stay the browser's";
    EXPECT_FALSE(page.Key("F5", "F5", true, false, out)) << "the game hears F5, and the browser reloads";
    // Of the four keys, the held W and the unknown PageDown add nothing; F5 is written although
    // Key answers false.
    ASSERT_EQ(out.Input.size(), 2u) << "a repeat writes nothing";
    EXPECT_EQ(out.Input[0], (InputWrite{K::KeyDown, {}, 0, "F3", 0}));
    EXPECT_EQ(out.Input[1], (InputWrite{K::KeyDown, {}, 0, "F5", 0}));
}

TEST(PageInput, AHiddenPagePausesOnceAndLetsGoOfEverything) {
    PageInput page = PhonePage();
    WindowEvents out;
    // Only a change counts: the second hide adds neither a notice nor a release, and showing the
    // page again adds just Resumed.
    page.Visibility(true, out);
    page.Visibility(true, out);
    page.Visibility(false, out);
    EXPECT_EQ(out.Notices, (std::vector<AppNotice>{AppNotice::Paused, AppNotice::Resumed}));
    ASSERT_EQ(out.Input.size(), 1u);
    EXPECT_EQ(out.Input[0].What, K::ReleaseAll);
}

}  // namespace
}  // namespace boltsquad
