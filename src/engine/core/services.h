#pragma once
// Process-wide services: the persistent data folder, the preference store, haptics,
// analytics and the one seedable random source. Each is a small static facade so
// that game code reads as sentences (DataFolder::Path(), Random::Range(0, 3)).
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

namespace boltsquad {

// The persistent data folder: --data-dir, else $BOLTSQUAD_DATA_DIR, else
// $XDG_DATA_HOME/boltsquad, else ~/.local/share/boltsquad. Created on first use.
class DataFolder {
public:
    static std::filesystem::path Path();
    // Overrides the folder (the command line and tests); an empty path goes back to the default.
    static void Set(const std::filesystem::path& path);
    static std::filesystem::path Default();
};

// Writes `bytes` to `path` so that a reader sees the old file or the whole new one, never a
// partial one: a temporary file in the same folder, flushed and synced, renamed over the old.
// Throws std::runtime_error naming the path when any step fails; the old file is then intact.
void WriteFileAtomically(const std::filesystem::path& path, std::string_view bytes);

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

enum class HapticKind { Vibrate, Selection };

// Device haptics. Every request is recorded; the window backend forwards them to a
// game controller's rumble through the sink.
class Haptics {
public:
    static void Vibrate();
    static void SelectionTick();
    static const std::vector<HapticKind>& Recorded();
    static void ClearRecorded();
    static void SetSink(std::function<void(HapticKind)> sink);
};

// The analytics sink: each report is appended as one JSON line to "analytics.jsonl" in the data folder.
class Analytics {
public:
    static void Report(const std::string& event, const nlohmann::json& fields = nlohmann::json::object());
    static std::vector<nlohmann::json> ReadAll();
};

// The one random source of the game. Seeded from --seed; otherwise from the clock.
class Random {
public:
    static void Seed(std::uint64_t seed);
    static std::uint64_t CurrentSeed();
    // An integer in [min, maxExclusive); min when the range is empty.
    static int Range(int min, int maxExclusive);
    // A float in [min, max].
    static float Range(float min, float max);
    // A float in [0, 1].
    static float Value();
    static std::mt19937_64& Engine();
};

}  // namespace boltsquad
