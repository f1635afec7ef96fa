/*
 * Blinks a place's picture red and back with a routine that steps its colour once a frame,
 * returning to the colour that Init recorded, so the sprite must be assigned and tinted before
 * Init runs.
 */
#include "modes/puzzle_item_place.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/routine.h"

namespace boltsquad {

namespace {
// Counts a blink as running for its whole life, also when its owner disposes of it unfinished.
struct RunningBlink {
    int& Count;
    explicit RunningBlink(int& count) : Count(count) { ++Count; }
    ~RunningBlink() { --Count; }
};
}  // namespace

void PuzzleItemPlace::Init(int id) {
    _id = id;
    if (SpriteRenderer* sprite = _spriteRenderer.Get()) _startColor = sprite->GetColour();
    else Log::Warning("PuzzleItemPlace " + std::to_string(id) + ": no picture; it cannot blink");
}

void PuzzleItemPlace::PlayAnimation() { StartRoutine(Blink()); }

void PuzzleItemPlace::OnDisable() {
    StopAllRoutines();
    // A stopped routine never reaches its own reset of this flag.
    _isPlaying = false;
}

Routine PuzzleItemPlace::Blink() {
    if (_isPlaying) co_await NextFrame{};
    RunningBlink running(_running);
    SpriteRenderer* sprite = _spriteRenderer.Get();
    if (!sprite) co_return;
    _isPlaying = true;
    sprite->SetColour(_startColor);
    for (int phase = 1; phase <= 4; ++phase) {
        const bool redden = phase % 2 == 1;
        for (;;) {
            if (!(sprite = _spriteRenderer.Get())) co_return;
            Colour c = sprite->GetColour();
            // With a red of 0.22 at rest, 76 steps pass 0.9 (0.904), then 59 steps bring it to
            // 0.373, under 0.22 + 0.16. The second reddening starts from there, not from 0.22.
            if (redden ? c.x > RedPeak : c.x <= _startColor.x + FadeMargin) break;
            c.x += redden ? RedStep : -RedStep;
            c.w += redden ? 1 : -1;
            sprite->SetColour(c);
            co_await NextFrame{};
        }
    }
    sprite->SetColour(_startColor);
    _isPlaying = false;
    co_await NextFrame{};
}

}  // namespace boltsquad
