/*
 * Turns enum keys into their text names and passes typed reads and writes on to the engine's
 * preference store. The accessors are static and take the engine, so they work without a manager
 * instance. An absent key reads as zero, empty text or false unless the caller passes a default.
 */
#include "core/prefs_manager.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/preferences.h"

namespace boltsquad {

PrefsManager* PrefsManager::Instance(Engine& engine) { return InstanceOf<PrefsManager>(engine); }

void PrefsManager::OnCreate() {
    // Only the manager that wins the registration is marked to survive; a duplicate is not carried
    // into the next scene.
    if (RegisterSingleInstance(*this)) Object().SurviveSceneLoads();
}

// The name is what gets stored, so changing a name loses sight of values saved under the old one,
// while changing a number does not.
std::string PrefsManager::Key(PrefsStrings key) { return EnumName(key); }

int PrefsManager::GetInt(Engine& engine, const std::string& key) {
    return static_cast<int>(Prefs::GetInt(engine, key, 0));
}
int PrefsManager::GetInt(Engine& engine, PrefsStrings key) { return GetInt(engine, Key(key)); }
int PrefsManager::GetInt(Engine& engine, PrefsStrings key, int def) {
    // This read can also write: with Session absent, a call with default 5 stores 5, and a later
    // call with default 9 still returns 5.
    if (!Prefs::HasKey(engine, Key(key))) SetInt(engine, key, def);
    return static_cast<int>(Prefs::GetInt(engine, Key(key), def));
}
void PrefsManager::SetInt(Engine& engine, PrefsStrings key, int value) { SetInt(engine, Key(key), value); }
void PrefsManager::SetInt(Engine& engine, const std::string& key, int value) {
    Prefs::SetInt(engine, key, value);
}
// An absent key counts as 0. Two ints cannot overflow the 64-bit sum: 2147483000 + 1000 gives
// 2147484000, which is stored as 2147483647.
void PrefsManager::UpInt(Engine& engine, PrefsStrings key, int upValue) {
    // Saturates at the ends of the integer range instead of wrapping round to the other end.
    const std::int64_t sum = std::int64_t{GetInt(engine, key)} + upValue;
    SetInt(engine, key,
           static_cast<int>(std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max())));
}
void PrefsManager::SetFloat(Engine& engine, PrefsStrings key, float value) {
    Prefs::SetFloat(engine, Key(key), value);
}
float PrefsManager::GetFloat(Engine& engine, PrefsStrings key) { return GetFloat(engine, key, 0.0f); }
// Unlike GetInt with a default, this leaves an absent key absent.
float PrefsManager::GetFloat(Engine& engine, PrefsStrings key, float def) {
    return static_cast<float>(Prefs::GetFloat(engine, Key(key), def));
}
void PrefsManager::UpFloat(Engine& engine, PrefsStrings key, float upValue) {
    SetFloat(engine, key, GetFloat(engine, key) + upValue);
}
void PrefsManager::SetString(Engine& engine, PrefsStrings key, const std::string& value) {
    Prefs::SetString(engine, Key(key), value);
}
std::string PrefsManager::GetString(Engine& engine, PrefsStrings key) {
    return Prefs::GetString(engine, Key(key), "");
}
void PrefsManager::SetBool(Engine& engine, PrefsStrings key, bool value) { SetBool(engine, key, "", value); }
void PrefsManager::SetBool(Engine& engine, PrefsStrings key, const std::string& extPar, bool value) {
    // The suffix is part of the stored key, so GetBool finds the flag only when given the same
    // extPar.
    Prefs::SetBool(engine, Key(key) + extPar, value);
}
bool PrefsManager::GetBool(Engine& engine, PrefsStrings key, const std::string& extPar) {
    return Prefs::GetBool(engine, Key(key) + extPar, false);
}
void PrefsManager::DelPrefs(Engine& engine) { Prefs::DeleteAll(engine); }
// Removes the plain key alone; flags stored with a suffix have keys of their own and stay.
void PrefsManager::DelKey(Engine& engine, PrefsStrings key) { Prefs::DeleteKey(engine, Key(key)); }

}  // namespace boltsquad
