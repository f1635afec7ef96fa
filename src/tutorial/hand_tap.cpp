#include "tutorial/hand_tap.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/engine.h"
#include "engine/render/animator.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"

namespace boltsquad {
namespace {

// A tap's course, in seconds from the start of its cycle.
constexpr float PressEnd = 0.22f;  // the finger has come down
constexpr float LiftStart = 0.42f;
constexpr float LiftEnd = 0.64f;
// How fast the finger goes down or up while the hand slides or rests, in presses per second.
constexpr float DragPressRate = 7;
// A hand that moved more than this (pixels) since the last frame is sliding.
constexpr float MovingDistance = 0.25f;
constexpr float RingOpacity = 0.85f;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}

}  // namespace

void HandTap::SetParts(UiRect* picture, Image* ring, Animator* animator) {
    _picture = picture;
    _ring = ring;
    _animator = animator;
}

void HandTap::OnEnable() {
    _clock = 0;
    _press = 0;
    _ringAlpha = 0;
    _hasLastPoint = false;
    Show();
}

void HandTap::OnFrame() {
    const float dt = Time::DeltaTime(EngineOf(*this));
    const UiRect* placement = GetComponent<UiRect>();
    const glm::vec2 point = placement ? placement->ScreenPosition() : glm::vec2(0);
    const bool moving = _hasLastPoint && glm::distance(point, _lastPoint) > MovingDistance;
    _lastPoint = point;
    _hasLastPoint = true;

    if (_animator && _animator->GetBool("Click")) {
        _clock = std::fmod(_clock + dt, TapPeriod);
        if (_clock < PressEnd) _press = Smooth(_clock / PressEnd);
        else if (_clock < LiftStart) _press = 1;
        else _press = 1 - Smooth((_clock - LiftStart) / (LiftEnd - LiftStart));
        const float age = _clock - PressEnd;
        const bool spreading = age >= 0 && age < RingTime;
        _ringAlpha = spreading ? RingOpacity * (1 - age / RingTime) : 0;
        _ringSize = spreading ? RingStart + (RingEnd - RingStart) * Smooth(age / RingTime) : RingStart;
    } else {
        _clock = 0;
        const float target = moving ? 1.0f : 0.0f;
        const float step = DragPressRate * dt;
        _press = _press < target ? std::min(target, _press + step) : std::max(target, _press - step);
        _ringAlpha = 0;
    }
    Show();
}

void HandTap::Show() {
    if (UiRect* picture = _picture.Get()) {
        const float lift = 1 - _press;
        picture->SetAnchoredPosition(LiftOffset * lift);
        const float scale = 1 + LiftScale * lift;
        picture->Object().SetLocalScale({scale, scale, 1});
    }
    if (Image* ring = _ring.Get()) {
        Colour colour = ring->GetColour();
        colour.w = _ringAlpha;
        ring->SetColour(colour);
        if (UiRect* rect = ring->GetComponent<UiRect>()) rect->SetSizeDelta(glm::vec2(_ringSize));
    }
}

}  // namespace boltsquad
