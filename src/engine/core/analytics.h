#pragma once
// The analytics sink (analytics.jsonl in the data folder).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace boltsquad {

// The analytics sink: each report is appended as one JSON line to "analytics.jsonl" in the data folder.
class Analytics {
public:
    static void Report(const std::string& event, const nlohmann::json& fields = nlohmann::json::object());
    static std::vector<nlohmann::json> ReadAll();
};

}  // namespace boltsquad
