#pragma once
// The pointing hand's motion while it is shown. With the animation flag "Click" it taps: the
// fingertip presses down onto its point, a ring spreads from the touch, and the finger lifts
// again, once every TapPeriod. Without it the finger stays pressed while the hand slides (it
// drags) and lifts while the hand rests. Only the picture moves: the hand's own placement, its
// fingertip, stays the point the tutorial shows.
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/render/animator.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace boltsquad {

class HandTap : public ComponentOf<HandTap> {
public:
    static constexpr float TapPeriod = 1.1f;
    // The picture's offset from the fingertip and its extra scale when the finger is lifted
    // (canvas units; the hand leans up and left, so lifting moves it down and right).
    static constexpr glm::vec2 LiftOffset{16, -22};
    static constexpr float LiftScale = 0.10f;
    // The ring's diameter as it spreads, in canvas units, and how long it takes.
    static constexpr float RingStart = 40;
    static constexpr float RingEnd = 190;
    static constexpr float RingTime = 0.55f;

    void OnEnable() override;
    void OnFrame() override;

    // 0 with the finger lifted, 1 with the fingertip on its point.
    float Press() const { return _press; }
    // The ring's opacity: above 0 just after each tap's touch.
    float RingAlpha() const { return _ringAlpha; }

    // ---- Authoring (the scene and tests): the picture under the hand's placement, the ring at
    // the fingertip, and the animation whose flag says when to tap.
    void SetParts(UiRect* picture, Image* ring, Animator* animator);

private:
    void Show();

    Handle<UiRect> _picture;
    Handle<Image> _ring;
    Handle<Animator> _animator;
    float _clock = 0;
    float _press = 0;
    float _ringAlpha = 0;
    float _ringSize = RingStart;
    glm::vec2 _lastPoint{0};
    bool _hasLastPoint = false;
};

}  // namespace boltsquad
