/*
 * Keeps the state behind the static facades in function-local statics, each built on first use and
 * shared by the whole process without locks, so calls must not overlap between threads.
 * Preferences live in memory: the first access loads prefs.json, reads are served from that copy,
 * and a change rewrites the whole file through WriteFileAtomically. Analytics keeps nothing in
 * memory and opens its file for each report or read. Both find their files through
 * DataFolder::Path, so a folder change takes effect at the next access.
 */
#include "engine/core/services.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include <fcntl.h>
#include <unistd.h>

#include "engine/core/log.h"

namespace boltsquad {
namespace fs = std::filesystem;

namespace {
fs::path& OverrideFolder() {
    static fs::path path;
    return path;
}
}  // namespace

fs::path DataFolder::Default() {
    // A variable that is set but empty counts as unset. This one is used exactly as given, while
    // the next two get a subfolder.
    if (const char* env = std::getenv("BOLTSQUAD_DATA_DIR"); env && *env) return env;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return fs::path(xdg) / "boltsquad";
    if (const char* home = std::getenv("HOME"); home && *home)
        return fs::path(home) / ".local/share/boltsquad";
    return fs::current_path() / "boltsquad-data";
}

fs::path DataFolder::Path() {
    fs::path path = OverrideFolder().empty() ? Default() : OverrideFolder();
    std::error_code ec;
    // The error code overload keeps this from throwing; a folder that cannot be created shows up
    // later, when a file in it fails to open.
    fs::create_directories(path, ec);
    return path;
}

void DataFolder::Set(const fs::path& path) {
    OverrideFolder() = path;
    // Without this, values loaded from the old folder would be served, and then saved, in the new
    // one.
    Prefs::Reload();
}

void WriteFileAtomically(const fs::path& path, std::string_view bytes) {
    fs::path temp = path;
    // The suffix is appended, giving prefs.json.tmp, which stays in the target's folder because
    // rename cannot replace a file across file systems.
    temp += ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw std::runtime_error("cannot create " + temp.string());
    std::size_t written = 0;
    // write may accept fewer bytes than asked, so the loop continues from the first unwritten one.
    // Empty input skips it and produces an empty file.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
            throw std::runtime_error("cannot write " + temp.string());
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(fd) != 0 || ::close(fd) != 0) {
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot flush " + temp.string());
    }
    // Renaming comes last, after the sync, so the final name never refers to data still waiting to
    // reach the disk.
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        ::unlink(temp.c_str());
        throw std::runtime_error("cannot replace " + path.string());
    }
}

// ---- Prefs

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
        // Set before reading, so a missing or damaged file is tried and logged once, not on every
        // access, until Reload clears the flag.
        s.Loaded = true;
        s.Values = nlohmann::json::object();
        std::ifstream in(PrefsPath());
        if (in) {
            try {
                auto parsed = nlohmann::json::parse(in);
                // Valid JSON such as [1, 2] is refused too, because lookups by string key need an
                // object.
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
    // Failure is only logged: the new value stays in memory and the next successful save writes
    // it.
    try {
        WriteFileAtomically(PrefsPath(), PrefsValues().dump(2));
    } catch (const std::exception& e) {
        Log::Warning(std::string("cannot save preferences: ") + e.what());
    }
}

// Falls back both when the key is missing and when the stored type does not convert. Numbers
// convert among themselves, so a stored 2.7 read as an integer gives 2, while a stored string
// gives the fallback.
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

bool Prefs::HasKey(const std::string& key) { return PrefsValues().contains(key); }
void Prefs::DeleteKey(const std::string& key) {
    // erase returns the number of removed keys, so an unknown key causes no disk write.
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

// ---- Haptics

namespace {
struct HapticsState {
    std::vector<HapticKind> Recorded;
    std::function<void(HapticKind)> Sink;
};
HapticsState& HapticsData() {
    static HapticsState state;
    return state;
}
void Haptic(HapticKind kind) {
    auto& h = HapticsData();
    // The cap bounds memory in a long session; requests beyond it still reach the sink.
    if (h.Recorded.size() < 100000) h.Recorded.push_back(kind);
    if (h.Sink) h.Sink(kind);
}
}  // namespace

void Haptics::Vibrate() { Haptic(HapticKind::Vibrate); }
void Haptics::SelectionTick() { Haptic(HapticKind::Selection); }
const std::vector<HapticKind>& Haptics::Recorded() { return HapticsData().Recorded; }
void Haptics::ClearRecorded() { HapticsData().Recorded.clear(); }
void Haptics::SetSink(std::function<void(HapticKind)> sink) { HapticsData().Sink = std::move(sink); }

// ---- Analytics

void Analytics::Report(const std::string& event, const nlohmann::json& fields) {
    // Anything but an object is dropped, since named members cannot be added to an array or a
    // number. The two assignments below override caller fields of the same name.
    nlohmann::json line = fields.is_object() ? fields : nlohmann::json::object();
    line["event"] = event;
    line["time"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    std::ofstream out(DataFolder::Path() / "analytics.jsonl", std::ios::app);
    if (!out) {
        Log::Warning("cannot write analytics.jsonl");
        return;
    }
    // dump without an indent escapes line breaks inside strings, so a record takes exactly one
    // line, as ReadAll expects.
    out << line.dump() << '\n';
}

std::vector<nlohmann::json> Analytics::ReadAll() {
    std::vector<nlohmann::json> all;
    std::ifstream in(DataFolder::Path() / "analytics.jsonl");
    std::string text;
    while (std::getline(in, text)) {
        try {
            all.push_back(nlohmann::json::parse(text));
        } catch (const std::exception&) {
            Log::Warning("skipping a damaged line of analytics.jsonl");
        }
    }
    return all;
}

// ---- Random

namespace {
struct RandomState {
    // Must stay declared before Engine, which is initialised from it in declaration order.
    std::uint64_t Seed =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::mt19937_64 Engine{Seed};
};
RandomState& RandomData() {
    static RandomState state;
    return state;
}
}  // namespace

void Random::Seed(std::uint64_t seed) {
    RandomData().Seed = seed;
    RandomData().Engine.seed(seed);
}
std::uint64_t Random::CurrentSeed() { return RandomData().Seed; }
int Random::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    // The distribution includes both ends, hence the minus one: Range(0, 3) gives 0, 1 or 2. The
    // check above also keeps the subtraction from overflowing.
    return std::uniform_int_distribution<int>(min, maxExclusive - 1)(RandomData().Engine);
}
float Random::Range(float min, float max) {
    if (max <= min) return min;
    return std::uniform_real_distribution<float>(min, max)(RandomData().Engine);
}
float Random::Value() { return Range(0.0f, 1.0f); }
std::mt19937_64& Random::Engine() { return RandomData().Engine; }

}  // namespace boltsquad
