#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/render/animator.h"
#include "engine/render/trigger_clip.h"

namespace boltsquad {
namespace {

constexpr float Dt = 1.0f / 60;

// A hide-and-grow clip: down to nothing in 0.1 s, hidden until 0.7 s, back by 1 s.
Curve HideAndGrow() { return Curve({{0, 1, 0, 0}, {0.1f, 0, 0, 0}, {0.7f, 0, 0, 0}, {1.0f, 1, 0, 0}}); }

class TriggerClipTest : public ::testing::Test {
protected:
    TriggerClipTest()
        : object(CreateObject(engine, "Piece")),
          animator(object.AddComponent<Animator>()),
          clip(object.AddComponent<TriggerClip>("Show", HideAndGrow())) {
        object.SetLocalScale(glm::vec3(2));
        engine.Step(Dt);
    }
    // The object's x scale after `seconds` more of play.
    float After(float seconds) {
        engine.StepSeconds(seconds, Dt);
        return object.LocalScale().x;
    }
    Engine engine;
    SceneObject& object;
    Animator& animator;
    TriggerClip& clip;
};

TEST_F(TriggerClipTest, TheTriggerPlaysTheClipFromTheScaleItHadAndEndsOnIt) {
    EXPECT_FLOAT_EQ(After(0.5f), 2);  // nothing before the trigger
    animator.SetTrigger("Show");
    EXPECT_NEAR(After(0.3f), 0, 1e-5);
    EXPECT_TRUE(clip.Playing());
    EXPECT_GT(After(0.55f), 0.5f);  // growing back
    EXPECT_FLOAT_EQ(After(0.3f), 2);
    EXPECT_FALSE(clip.Playing());
    animator.SetTrigger("Other");
    EXPECT_FLOAT_EQ(After(0.3f), 2);
}

struct CutCase {
    const char* Name;
    bool Again;  // the trigger again at 0.4 s; else the object is switched off then
    float Scale;
    bool Playing;
};

TEST_F(TriggerClipTest, ATriggerDuringTheClipStartsItAgainAndSwitchingOffEndsIt) {
    const CutCase cases[] = {{"again", true, 0, true}, {"switched off", false, 2, false}};
    for (const CutCase& c : cases) {
        animator.SetTrigger("Show");
        After(0.4f);
        if (c.Again) animator.SetTrigger("Show");
        else clip.SetEnabled(false);
        EXPECT_NEAR(After(0.6f), c.Scale, 1e-5) << c.Name;
        EXPECT_EQ(clip.Playing(), c.Playing) << c.Name;
        clip.SetEnabled(true);
        After(1.1f);
        EXPECT_FLOAT_EQ(object.LocalScale().x, 2) << c.Name;
    }
}

}  // namespace
}  // namespace boltsquad
