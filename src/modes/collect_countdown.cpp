/*
 * Takes each frame's time off the clock, writes the rest to the label and announces the end once.
 */
#include "modes/collect_countdown.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/event_bus.h"
#include "engine/ui/ui_text.h"
#include "progress/events_name.h"

namespace boltsquad {

std::string FormatClock(float seconds) {
    // The small allowance keeps float error from showing a second too many: 60.00005 reads "1:00",
    // not "1:01".
    const int whole = seconds > 0 ? static_cast<int>(std::ceil(seconds - 1e-4f)) : 0;
    char text[16];
    std::snprintf(text, sizeof text, "%d:%02d", whole / 60, whole % 60);
    return text;
}

void CollectCountdown::OnFirstFrame() {
    _left = _seconds;
    _started = true;
    Show();
}

void CollectCountdown::Show() {
    if (Text* text = _timeText.Get()) text->Value = FormatClock(_left);
}

void CollectCountdown::OnFrame() {
    if (_over) return;
    Engine& engine = EngineOf(*this);
    _left -= engine.Time().DeltaTime;
    if (_left <= 0) {
        _left = 0;
        _over = true;
    }
    // The label already reads "0:00" when the listeners hear of the end.
    Show();
    if (_over) engine.Events().Broadcast(EventKey(EventsName::timeOver));
}

}  // namespace boltsquad
