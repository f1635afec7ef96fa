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
fs::path PrefsPath(Engine& engine) { return DataFolder::Path(engine) / "prefs.json"; }

nlohmann::json& PrefsValues(Engine& engine) {
    auto& s = engine.System<PrefsState>();
    if (!s.Loaded) {
        s.Loaded = true;
        s.Values = nlohmann::json::object();
        std::ifstream in(PrefsPath(engine));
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

void SavePrefs(Engine& engine) {
    try {
        WriteFileAtomically(PrefsPath(engine), PrefsValues(engine).dump(2));
    } catch (const std::exception& e) {
        Log::Warning(std::string("cannot save preferences: ") + e.what());
    }
}

template <class T>
T GetPref(Engine& engine, const std::string& key, T fallback) {
    auto& v = PrefsValues(engine);
    auto it = v.find(key);
    if (it == v.end()) return fallback;
    try {
        return it->get<T>();
    } catch (const std::exception&) {
        return fallback;
    }
}
}  // namespace

bool Prefs::HasKey(Engine& engine, const std::string& key) { return PrefsValues(engine).contains(key); }
void Prefs::DeleteKey(Engine& engine, const std::string& key) {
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
void Prefs::Reload(Engine& engine) { engine.System<PrefsState>().Loaded = false; }

}  // namespace boltsquad
