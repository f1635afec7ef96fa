#pragma once
// The round's clock: counts _seconds of game time down, shows what is left as "m:ss" (rounded
// up, so "0:01" until the very end), and broadcasts "timeOver" once when it reaches 0. A
// paused game (time scale 0) stops it.
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/ui_text.h"

namespace boltsquad {

class CollectCountdown : public ComponentOf<CollectCountdown> {
public:
    float _seconds = 60;
    Handle<Text> _timeText;

    float TimeLeft() const { return _started ? _left : _seconds; }
    bool IsOver() const { return _over; }

    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Show();

    float _left = 0;
    bool _started = false;
    bool _over = false;
};

// "m:ss" of the seconds, rounded up.
std::string FormatClock(float seconds);

}  // namespace boltsquad
