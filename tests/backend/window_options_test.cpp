/*
 * Checks two kinds of rule that need no window: how a size given as text is parsed, and how a
 * sprite's name and material decide the shape drawn and how much of it. Each test runs a table of
 * inputs through plain functions and names the failing input in its message.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "backend/quad_batch.h"
#include "backend/window.h"
#include "engine/core/material.h"

namespace boltsquad {
namespace {

TEST(WindowSize, ParsesWidthByHeightAndRefusesTheRest) {
    struct Case {
        const char* Text;
        bool Ok;
        int W, H;
    };
    const Case cases[] = {
        {"540x960", true, 540, 960}, {"1280X720", true, 1280, 720}, {"1x1", true, 1, 1},
        {"540", false, 0, 0},        {"540x", false, 0, 0},         {"x960", false, 0, 0},
        {"0x960", false, 0, 0},      {"-5x10", false, 0, 0},        {"540x960x3", false, 0, 0},
        {"540*960", false, 0, 0},    {"99999x10", false, 0, 0},     {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        // No valid size is negative, so -1 shows whether a refused text wrote to either output.
        int w = -1, h = -1;
        EXPECT_EQ(ParseWindowSize(c.Text, w, h), c.Ok) << c.Text;
        if (c.Ok) {
            EXPECT_EQ(w, c.W) << c.Text;
            EXPECT_EQ(h, c.H) << c.Text;
        } else {
            EXPECT_EQ(w, -1) << "a refused size leaves the output alone: " << c.Text;
        }
    }
}

TEST(SpriteShapes, NamesChooseShapes) {
    // Letter case doesn't matter and the word may be part of a longer name: "Star" and
    // "ui/star_full" both give the star.
    const std::pair<const char*, QuadShape> cases[] = {
        {"", QuadShape::Textured},
        {"Star", QuadShape::Star},
        {"ui/star_full", QuadShape::Star},
        {"Circle", QuadShape::Disc},
        {"coin", QuadShape::Disc},
        {"TutorialHand", QuadShape::Disc},
        {"ring", QuadShape::Ring},
        {"glow", QuadShape::SoftDisc},
        {"ButtonBackground", QuadShape::RoundedRect},
    };
    for (auto [name, shape] : cases) EXPECT_EQ(ShapeForSprite(name), shape) << name;
}

// A ring's material says how much of it is drawn: "_Arc1" is the angle left out.
TEST(SpriteShapes, ARoundSpriteIsFilledByItsMaterialsArc) {
    EXPECT_EQ(SpriteFill(nullptr), 1);
    const Material plain("Plain");
    EXPECT_EQ(SpriteFill(&plain), 1) << "a material without the arc draws the whole shape";
    // The fill is 1 - arc / 360, held to 0..1: 242 leaves 118 of 360 degrees, -30 would give more
    // than 1 and is cut to 1, and 400 would fall below 0 and gives 0. NaN must give 0 too, rather
    // than pass through the limits.
    const std::pair<float, float> cases[] = {
        {360, 0}, {180, 0.5f}, {0, 1}, {242, 118.0f / 360}, {-30, 1}, {400, 0}, {std::nanf(""), 0},
    };
    for (auto [arc, fill] : cases) {
        // A new material for each case, so no arc carries over from the one before.
        Material material("Ring");
        material.SetFloat("_Arc1", arc);
        EXPECT_FLOAT_EQ(SpriteFill(&material), fill) << arc;
    }
}

}  // namespace
}  // namespace boltsquad
