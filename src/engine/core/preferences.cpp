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
struct PrefsState {
    bool Loaded = false;
    nlohmann::json Values = nlohmann::json::object();
};
PrefsState& PrefsData() {
    static PrefsState state;
    return state;
}
fs::path PrefsPath() { return DataFolder::Path() / "prefs.json"; }

// The file's values; a file that cannot be used is one warning, kept aside when it is a file.
nlohmann::json ReadPrefsFile(const fs::path& path) {
    std::error_code ec;
    if (fs::symlink_status(path, ec).type() == fs::file_type::not_found) return nlohmann::json::object();
    std::string problem;
    try {
        if (auto values = Prefs::ParseFile(ReadFileSafely(path, Prefs::MaxFileBytes), problem))
            return *values;
    } catch (const std::exception& e) {
        problem = e.what();
    }
    auto kept = KeepDamagedFile(path, /*log=*/false);
    Log::Warning("prefs.json is damaged (" + problem + "); starting with no preferences" +
                 (kept ? "; kept it as " + kept->filename().string() : ""));
    return nlohmann::json::object();
}

nlohmann::json& PrefsValues() {
    auto& s = PrefsData();
    if (!s.Loaded) {
        s.Loaded = true;
        s.Values = ReadPrefsFile(PrefsPath());
    }
    return s.Values;
}

void SavePrefs() {
    try {
        WriteFileAtomically(PrefsPath(), DumpJson(PrefsValues(), 2));
    } catch (const std::exception& e) {
        Log::Warning(std::string("cannot save preferences: ") + e.what());
    }
}

template <class T>
T GetPref(const std::string& key, T fallback) {
    auto& v = PrefsValues();
    auto it = v.find(key);
    if (it == v.end()) return fallback;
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
    for (const auto& [key, value] : values.items())
        if (!value.is_boolean() && !value.is_number() && !value.is_string()) {
            problem = "\"" + key + "\" is " + value.type_name() + ", not a boolean, number or string";
            return std::nullopt;
        }
    return values;
}

bool Prefs::HasKey(const std::string& key) { return PrefsValues().contains(key); }
void Prefs::DeleteKey(const std::string& key) {
    if (PrefsValues().erase(key)) SavePrefs();
}
void Prefs::DeleteAll() {
    PrefsValues() = nlohmann::json::object();
    SavePrefs();
}
void Prefs::SetInt(const std::string& key, std::int64_t value) {
    PrefsValues()[key] = value;
    SavePrefs();
}
void Prefs::SetFloat(const std::string& key, double value) {
    PrefsValues()[key] = value;
    SavePrefs();
}
void Prefs::SetString(const std::string& key, const std::string& value) {
    PrefsValues()[key] = value;
    SavePrefs();
}
void Prefs::SetBool(const std::string& key, bool value) {
    PrefsValues()[key] = value;
    SavePrefs();
}
std::int64_t Prefs::GetInt(const std::string& key, std::int64_t fallback) { return GetPref(key, fallback); }
double Prefs::GetFloat(const std::string& key, double fallback) { return GetPref(key, fallback); }
std::string Prefs::GetString(const std::string& key, const std::string& fallback) {
    return GetPref(key, fallback);
}
bool Prefs::GetBool(const std::string& key, bool fallback) { return GetPref(key, fallback); }
void Prefs::Reload() { PrefsData().Loaded = false; }

}  // namespace boltsquad
