/*
 * Serves every getter and setter from one JSON object in memory, which is filled from disk on
 * first access and again after Reload. Setters change that object first and then rewrite the whole
 * file. A failed write is only logged, so the new value still holds in memory until the next
 * Reload.
 */
#include "engine/core/preferences.h"

#include <exception>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/data_folder.h"
#include "engine/core/file_write.h"
#include "engine/core/log.h"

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

nlohmann::json& PrefsValues() {
    auto& s = PrefsData();
    if (!s.Loaded) {
        // Set before the read, so a missing or damaged file is tried and warned about once, not on
        // every access.
        s.Loaded = true;
        s.Values = nlohmann::json::object();
        std::ifstream in(PrefsPath());
        if (in) {
            try {
                auto parsed = nlohmann::json::parse(in);
                if (parsed.is_object()) s.Values = std::move(parsed);
                else Log::Warning("prefs.json is not an object; starting with no preferences");
            } catch (const std::exception& e) {
                Log::Warning(std::string("prefs.json is damaged (") + e.what() +
                             "); starting with no preferences");
            }
        }
    }
    return s.Values;
}

void SavePrefs() {
    // dump belongs inside the try as well: it throws on a string that is not valid UTF-8.
    try {
        WriteFileAtomically(PrefsPath(), PrefsValues().dump(2));
    } catch (const std::exception& e) {
        Log::Warning(std::string("cannot save preferences: ") + e.what());
    }
}

template <class T>
T GetPref(const std::string& key, T fallback) {
    auto& v = PrefsValues();
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    // A stored value of the wrong kind gives the fallback, as a missing key does: GetInt on the
    // text "5" answers the fallback. Numbers do convert between each other, so GetInt on 2.7
    // answers 2.
    try {
        return it->get<T>();
    } catch (const std::exception&) {
        return fallback;
    }
}
}  // namespace

bool Prefs::HasKey(const std::string& key) { return PrefsValues().contains(key); }
void Prefs::DeleteKey(const std::string& key) {
    // erase returns how many keys went, so deleting an absent key does not touch the file.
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
// Only the flag drops here; the old values are replaced at the next access, which also works out
// the path again.
void Prefs::Reload() { PrefsData().Loaded = false; }

}  // namespace boltsquad
