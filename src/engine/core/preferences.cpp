/*
 * Serves an engine's preferences from a JSON object in memory that is read from disk on first
 * access. Getters and setters go through PrefsValues, which does that read, and a change then
 * rewrites the whole file through SavePrefs. A bad file gives an empty object and a failed write
 * leaves the new value in memory, each with a warning.
 */
#include "engine/core/preferences.h"

#include <exception>
#include <filesystem>

#include "engine/core/data_folder.h"
#include "engine/core/file_write.h"
#include "engine/core/json_text.h"
#include "engine/core/log.h"
#include "engine/core/safe_file.h"

namespace boltsquad {
namespace fs = std::filesystem;

namespace {
fs::path PrefsPath(Engine& engine) { return DataFolder::Path(engine) / "prefs.json"; }

// The file's values; a file that cannot be used is one warning, kept aside when it is a file.
nlohmann::json ReadPrefsFile(const fs::path& path) {
    std::error_code ec;
    // A missing file stays silent. symlink_status looks at the entry itself, so a link to nothing
    // is not taken for a missing file and goes on to the read below.
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return nlohmann::json::object();
    std::string problem;
    try {
        if (auto values = Prefs::ParseFile(ReadFileSafely(path, Prefs::MaxFileBytes), problem))
            return *values;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    // A failed read and a refused text both arrive here with their reason in problem. The helper
    // is told not to log, as the warning below already names the kept file.
    auto kept = KeepDamagedFile(path, /*log=*/false);
    Log::Warning("prefs.json is damaged (" + problem + "); starting with no preferences" +
                 (kept ? "; kept it as " + kept->filename().string() : ""));
    return nlohmann::json::object();
}

nlohmann::json& PrefsValues(Engine& engine) {
    auto& s = engine.System<PrefsState>();
    if (!s.Loaded) {
        // Set whatever the read gives, so a bad file is read and reported once, not again on each
        // access.
        s.Loaded = true;
        s.Values = ReadPrefsFile(PrefsPath(engine));
    }
    return s.Values;
}

void SavePrefs(Engine& engine) {
    try {
        WriteFileAtomically(PrefsPath(engine), DumpJson(PrefsValues(engine), 2));
    } catch (const std::exception& e) {
        Log::Warning(std::string("cannot save preferences: ") + e.what());
    }
}

template <class T>
T GetPref(Engine& engine, const std::string& key, T fallback) {
    auto& v = PrefsValues(engine);
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    // get throws when the stored type does not fit, such as a string or a boolean asked for as an
    // integer. Numbers do convert: a stored 2.5 read with GetInt gives 2.
    try {
        return it->get<T>();
    } catch (const std::exception&) {
        return fallback;
    }
}
}  // namespace

std::optional<nlohmann::json> Prefs::ParseFile(std::string_view text, std::string& problem) {
    if (text.size() > MaxFileBytes) {
        problem = "file of " + std::to_string(text.size()) + " bytes is too large";
        return std::nullopt;
    }
    nlohmann::json values;
    try {
        values = ParseJsonText(text, 1);
    } catch (const std::exception& e) {
        problem = e.what();
        return std::nullopt;
    }
    if (!values.is_object()) {
        problem = "not an object";
        return std::nullopt;
    }
    // The object must be flat: a null, array or object among the values refuses the whole file.
    for (const auto& [key, value] : values.items())
        if (!value.is_boolean() && !value.is_number() && !value.is_string()) {
            problem = "\"" + key + "\" is " + value.type_name() + ", not a boolean, number or string";
            return std::nullopt;
        }
    return values;
}

bool Prefs::HasKey(Engine& engine, const std::string& key) { return PrefsValues(engine).contains(key); }
void Prefs::DeleteKey(Engine& engine, const std::string& key) {
    // erase returns how many entries went, so an unknown key writes no file.
    if (PrefsValues(engine).erase(key)) SavePrefs(engine);
}
void Prefs::DeleteAll(Engine& engine) {
    PrefsValues(engine) = nlohmann::json::object();
    SavePrefs(engine);
}
void Prefs::SetInt(Engine& engine, const std::string& key, std::int64_t value) {
    PrefsValues(engine)[key] = value;
    SavePrefs(engine);
}
void Prefs::SetFloat(Engine& engine, const std::string& key, double value) {
    PrefsValues(engine)[key] = value;
    SavePrefs(engine);
}
void Prefs::SetString(Engine& engine, const std::string& key, const std::string& value) {
    PrefsValues(engine)[key] = value;
    SavePrefs(engine);
}
void Prefs::SetBool(Engine& engine, const std::string& key, bool value) {
    PrefsValues(engine)[key] = value;
    SavePrefs(engine);
}
std::int64_t Prefs::GetInt(Engine& engine, const std::string& key, std::int64_t fallback) {
    return GetPref(engine, key, fallback);
}
double Prefs::GetFloat(Engine& engine, const std::string& key, double fallback) {
    return GetPref(engine, key, fallback);
}
std::string Prefs::GetString(Engine& engine, const std::string& key, const std::string& fallback) {
    return GetPref(engine, key, fallback);
}
bool Prefs::GetBool(Engine& engine, const std::string& key, bool fallback) {
    return GetPref(engine, key, fallback);
}
// Only the flag drops; the old values stay until the next access replaces them with the file's,
// which also discards changes whose write failed.
void Prefs::Reload(Engine& engine) { engine.System<PrefsState>().Loaded = false; }

}  // namespace boltsquad
