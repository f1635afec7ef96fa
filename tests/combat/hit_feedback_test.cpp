/*
 * Checks three kinds of hit feedback: a health bar's fill and colour, a scale punch and a material
 * colour flash. The tests build the objects they need in the fixture's engine and drive them
 * through their public calls. The bar takes effect as soon as an amount is set, so its tests never
 * step the engine. The punch and the flash play over time, so their tests advance the engine in
 * steps of Dt and sample the scale or colour partway and after the end.
 */
#include <gtest/gtest.h>

#include "combat/damage_indicator.h"
#include "combat/health_bar.h"
#include "combat/punch_scale.h"
#include "combat_fixture.h"
#include "engine/render/mesh_renderer.h"

namespace boltsquad::testing {
namespace {

// Differs from both bar colours, so a case can tell a bar that was never recoloured from a yellow
// or red one.
const Colour Authored{0, 1, 0, 1};
const Colour Yellow{1, 1, 0, 1};
const Colour Red{1, 0, 0, 1};

struct FillCase {
    std::vector<float> Amounts;  // set in this order
    float Fill;
    boltsquad::Colour Expected;
};

class HealthBarTest : public CombatTest, public ::testing::WithParamInterface<FillCase> {};

TEST_P(HealthBarTest, ColourOnlyMovesTowardsRed) {
    SceneObject& object = CreateObject(engine, "Bar");
    auto& image = object.AddComponent<Image>();
    image.SetColour(Authored);
    auto& bar = object.AddComponent<HealthBar>();
    bar.SetBar(&image);
    bar.SetColours(Yellow, Red);
    // The order matters because the colour remembers the lowest stage reached: 0.1 turns the bar
    // red, and a later 0.5 raises the fill but leaves it red.
    for (float amount : GetParam().Amounts) bar.SetFillAmount(amount);
    EXPECT_NEAR(image.FillAmount(), GetParam().Fill, 1e-6f);
    EXPECT_EQ(image.GetColour(), GetParam().Expected);
}

// The pairs sit on either side of each threshold: 0.4 keeps the authored colour and 0.39 turns
// yellow, 0.24 is still yellow and 0.23 is red. A fill of -0.5 is raised to 0, while 1.01 is
// ignored, so the 0.3 before it stays.
INSTANTIATE_TEST_SUITE_P(Amounts, HealthBarTest,
                         ::testing::Values(FillCase{{1.0f}, 1.0f, Authored}, FillCase{{0.4f}, 0.4f, Authored},
                                           FillCase{{0.39f}, 0.39f, Yellow}, FillCase{{0.24f}, 0.24f, Yellow},
                                           FillCase{{0.23f}, 0.23f, Red}, FillCase{{0.0f}, 0.0f, Red},
                                           FillCase{{-0.5f}, 0.0f, Red}, FillCase{{0.1f, 0.5f}, 0.5f, Red},
                                           FillCase{{0.3f, 1.01f}, 0.3f, Yellow}));

TEST_F(CombatTest, HealthBarRefusesAmountsAboveOne) {
    SceneObject& object = CreateObject(engine, "Bar");
    auto& image = object.AddComponent<Image>();
    auto& bar = object.AddComponent<HealthBar>();
    bar.SetBar(&image);
    // Starting at half makes the 1.0 that follows a real change, so the last check proves that 1.0
    // was applied and that 1.01 did not replace it.
    bar.SetFillAmount(0.5f);
    bar.SetFillAmount(1.0f);
    EXPECT_FALSE(log.Contains("Not correct amount"));
    bar.SetFillAmount(1.01f);
    EXPECT_TRUE(log.Contains("Not correct amount"));
    EXPECT_EQ(image.FillAmount(), 1.0f);
}

TEST_F(CombatTest, PunchStartedDuringAnotherSnapsBackToTheRestScaleFirst) {
    SceneObject& body = CreateObject(engine, "Body");
    body.SetLocalScale(glm::vec3(2));
    PunchScale punch({0.5f, 0.5f, 0.5f}, 0.5f);
    punch.SetupDefaultScale(glm::vec3(2));
    EXPECT_TRUE(punch.AnimatePunchWithReset(body));
    engine.StepSeconds(0.1f, Dt);
    // The scale must have left 2 by now, or finding 2 after the restart would prove nothing.
    ASSERT_NE(body.LocalScale().x, 2.0f);
    EXPECT_FALSE(punch.AnimatePunch(body));  // one is running

    EXPECT_TRUE(punch.AnimatePunchWithReset(body));
    EXPECT_EQ(body.LocalScale(), glm::vec3(2));
    // Longer than the 0.5 seconds of a punch counted from the restart, so the second one has ended
    // and a new one may begin.
    engine.StepSeconds(0.6f, Dt);
    EXPECT_NEAR(body.LocalScale().x, 2.0f, 1e-4f);
    EXPECT_FALSE(punch.Punching());
    EXPECT_TRUE(punch.AnimatePunch(body));
}

TEST_F(CombatTest, SecondFlashStartsWhereTheFirstWasAndReturnsTwoDurationsLater) {
    const Colour base{0.2f, 0.4f, 0.6f, 1};
    const Colour damage{1, 0, 0, 1};
    SceneObject& bot = CreateObject(engine, "Bot");
    auto& renderer = bot.AddComponent<MeshRenderer>(MeshKind::Box, Material("Skin", base));
    auto& flash = bot.AddComponent<DamageIndicator>();
    flash.SetRenderer(&renderer);
    flash.SetDamageColor(damage);
    flash.SetDuration(0.3f);
    engine.Step(Dt);
    // Kept as a reference so that each later read sees the colour the flash has just written.
    Material& skin = *renderer.GetMaterial(0);

    flash.DoIndicateDamage();
    engine.StepSeconds(0.1f, Dt);
    const Colour reached = skin.GetColour();
    EXPECT_GT(reached.x, base.x);
    EXPECT_LT(reached.x, damage.x);

    flash.DoIndicateDamage();
    engine.Step(Dt);
    EXPECT_GE(skin.GetColour().x, reached.x);  // no jump back to the base colour
    // One Dt has already passed since the second call, so this ends 0.3 seconds after it, at the
    // peak. The return takes another 0.3, with one extra step to be past its end.
    engine.StepSeconds(0.3f - Dt, Dt);
    EXPECT_NEAR(skin.GetColour().x, damage.x, 1e-3f);
    engine.StepSeconds(0.3f + Dt, Dt);
    EXPECT_NEAR(skin.GetColour().x, base.x, 1e-3f);
    EXPECT_NEAR(skin.GetColour().z, base.z, 1e-3f);
}

}  // namespace
}  // namespace boltsquad::testing
