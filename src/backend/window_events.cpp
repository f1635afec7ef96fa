/*
 * Replays one frame's recorded window events on the engine: input writes go through a switch to
 * the matching input call, notices become focus and pause calls. Both lists are walked front to
 * back, so a press and a release recorded in the same frame both arrive, in that order. The record
 * is left unchanged, while the pause flag belongs to the caller and carries over between calls.
 */
#include "backend/window_events.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace boltsquad {

void ApplyInput(const WindowEvents& events, InputSystem& input) {
    using K = InputWrite::Kind;
    for (const InputWrite& w : events.Input) {
        switch (w.What) {
            case K::Pointer: input.SetPointer(w.Position); break;
            case K::Press: input.PressButton(w.Number); break;
            case K::Release: input.ReleaseButton(w.Number); break;
            case K::TouchBegin: input.TouchBegin(w.Number, w.Position); break;
            case K::TouchMove: input.TouchMove(w.Number, w.Position); break;
            case K::TouchEnd: input.TouchEnd(w.Number); break;
            case K::KeyDown: input.KeyDown(w.Key); break;
            case K::KeyUp: input.KeyUp(w.Key); break;
            case K::Axis: input.SetAxis(w.Key, w.Value); break;
            case K::ReleaseAll: input.ReleaseAll(); break;
            case K::PadConnect: input.PadConnect(w.Key); break;
            case K::PadDisconnect: input.PadDisconnect(); break;
            case K::PadDown: input.PadButtonDown(static_cast<PadButton>(w.Number)); break;
            case K::PadUp: input.PadButtonUp(static_cast<PadButton>(w.Number)); break;
            case K::PadStick: input.SetPadStick(w.Position); break;
        }
    }
}

void DeliverNotices(const WindowEvents& events, Engine& engine, bool& paused) {
    for (AppNotice notice : events.Notices) {
        if (notice == AppNotice::FocusLost || notice == AppNotice::FocusGained)
            engine.NotifyFocus(notice == AppNotice::FocusGained);
        else if ((notice == AppNotice::Paused) != paused) {
            // Reached only when the notice differs from the flag: Resumed while not paused does
            // nothing, and two Paused in a row reach the engine once.
            paused = notice == AppNotice::Paused;
            engine.NotifyPause(paused);
        }
    }
}

}  // namespace boltsquad
