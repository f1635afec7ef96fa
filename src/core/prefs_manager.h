#pragma once
// Typed access to a game's preference store (its engine's) under well-known keys (the names of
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
    static PrefsManager* Instance(Engine& engine);

    // A second manager destroys its own object; the first survives scene loads.
    void OnCreate() override;

    static int GetInt(Engine& engine, const std::string& key);
    static int GetInt(Engine& engine, PrefsStrings key);
    // The stored integer; when the key is absent, `def` is stored first and then returned.
    static int GetInt(Engine& engine, PrefsStrings key, int def);
    static void SetInt(Engine& engine, PrefsStrings key, int value);
    static void SetInt(Engine& engine, const std::string& key, int value);
    // The stored integer plus `upValue`, held at the ends of the integer range.
    static void UpInt(Engine& engine, PrefsStrings key, int upValue);
    static void SetFloat(Engine& engine, PrefsStrings key, float value);
    static float GetFloat(Engine& engine, PrefsStrings key);
    static float GetFloat(Engine& engine, PrefsStrings key, float def);
    static void UpFloat(Engine& engine, PrefsStrings key, float upValue);
    static void SetString(Engine& engine, PrefsStrings key, const std::string& value);
    static std::string GetString(Engine& engine, PrefsStrings key);
    static void SetBool(Engine& engine, PrefsStrings key, bool value);
    // A family of flags under one value: (Sound, "1") is stored under "Sound1".
    static void SetBool(Engine& engine, PrefsStrings key, const std::string& extPar, bool value);
    static bool GetBool(Engine& engine, PrefsStrings key, const std::string& extPar);
    static void DelPrefs(Engine& engine);
    static void DelKey(Engine& engine, PrefsStrings key);

    // The stored key of a value: its name.
    static std::string Key(PrefsStrings key);
};

}  // namespace boltsquad
