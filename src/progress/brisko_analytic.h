#pragma once
// Reports the start and the end of play to the analytics service: "game started" on the first
// frame, "game finished" with the level to play as its score when the application is paused or
// quits. A resume reports nothing.
#include <string_view>

#include "engine/core/component.h"

namespace boltsquad {

class BriskoAnalytic : public ComponentOf<BriskoAnalytic> {
public:
    static constexpr std::string_view GameStartedEvent = "game_started";
    static constexpr std::string_view GameFinishedEvent = "game_finished";

    void OnFirstFrame() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    void ReportGameFinished();
};

}  // namespace boltsquad
