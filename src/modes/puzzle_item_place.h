#pragma once
// A numbered place of the puzzle's board. Its picture blinks red twice when a piece is dropped on
// it that does not belong there (or on PlayAnimation): four phases of one step a frame, reddening
// until the red is above 0.9, then fading until it is back near its own red, twice, and then its
// own colour again. A blink started while another runs waits one frame and then steps the colour
// along with it, so two blinks change it twice as fast until the first one ends.
//
// The place carries a trigger volume over its square, so that a piece's volume touches it.
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/material.h"
#include "engine/render/sprite_renderer.h"

namespace boltsquad {

class Routine;

class PuzzleItemPlace : public ComponentOf<PuzzleItemPlace> {
public:
    int ID() const { return _id; }
    bool IsPlaying() const { return _isPlaying; }
    // Blinks running now (two while one started during another).
    int RunningBlinks() const { return _running; }
    Colour StartColor() const { return _startColor; }

    // Numbers the place and remembers its picture's colour.
    void Init(int id);
    void PlayAnimation();

    void OnDisable() override;

    // ---- Authoring
    void SetSpriteRenderer(SpriteRenderer* sprite) { _spriteRenderer = sprite; }
    SpriteRenderer* Sprite() const { return _spriteRenderer.Get(); }

    static constexpr float RedStep = 0.009f;
    static constexpr float RedPeak = 0.9f;
    static constexpr float FadeMargin = 0.16f;

private:
    Routine Blink();

    Handle<SpriteRenderer> _spriteRenderer;
    Colour _startColor{1};
    bool _isPlaying = false;
    int _id = 1;
    int _running = 0;
};

}  // namespace boltsquad
