#pragma once
// Typed access to the engine's preference store under well-known keys (the names of
// PrefsStrings' values) and under free text keys. One manager lives for the whole run: its
// object survives scene loads. It keeps nothing itself; every call goes to the store at once.
#include <cstdint>
#include <string>

#include "core/enum_names.h"
#include "engine/core/component.h"

namespace boltsquad {

enum class PrefsStrings : std::int32_t {
    none = 0,
    Sound = 1,
    AllLevels = 2,
    Session = 3,
    AdsTime = 4,
};

}  // namespace boltsquad

BOLTSQUAD_ENUM_NAMES(boltsquad::PrefsStrings, {boltsquad::PrefsStrings::none, "none"},
                     {boltsquad::PrefsStrings::Sound, "Sound"},
                     {boltsquad::PrefsStrings::AllLevels, "AllLevels"},
                     {boltsquad::PrefsStrings::Session, "Session"},
                     {boltsquad::PrefsStrings::AdsTime, "AdsTime"});

namespace boltsquad {

class PrefsManager : public ComponentOf<PrefsManager> {
public:
    static PrefsManager* Instance();

    // A second manager destroys its own object; the first survives scene loads.
    void OnCreate() override;

    static int GetInt(const std::string& key);
    static int GetInt(PrefsStrings key);
    // The stored integer; when the key is absent, `def` is stored first and then returned.
    static int GetInt(PrefsStrings key, int def);
    static void SetInt(PrefsStrings key, int value);
    static void SetInt(const std::string& key, int value);
    // The stored integer plus `upValue`, held at the ends of the integer range.
    static void UpInt(PrefsStrings key, int upValue);
    static void SetFloat(PrefsStrings key, float value);
    static float GetFloat(PrefsStrings key);
    static float GetFloat(PrefsStrings key, float def);
    static void UpFloat(PrefsStrings key, float upValue);
    static void SetString(PrefsStrings key, const std::string& value);
    static std::string GetString(PrefsStrings key);
    static void SetBool(PrefsStrings key, bool value);
    // A family of flags under one value: (Sound, "1") is stored under "Sound1".
    static void SetBool(PrefsStrings key, const std::string& extPar, bool value);
    static bool GetBool(PrefsStrings key, const std::string& extPar);
    static void DelPrefs();
    static void DelKey(PrefsStrings key);

    // The stored key of a value: its name.
    static std::string Key(PrefsStrings key);
};

}  // namespace boltsquad
