/*
 * Report stamps a copy of the caller's fields, opens the file afresh and appends one row. ReadAll
 * goes to the same path and parses it row by row, in file order. A failed open loses that report,
 * and a failed read gives an empty list.
 */
#include "engine/core/analytics.h"

#include <chrono>
#include <exception>
#include <sstream>

#include "engine/core/capped_file.h"
#include "engine/core/data_folder.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace boltsquad {

namespace {
std::filesystem::path AnalyticsPath(Engine& engine) { return DataFolder::Path(engine) / "analytics.jsonl"; }
}  // namespace

void Analytics::Report(Engine& engine, const std::string& event, const nlohmann::json& fields) {
    // Setting a named member below would throw on an array or a number, so anything but an object
    // becomes an empty one.
    nlohmann::json line = fields.is_object() ? fields : nlohmann::json::object();
    // Set after the copy, so event and time win over fields of the same names.
    line["event"] = event;
    line["time"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    CappedAppendFile out;
    try {
        out.Open(AnalyticsPath(engine));
    } catch (const std::exception& e) {
        Log::Warning(std::string("cannot write analytics.jsonl: ") + e.what());
        return;
    }
    // Text that is not UTF-8 is replaced rather than thrown about: a report never stops the game.
    out.Append(DumpJson(line) + '\n');
}

std::vector<nlohmann::json> Analytics::ReadAll(Engine& engine) {
    std::vector<nlohmann::json> all;
    std::string text;
    try {
        // Covers the current file only; rows that rotation moved to analytics.jsonl.1 are not
        // returned.
        text = ReadFileSafely(AnalyticsPath(engine), 2 * CappedAppendFile::DefaultMaxBytes);
    } catch (const std::exception&) {
        return all;
    }
    std::istringstream in(text);
    std::string row;
    while (std::getline(in, row)) {
        try {
            all.push_back(ParseJsonText(row, 16));
        } catch (const std::exception&) {
            Log::Warning("skipping a damaged line of analytics.jsonl");
        }
    }
    return all;
}

}  // namespace boltsquad
