#pragma once
// The analytics sink (analytics.jsonl in the data folder).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace boltsquad {

// The analytics sink: each report is appended as one JSON line to "analytics.jsonl" in the game's
// data folder.
class Analytics {
public:
    static void Report(Engine& engine, const std::string& event,
                       const nlohmann::json& fields = nlohmann::json::object());
    static std::vector<nlohmann::json> ReadAll(Engine& engine);
};

}  // namespace boltsquad
