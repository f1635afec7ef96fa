#include "progress/brisko_analytic.h"

#include <string>

#include "engine/core/analytics.h"
#include "progress/save_load_system.h"

namespace boltsquad {

void BriskoAnalytic::OnFirstFrame() { Analytics::Report(EngineOf(*this), std::string(GameStartedEvent)); }

void BriskoAnalytic::OnAppPause(bool paused) {
    if (paused) ReportGameFinished();
}

void BriskoAnalytic::OnAppQuit() { ReportGameFinished(); }

void BriskoAnalytic::ReportGameFinished() {
    // Without a store in the scene there is no level to report; 0 says so.
    const auto* store = SaveLoadSystem::Instance(EngineOf(*this));
    const float score = store ? static_cast<float>(store->Model.Level) : 0.0f;
    Analytics::Report(EngineOf(*this), std::string(GameFinishedEvent), {{"score", score}});
}

}  // namespace boltsquad
