/*
 * Checks a ring-shaped progress bar drawn through a material value, and a label that hangs over
 * another object. The ring tests feed percentages to the bar, then compare the arc it reports with
 * the one in the sprite's material. A test that needs a fresh ring calls SetUp again, which
 * replaces the two pointers but keeps the same scene and log. The label test goes through hiding,
 * showing, following and the loss of the target.
 */
#include <gtest/gtest.h>

#include <limits>

#include <glm/geometric.hpp>

#include "collect_fixture.h"
#include "engine/render/sprite_renderer.h"
#include "modes/collect_attached_widgets.h"

namespace boltsquad {
namespace {

class RingTest : public CollectTest {
protected:
    void SetUp() override {
        SceneObject& object = Make("Ring");
        sprite = &object.AddComponent<SpriteRenderer>("ring");
        sprite->AddMaterial(Material("Ring"));
        bar = &object.AddComponent<SpriteRadialProgressBar>();
        bar->_renderer = sprite;
    }
    // Read from the material, so it shows what is drawn, while bar->Arc() is the bar's own
    // account.
    float Arc() const { return sprite->GetMaterial()->GetFloat("_Arc1"); }

    SpriteRenderer* sprite = nullptr;
    SpriteRadialProgressBar* bar = nullptr;
};

// The arc left out: the whole ring at 0 %, none at 100 %, the drawn part truncated.
TEST_F(RingTest, TheProgressBecomesTheArcLeftOut) {
    // At 33 % the drawn part is 118.8 degrees, cut to 118, which leaves 242; at 99 % it is 356.4,
    // cut to 356, which leaves 4.
    const std::pair<int, float> cases[] = {{0, 360}, {33, 242}, {50, 180}, {99, 4}, {100, 0}, {150, 0}};
    for (auto [progress, arc] : cases) {
        // The bar refuses to go down, so each case gets a new ring.
        SetUp();
        bar->SetProgress(progress);
        EXPECT_EQ(Arc(), arc) << progress;
        EXPECT_EQ(bar->Arc(), arc) << progress;
        EXPECT_EQ(bar->Progress(), std::min(progress, 100)) << progress;
    }
}

TEST_F(RingTest, TheProgressNeverGoesBack) {
    EXPECT_FALSE(bar->Arc()) << "no arc before the first update";
    bar->SetProgress(150);
    EXPECT_EQ(bar->Progress(), 100);
    bar->SetProgress(120);
    EXPECT_EQ(bar->Progress(), 100) << "a higher value is taken, and kept within 100";
    // The stored value is 100 by now, so 120 is no reduction and logs nothing.
    EXPECT_EQ(log.Count("Dont try reduce progress"), 0);

    SetUp();
    bar->SetProgress(60);
    bar->SetProgress(40);
    bar->AddProgress(-1);
    EXPECT_EQ(log.Count("Dont try reduce progress"), 2);
    EXPECT_EQ(bar->Progress(), 60);
    EXPECT_EQ(Arc(), 144);
    // A foreign value in the material makes the rewrite visible; otherwise 144 would already be
    // there.
    sprite->GetMaterial()->SetFloat("_Arc1", 7);
    bar->AddProgress(0);
    EXPECT_EQ(Arc(), 144) << "adding nothing applies the progress again";
}

// Adding near the integer's limit saturates instead of wrapping round to a negative progress.
TEST_F(RingTest, AddingNearTheIntegersLimitFillsTheRing) {
    constexpr int most = std::numeric_limits<int>::max();
    // 60 plus the first two passes the integer's limit; with most - 100 the sum still fits and is
    // simply cut to 100.
    for (int add : {most, most - 50, most - 100}) {
        SetUp();
        bar->SetProgress(60);
        bar->AddProgress(add);
        EXPECT_EQ(bar->Progress(), 100) << add;
        EXPECT_EQ(Arc(), 0) << add;
    }
}

TEST_F(CollectTest, AnAttachedLabelFollowsItsTargetAndHidesWhenItIsGone) {
    SceneObject& target = Make("Courier");
    target.SetPosition({2, 0, 5});
    SceneObject& label = Make("Label");
    SceneObject& plate = Make("Plate", &label);
    GameObjAttachedUI& attached = label.AddComponent<GameObjAttachedUI>();
    attached._targetTransform = &target;
    attached._root = &plate;
    attached.Hide();
    EXPECT_FALSE(plate.ActiveSelf());
    attached.Show();
    EXPECT_TRUE(plate.ActiveSelf());
    // No frame has run yet, so the calls themselves placed the label, at the target's position
    // plus (-0.3, 1.5, 0).
    EXPECT_LT(glm::distance(label.Position(), glm::vec3(1.7f, 1.5f, 5)), 1e-5f);
    target.SetPosition({-1, 0, 0});
    engine.Step(Dt);
    EXPECT_LT(glm::distance(label.Position(), glm::vec3(-1.3f, 1.5f, 0)), 1e-5f);

    Destroy(target);
    // Several frames, so a message repeated per frame would be counted more than once.
    engine.StepFrames(3, Dt);
    EXPECT_FALSE(plate.ActiveSelf());
    EXPECT_EQ(log.Count("its target is gone"), 1) << "said once";
    attached.Show();
    EXPECT_FALSE(plate.ActiveSelf()) << "nothing to show it over";
}

}  // namespace
}  // namespace boltsquad
