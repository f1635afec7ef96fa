#include "core/prefs_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/preferences.h"

namespace boltsquad {

PrefsManager* PrefsManager::Instance() { return InstanceOf<PrefsManager>(); }

void PrefsManager::OnCreate() {
    if (RegisterSingleInstance(*this)) Object().SurviveSceneLoads();
}

std::string PrefsManager::Key(PrefsStrings key) { return EnumName(key); }

int PrefsManager::GetInt(const std::string& key) { return static_cast<int>(Prefs::GetInt(key, 0)); }
int PrefsManager::GetInt(PrefsStrings key) { return GetInt(Key(key)); }
int PrefsManager::GetInt(PrefsStrings key, int def) {
    if (!Prefs::HasKey(Key(key))) SetInt(key, def);
    return static_cast<int>(Prefs::GetInt(Key(key), def));
}
void PrefsManager::SetInt(PrefsStrings key, int value) { SetInt(Key(key), value); }
void PrefsManager::SetInt(const std::string& key, int value) { Prefs::SetInt(key, value); }
void PrefsManager::UpInt(PrefsStrings key, int upValue) {
    // Saturates at the ends of the integer range instead of wrapping round to the other end.
    const std::int64_t sum = std::int64_t{GetInt(key)} + upValue;
    SetInt(key, static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                          std::numeric_limits<int>::max())));
}
void PrefsManager::SetFloat(PrefsStrings key, float value) { Prefs::SetFloat(Key(key), value); }
float PrefsManager::GetFloat(PrefsStrings key) { return GetFloat(key, 0.0f); }
float PrefsManager::GetFloat(PrefsStrings key, float def) {
    return static_cast<float>(Prefs::GetFloat(Key(key), def));
}
void PrefsManager::UpFloat(PrefsStrings key, float upValue) { SetFloat(key, GetFloat(key) + upValue); }
void PrefsManager::SetString(PrefsStrings key, const std::string& value) {
    Prefs::SetString(Key(key), value);
}
std::string PrefsManager::GetString(PrefsStrings key) { return Prefs::GetString(Key(key), ""); }
void PrefsManager::SetBool(PrefsStrings key, bool value) { SetBool(key, "", value); }
void PrefsManager::SetBool(PrefsStrings key, const std::string& extPar, bool value) {
    Prefs::SetBool(Key(key) + extPar, value);
}
bool PrefsManager::GetBool(PrefsStrings key, const std::string& extPar) {
    return Prefs::GetBool(Key(key) + extPar, false);
}
void PrefsManager::DelPrefs() { Prefs::DeleteAll(); }
void PrefsManager::DelKey(PrefsStrings key) { Prefs::DeleteKey(Key(key)); }

}  // namespace boltsquad
