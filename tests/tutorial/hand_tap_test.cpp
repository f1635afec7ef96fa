// The hand's tap: a press and a lift of the fingertip with a ring from the touch; and the
// finger held down while the hand slides.
#include "tutorial/hand_tap.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/render/animator.h"
#include "engine/ui/ui.h"

namespace boltsquad {
namespace {

// Drives a HandTap on a bare canvas in steps of 1/60 s and reads back its press, its ring's alpha
// and where the picture stands. The press has two sources: the animator's Click flag, which makes
// it tap in periods with a ring, and movement of the hand's own rect, which holds it down without
// one. SetUp joins the parts and plays one frame, so each test begins with the hand at rest.
constexpr float Frame = 1.0f / 60.0f;

class HandTapTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& canvas = CreateObject(engine, "Canvas");
        canvas.AddComponent<Canvas>();
        SceneObject& hand = CreateObject("Hand", &canvas);
        rect = &hand.AddComponent<UiRect>();
        rect->Place({0, 0}, {300, 300}, {0, 0});
        animator = &hand.AddComponent<Animator>();
        SceneObject& ringObject = CreateObject("Ring", &hand);
        ringObject.AddComponent<UiRect>();
        ring = &ringObject.AddComponent<Image>("TapRing");
        SceneObject& pictureObject = CreateObject("Picture", &hand);
        picture = &pictureObject.AddComponent<UiRect>();
        pictureObject.AddComponent<Image>("PointingHand");
        tap = &hand.AddComponent<HandTap>();
        tap->SetParts(picture, ring, animator);
        engine.StepFrames(1, Frame);
    }

    Engine engine;
    UiRect* rect = nullptr;
    UiRect* picture = nullptr;
    Image* ring = nullptr;
    Animator* animator = nullptr;
    HandTap* tap = nullptr;
};

TEST_F(HandTapTest, ClickTapsOncePerPeriodWithARingFromTheTouch) {
    EXPECT_EQ(tap->Press(), 0) << "at rest the finger is lifted";
    EXPECT_EQ(picture->AnchoredPosition(), HandTap::LiftOffset);
    animator->SetBool("Click", true);
    // Started at the opposite ends, so the checks for 0 and 1 after the loop pass only if some
    // frame really reached them.
    float lowest = 1, highest = 0, brightestRing = 0;
    int touches = 0;
    bool down = false;
    for (int n = 0; n < static_cast<int>(2 * HandTap::TapPeriod / Frame); ++n) {
        engine.Step(Frame);
        lowest = std::min(lowest, tap->Press());
        highest = std::max(highest, tap->Press());
        brightestRing = std::max(brightestRing, tap->RingAlpha());
        // Counts the change to fully pressed, so `down` must still hold the previous frame's
        // answer here. A touch that lasts several frames counts once, and two periods give 2.
        if (!down && tap->Press() == 1) ++touches;
        down = tap->Press() == 1;
        if (down) {
            EXPECT_EQ(picture->AnchoredPosition(), glm::vec2(0)) << "pressed, the fingertip is on its point";
        }
    }
    EXPECT_EQ(lowest, 0);
    EXPECT_EQ(highest, 1);
    EXPECT_EQ(touches, 2);
    EXPECT_GT(brightestRing, 0.5f);
    EXPECT_EQ(rect->ScreenPosition(), glm::vec2(300, 300) * rect->RootCanvas()->ScaleFactor())
        << "the hand's own point never moves";
}

TEST_F(HandTapTest, TheFingerIsDownWhileTheHandSlidesAndUpWhileItRests) {
    // Moves 8 units a frame, 160 in all. The 20 still frames that follow, a third of a second, are
    // enough for the finger to lift again.
    for (int n = 0; n < 20; ++n) {
        rect->SetAnchoredPosition(rect->AnchoredPosition() + glm::vec2(8, 0));
        engine.Step(Frame);
    }
    EXPECT_EQ(tap->Press(), 1);
    EXPECT_EQ(tap->RingAlpha(), 0) << "no ring without a tap";
    engine.StepFrames(20, Frame);
    EXPECT_EQ(tap->Press(), 0);
}

}  // namespace
}  // namespace boltsquad
