#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/instantiate.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/particle_effect.h"
#include "engine/ui/ui.h"
#include "screens/buttons_handler.h"
#include "screens/pointer_button.h"

namespace boltsquad {
namespace {

constexpr float Frame = 1.0f / 60;

// A screen canvas with the dispatcher, its burst in front of a camera, and buttons made on demand.
class ButtonsTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneObject& camera = CreateObject(engine, "Camera");
        camera.AddComponent<Camera>();
        _canvas = &CreateObject(engine, "Canvas");
        _canvas->AddComponent<Canvas>();
        _handler = &CreateObject(engine, "ButtonsHandler").AddComponent<ButtonsHandler>();
        ParticleEffect& burst = CreateObject(engine, "Burst").AddComponent<ParticleEffect>();
        burst.PlayOnAwake = false;
        burst.Looping = false;
        burst.EmissionRate = 0;
        burst.Bursts = {{0, 5}};
        burst.Stop(true, true);  // it played on being added
        _handler->SetParticleSystem(&burst);
        _handler->OnTap = [this] { ++_taps; };
    }

    template <class B = PointerButton, class Key = PointerKey>
    B& MakeButton(Key key, ButtonAnimationState animation = ButtonAnimationState::disable) {
        SceneObject& object = CreateObject(engine, "Button", _canvas);
        object.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
        object.AddComponent<Image>();
        B& button = object.AddComponent<B>(key);
        button._animationState = animation;
        button.OnAccepted().AddListener(Delegate<void()>::Keyed(this, &button, [this] { ++_accepted; }));
        engine.Step(Frame);  // its first frame: the start scale is taken
        return button;
    }
    static PointerEventData Press(int button = 0) {
        PointerEventData data;
        data.Position = {270, 480};
        data.Button = button;
        return data;
    }
    ParticleEffect& Burst() { return *_handler->ParticleSystem(); }

    Engine engine;
    SceneObject* _canvas = nullptr;
    ButtonsHandler* _handler = nullptr;
    int _taps = 0;
    int _accepted = 0;
};

// Steps frames; answers the lowest and highest x seen, counting the start scale of 1.
std::pair<float, float> PlayOut(Engine& engine, SceneObject& object, int frames = 120) {
    // Both bounds include 1, so a low below 1 proves that the object really shrank. The default of
    // 120 frames is 2 seconds.
    float low = std::min(1.0f, object.LocalScale().x), high = std::max(1.0f, object.LocalScale().x);
    for (int i = 0; i < frames; ++i) {
        engine.Step(Frame);
        low = std::min(low, object.LocalScale().x);
        high = std::max(high, object.LocalScale().x);
    }
    return {low, high};
}

TEST_F(ButtonsTest, ClickAnimationsReachTheirBoundsAndStop) {
    struct Case {
        ButtonAnimationState Animation;
        float Low, High;  // bounds the scale must reach (as factors of the start scale)
        float EndAtLeast, EndAtMost;
    };
    for (Case c : {Case{ButtonAnimationState::rescalingDownUp, 0.95f, 1.0f, 1.0f, 1.02f},
                   Case{ButtonAnimationState::rescalingUpDown, 1.0f, 1.05f, 0.98f, 1.0f},
                   Case{ButtonAnimationState::scalingUp, 1.0f, 1.05f, 1.05f, 1.07f},
                   Case{ButtonAnimationState::scalingDown, 0.95f, 1.0f, 0.93f, 0.95f}}) {
        SCOPED_TRACE(EnumName(c.Animation));
        PointerButton& button = MakeButton(PointerKey::Tap, c.Animation);
        button.OnPointerClick(Press());
        auto [low, high] = PlayOut(engine, button.Object());
        EXPECT_LE(low, c.Low + 1e-4f);
        EXPECT_GE(high, c.High - 1e-4f);
        const float end = button.Object().LocalScale().x;
        EXPECT_GE(end, c.EndAtLeast - 1e-4f);
        EXPECT_LE(end, c.EndAtMost + 1e-4f);
        engine.Step(Frame);
        EXPECT_EQ(button.Object().LocalScale().x, end) << "finished";
        EXPECT_EQ(button.Object().LocalScale().z, 1.0f);
        Destroy(button.Object());
        engine.StepSeconds(0.5f);  // past the click block
    }
}

TEST_F(ButtonsTest, AOneWayAnimationPlaysOnceUntilTheDefaultScale) {
    PointerButton& button = MakeButton(PointerKey::Tap, ButtonAnimationState::scalingUp);
    button.PlaySelectedAnimation();
    PlayOut(engine, button.Object());
    const float grown = button.Object().LocalScale().x;
    EXPECT_GE(grown, 1.05f);
    button.PlaySelectedAnimation();
    PlayOut(engine, button.Object());
    EXPECT_EQ(button.Object().LocalScale().x, grown) << "a second click changes nothing";
    button.SetDefaultScale();
    EXPECT_EQ(button.Object().LocalScale().x, 1.0f);
    button.PlaySelectedAnimation();
    PlayOut(engine, button.Object());
    EXPECT_GE(button.Object().LocalScale().x, 1.05f);
}

TEST_F(ButtonsTest, APulseAskedForWhileInactiveStartsOnEnable) {
    PointerButton& button = MakeButton(PointerKey::Tap);
    button.Object().SetActive(false);
    button.PlayInfiniteAnimation(ButtonInfiniteAnimationState::rescaling);
    engine.StepFrames(30);
    EXPECT_EQ(button.Object().LocalScale().x, 1.0f);
    button.Object().SetActive(true);
    auto [low, high] = PlayOut(engine, button.Object(), 240);
    EXPECT_LE(low, 0.95f + 1e-4f);
    EXPECT_GE(high, 1.05f - 1e-4f) << "the pulse swings back up";
    button.PlayInfiniteAnimation(ButtonInfiniteAnimationState::disable);
    const float stopped = button.Object().LocalScale().x;
    engine.StepFrames(10);
    EXPECT_EQ(button.Object().LocalScale().x, stopped);
}

// A pulse keeps the pace of its settings whatever the frame it starts in: the window's first
// frame takes a fraction of a millisecond, the first after a level load up to the 0.05 s clamp.
// Its first shrink takes about half a second (a tenth of the start scale a second).
TEST_F(ButtonsTest, APulseKeepsItsPaceWhateverItsFirstFrameLasts) {
    for (float firstFrame : {0.0004f, Frame, 0.05f}) {
        SCOPED_TRACE("first frame of " + std::to_string(firstFrame) + " s");
        SceneObject& object = CreateObject(engine, "Pulsing", _canvas);
        object.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
        object.AddComponent<PointerButton>(PointerKey::Tap)._infiniteAnimationState =
            ButtonInfiniteAnimationState::rescaling;
        engine.Step(firstFrame);
        float seconds = firstFrame;
        while (object.LocalScale().x > 0.95f + 1e-4f && seconds < 60) {
            engine.Step(Frame);
            seconds += Frame;
        }
        EXPECT_NEAR(seconds, 0.5f, 2 * Frame);
        Destroy(object);
        engine.Step(Frame);
    }
}

// The pulse and a click animation at the same speed both play out: each keeps its own share
// of the scale, so a click that shrinks while the pulse grows does not cancel it step for step
// (which froze both where they met, about 0.968).
TEST_F(ButtonsTest, APulseAndAClickAtTheSameSpeedBothPlayOut) {
    PointerButton& button = MakeButton(PointerKey::Tap, ButtonAnimationState::rescalingDownUp);
    button.PlayInfiniteAnimation(ButtonInfiniteAnimationState::rescaling);
    engine.StepFrames(40);  // past the pulse's first shrink: it grows again
    button.OnPointerClick(Press());
    PlayOut(engine, button.Object(), 60);  // the click's bounce is over within a second
    auto [low, high] = PlayOut(engine, button.Object(), 150);
    EXPECT_LE(low, 0.95f + 1e-4f);
    EXPECT_GE(high, 1.05f - 1e-4f);
    EXPECT_GE(low, 0.95f - 0.1f * Frame - 1e-4f) << "no deeper than the pulse's own reach";
}

// A pulse asked for before the button's first frame takes the first frame's set-up with it: the
// speed in shares of the start scale, and the start scale the button had, not one it pulsed to.
TEST_F(ButtonsTest, APulseAskedForBeforeTheFirstFrameRunsAtItsPaceAboutTheStartScale) {
    SceneObject& object = CreateObject(engine, "Early", _canvas);
    object.AddComponent<UiRect>().Place({0.5f, 0.5f}, {0, 0}, {200, 100});
    object.SetLocalScale({2, 2, 1});
    PointerButton& button = object.AddComponent<PointerButton>(PointerKey::Tap);
    button.PlayInfiniteAnimation(ButtonInfiniteAnimationState::rescaling);
    engine.StepFrames(3);
    EXPECT_EQ(button._startScale, glm::vec3(2, 2, 1));
    float low = 2, high = 2;
    for (int n = 0; n < 240; ++n) {
        engine.Step(Frame);
        low = std::min(low, object.LocalScale().x);
        high = std::max(high, object.LocalScale().x);
    }
    EXPECT_NEAR(low, 2 * 0.95f, 2 * 0.1f * Frame);
    EXPECT_NEAR(high, 2 * 1.05f, 2 * 0.1f * Frame);
}

TEST_F(ButtonsTest, OnlyThePrimaryButtonClicks) {
    PointerButton& button = MakeButton(PointerKey::Tap, ButtonAnimationState::rescalingDownUp);
    for (int pointer : {1, 2}) button.OnPointerClick(Press(pointer));
    engine.StepFrames(5);
    EXPECT_EQ(button.Object().LocalScale().x, 1.0f);
    EXPECT_EQ(_taps + _accepted, 0);
    EXPECT_FALSE(_handler->IsClicked());
}

TEST_F(ButtonsTest, AClickWithoutADispatcherIsLogged) {
    PointerButton& button = MakeButton(PointerKey::Tap, ButtonAnimationState::rescalingDownUp);
    PointerButton_PaintStage& paint = MakeButton<PointerButton_PaintStage>(PointerKey_Paint::Tap);
    Destroy(_handler->Object());
    engine.Step(Frame);
    LogCapture log;
    button.OnPointerClick();
    paint.OnPointerClick();
    EXPECT_TRUE(log.Contains("ButtonsHandlerBase.InstanceBase = null"));
    EXPECT_TRUE(log.Contains("ButtonsHandler.Instance = null")) << "the paint-stage family has no dispatcher";
    engine.StepFrames(3);
    EXPECT_EQ(button.Object().LocalScale().x, 1.0f);
    EXPECT_EQ(_accepted, 0);
}

// Clicks at the given times (seconds from the first) on one button: which were accepted.
TEST_F(ButtonsTest, AcceptedClicksBlockOthersForFourTenthsOfASecond) {
    PointerButton& tap = MakeButton(PointerKey::Tap, ButtonAnimationState::rescalingDownUp);
    tap.OnPointerClick(Press());
    EXPECT_EQ(_taps, 1);
    EXPECT_LT(PlayOut(engine, tap.Object(), 12).first, 1.0f) << "the first click bounces";
    tap.OnPointerClick(Press());  // 0.2 s later
    EXPECT_EQ(_taps, 1);
    EXPECT_EQ(_accepted, 1);
    engine.StepSeconds(0.3f);
    tap.OnPointerClick(Press());  // 0.5 s after the first
    EXPECT_EQ(_taps, 2);
    EXPECT_EQ(_accepted, 2);

    engine.StepSeconds(0.5f);
    _handler->SetDelayForClick(1);
    engine.StepSeconds(0.8f);
    tap.OnPointerClick(Press());
    EXPECT_EQ(_accepted, 2) << "blocked by SetDelayForClick";
    engine.StepSeconds(0.3f);
    tap.OnPointerClick(Press());
    EXPECT_EQ(_accepted, 3);
}

// A click blocks its own button for 0.4 s, so one press or a double tap acts once; a different
// button clicked meanwhile acts, and a toggle blocks nothing. SetDelayForClick blocks them all.
TEST_F(ButtonsTest, AClickBlocksOnlyItsOwnButton) {
    struct Case {
        const char* Name;
        PointerKey First;
        bool SameButton;
        bool SecondActs;
    };
    for (Case c : {Case{"ToggleThenAnother", PointerKey::soundOnOff, false, true},
                   Case{"TapThenAnother", PointerKey::Tap, false, true},
                   Case{"BackThenAnother", PointerKey::back, false, true},
                   Case{"TapTwice", PointerKey::Tap, true, false}}) {
        SCOPED_TRACE(c.Name);
        PointerButton& first = MakeButton(c.First);
        PointerButton& second = c.SameButton ? first : MakeButton(PointerKey::goHome);
        engine.StepSeconds(0.5f);  // past earlier blocks
        first.OnPointerClick(Press());
        engine.StepSeconds(0.1f);
        _accepted = 0;
        second.OnPointerClick(Press());
        EXPECT_EQ(_accepted, c.SecondActs ? 1 : 0);
        Destroy(first.Object());
        if (!c.SameButton) Destroy(second.Object());
    }
    PointerButton& tap = MakeButton(PointerKey::Tap);
    engine.StepSeconds(0.5f);
    _handler->SetDelayForClick(0.3f);
    _accepted = 0;
    tap.OnPointerClick(Press());
    EXPECT_EQ(_accepted, 0) << "blocked with every button";
}

// A paused game (a level complete at time scale 0) keeps its buttons: the block of a click
// counts real time.
TEST_F(ButtonsTest, TheBlockEndsWhileTheGameIsPaused) {
    PointerButton& tap = MakeButton(PointerKey::Tap);
    engine.Time().TimeScale = 0;
    tap.OnPointerClick(Press());
    EXPECT_EQ(_accepted, 1);
    engine.StepSeconds(0.3f);
    tap.OnPointerClick(Press());
    EXPECT_EQ(_accepted, 1) << "still within the block";
    engine.StepSeconds(0.2f);
    tap.OnPointerClick(Press());
    EXPECT_EQ(_accepted, 2);
    _handler->SetDelayForClick(1);
    engine.StepSeconds(1.1f);
    tap.OnPointerClick(Press());
    EXPECT_EQ(_accepted, 3);
}

TEST_F(ButtonsTest, TogglesBurstAndAnimateEvenDuringABlock) {
    for (PointerKey key : {PointerKey::soundOnOff, PointerKey::musicOnOff, PointerKey::vibrationOnOff}) {
        SCOPED_TRACE(EnumName(key));
        PointerButton& toggle = MakeButton(key, ButtonAnimationState::rescalingDownUp);
        _handler->SetDelayForClick(1);
        _accepted = 0;
        for (int n = 0; n < 2; ++n) {
            Burst().Stop(true, true);
            toggle.OnPointerClick(Press());
            EXPECT_TRUE(Burst().IsPlaying());
            EXPECT_EQ(_accepted, n + 1) << "a toggle switches on every click";
            EXPECT_LT(PlayOut(engine, toggle.Object(), 10).first, 1.0f);
        }
        EXPECT_EQ(_taps, 0);
        Destroy(toggle.Object());
        engine.StepSeconds(1.2f);
    }
}

TEST_F(ButtonsTest, KeysWithoutAnAnimationOnlyBlock) {
    for (PointerKey key : {PointerKey::back, PointerKey::rate, PointerKey::settingOnOff}) {
        SCOPED_TRACE(EnumName(key));
        PointerButton& button = MakeButton(key, ButtonAnimationState::rescalingDownUp);
        _accepted = 0;
        button.OnPointerClick(Press());
        EXPECT_TRUE(_handler->IsClicked());
        EXPECT_EQ(_accepted, 1);
        engine.StepFrames(5);
        EXPECT_EQ(button.Object().LocalScale().x, 1.0f);
        EXPECT_FALSE(Burst().IsPlaying());
        Destroy(button.Object());
        engine.StepSeconds(0.5f);
        EXPECT_FALSE(_handler->IsClicked());
    }
    EXPECT_EQ(_taps, 0);
}

TEST_F(ButtonsTest, GoHomeAnimatesAndThePaintStageFamilyHidesIt) {
    auto& paintHandler = CreateObject(engine, "PaintHandler").AddComponent<ButtonsHandler_PaintStage>();
    PointerButton_PaintStage& paint =
        MakeButton<PointerButton_PaintStage>(PointerKey_Paint::goHome, ButtonAnimationState::rescalingDownUp);
    PointerButton& home = MakeButton(PointerKey::goHome, ButtonAnimationState::rescalingDownUp);
    paint.OnPointerClick(Press());
    home.OnPointerClick(Press());
    EXPECT_TRUE(paintHandler.IsClicked());
    EXPECT_FALSE(paint.Object().ActiveSelf());
    EXPECT_TRUE(home.Object().ActiveSelf());
    EXPECT_LT(PlayOut(engine, home.Object(), 10).first, 1.0f);
    EXPECT_EQ(_taps, 0);
}

}  // namespace
}  // namespace boltsquad
