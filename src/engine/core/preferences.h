#pragma once
// The preference store (prefs.json in the data folder).
#include <cstdint>
#include <string>
#include <variant>

namespace boltsquad {

// A typed key-value store kept as JSON in the data folder ("prefs.json"), written atomically
// on every change. A damaged file is logged and treated as empty.
class Prefs {
public:
    using Value = std::variant<bool, std::int64_t, double, std::string>;

    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    static void SetInt(const std::string& key, std::int64_t value);
    static void SetFloat(const std::string& key, double value);
    static void SetString(const std::string& key, const std::string& value);
    static void SetBool(const std::string& key, bool value);
    static std::int64_t GetInt(const std::string& key, std::int64_t fallback = 0);
    static double GetFloat(const std::string& key, double fallback = 0);
    static std::string GetString(const std::string& key, const std::string& fallback = "");
    static bool GetBool(const std::string& key, bool fallback = false);

    // Forgets the in-memory copy so that the next access reads the file again (a new data folder).
    static void Reload();
};

}  // namespace boltsquad
