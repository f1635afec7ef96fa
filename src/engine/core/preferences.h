#pragma once
// The preference store (prefs.json in the data folder).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/core/engine.h"

namespace boltsquad {

// An engine's preferences as read from its data folder (a system of the engine).
class PrefsState : public EngineSystem {
public:
    bool Loaded = false;
    nlohmann::json Values = nlohmann::json::object();
};

// A game's typed key-value store kept as JSON in its data folder ("prefs.json"), written
// atomically on every change; a write that fails is a warning, never an exception. A file that is
// not what the store writes (ParseFile) is one warning and the defaults, the file kept as
// "prefs.json.damaged".
class Prefs {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string>;

    // The store writes a small object of booleans, numbers and strings, one level deep.
    static constexpr std::size_t MaxFileBytes = 256u << 10;
    // The values of a prefs.json, or none with `problem` saying why it is not what the store
    // writes (too large, nested, not JSON, invalid UTF-8, a value of another type).
    static std::optional<nlohmann::json> ParseFile(std::string_view text, std::string& problem);

    static bool HasKey(Engine& engine, const std::string& key);
    static void DeleteKey(Engine& engine, const std::string& key);
    static void DeleteAll(Engine& engine);

    static void SetInt(Engine& engine, const std::string& key, std::int64_t value);
    static void SetFloat(Engine& engine, const std::string& key, double value);
    static void SetString(Engine& engine, const std::string& key, const std::string& value);
    static void SetBool(Engine& engine, const std::string& key, bool value);
    static std::int64_t GetInt(Engine& engine, const std::string& key, std::int64_t fallback = 0);
    static double GetFloat(Engine& engine, const std::string& key, double fallback = 0);
    static std::string GetString(Engine& engine, const std::string& key, const std::string& fallback = "");
    static bool GetBool(Engine& engine, const std::string& key, bool fallback = false);

    // Forgets the in-memory copy so that the next access reads the file again (a new data folder).
    static void Reload(Engine& engine);
};

}  // namespace boltsquad
