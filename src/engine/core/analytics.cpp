#include "engine/core/analytics.h"

#include <chrono>
#include <exception>
#include <fstream>

#include "engine/core/data_folder.h"
#include "engine/core/log.h"

namespace boltsquad {

void Analytics::Report(Engine& engine, const std::string& event, const nlohmann::json& fields) {
    nlohmann::json line = fields.is_object() ? fields : nlohmann::json::object();
    line["event"] = event;
    line["time"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::ofstream out(DataFolder::Path(engine) / "analytics.jsonl", std::ios::app);
    if (!out) {
        Log::Warning("cannot write analytics.jsonl");
        return;
    }
    out << line.dump() << '\n';
}

std::vector<nlohmann::json> Analytics::ReadAll(Engine& engine) {
    std::vector<nlohmann::json> all;
    std::ifstream in(DataFolder::Path(engine) / "analytics.jsonl");
    std::string text;
    while (std::getline(in, text)) {
        try {
            all.push_back(nlohmann::json::parse(text));
        } catch (const std::exception&) {
            Log::Warning("skipping a damaged line of analytics.jsonl");
        }
    }
    return all;
}

}  // namespace boltsquad
