#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <map>
#include <mutex>

#include "engine/core/capped_file.h"
#include "engine/core/text_escape.h"

namespace boltsquad {
namespace {

struct LogState {
    std::mutex Mutex;
    // Held while the process-wide observers are called (games on other threads write lines
    // too): one line at a time reaches them, and an observer once removed is never called again,
    // so its owner may go. Recursive: an observer may write a line or remove itself.
    std::recursive_mutex Dispatch;
    bool Echo = true;
    CappedAppendFile File;
    std::vector<LogLine> History;
    std::map<int, Log::Observer> Observers;
    int NextObserver = 1;
};

LogState& State() {
    static LogState state;
    return state;
}

// History is a debugging aid, not an archive: it keeps the most recent lines only.
constexpr std::size_t MaxHistory = 10000;

// The route of the engine running on this thread, if any.
thread_local LogRoute* ActiveRoute = nullptr;

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Plain, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }

void Log::Write(LogLevel level, std::string_view text) {
    auto& s = State();
    // Lines often carry text from files (a save's class names, an asset, a script): escaped, so
    // that every line is one line of valid UTF-8 and sends no codes to a terminal.
    LogLine line{level, EscapeText(text)};
    const char* prefix = level == LogLevel::Warning ? "warning: " : "";
    std::map<int, Observer> observers;
    std::unique_lock dispatch(s.Dispatch);
    {
        std::lock_guard lock(s.Mutex);
        if (s.Echo) std::fprintf(stderr, "%s%s\n", prefix, line.Text.c_str());
        if (s.File.IsOpen()) s.File.Append(std::string(prefix) + line.Text + '\n');
        if (s.History.size() >= MaxHistory)
            s.History.erase(s.History.begin(), s.History.begin() + MaxHistory / 2);
        s.History.push_back(line);
        // Copied: an observer may remove itself, or write a line, while it is called.
        observers = s.Observers;
    }
    for (auto& [id, observer] : observers) observer(line);
    dispatch.unlock();
    if (LogRoute* route = ActiveRoute) {
        auto routed = route->_observers;
        for (auto& [id, observer] : routed) observer(line);
    }
}

void Log::SetFile(const std::filesystem::path& path) {
    auto& s = State();
    std::string failure;
    {
        std::lock_guard lock(s.Mutex);
        s.File.Close();
        if (path.empty()) return;
        std::error_code ec;
        std::filesystem::create_directories(path.parent_path(), ec);
        try {
            s.File.Open(path);
        } catch (const std::exception& e) {
            failure = e.what();
        }
    }
    // Written once the lock is let go: the warning itself goes through Write.
    if (!failure.empty()) Warning("cannot open the log file " + path.string() + ": " + failure);
}

void Log::SetEcho(bool echo) {
    std::lock_guard lock(State().Mutex);
    State().Echo = echo;
}

std::vector<LogLine> Log::History() {
    std::lock_guard lock(State().Mutex);
    return State().History;
}

void Log::ClearHistory() {
    std::lock_guard lock(State().Mutex);
    State().History.clear();
}

int Log::AddObserver(Observer observer) {
    auto& s = State();
    std::lock_guard lock(s.Mutex);
    int id = s.NextObserver++;
    s.Observers.emplace(id, std::move(observer));
    return id;
}

void Log::RemoveObserver(int id) {
    // Waits for a line being handed to the observers: after this, the observer is not called.
    std::lock_guard dispatch(State().Dispatch);
    std::lock_guard lock(State().Mutex);
    State().Observers.erase(id);
}

int LogRoute::AddObserver(Log::Observer observer) {
    int id = _next++;
    _observers.emplace(id, std::move(observer));
    return id;
}

void LogRoute::RemoveObserver(int id) { _observers.erase(id); }

LogRoute::Scope::Scope(LogRoute& route) : _previous(ActiveRoute) { ActiveRoute = &route; }

LogRoute::Scope::~Scope() { ActiveRoute = _previous; }

WarningSummary::~WarningSummary() {
    if (_count > _shown)
        Log::Warning("... and " + std::to_string(_count - _shown) + " more " + _kind + " like these");
}

void WarningSummary::Warn(std::string_view text) {
    // With 10 shown, 13 calls log ten lines and the destructor adds one that says 3 more.
    if (++_count <= _shown) Log::Warning(text);
}

namespace {
bool EchoNow() {
    std::lock_guard lock(State().Mutex);
    return State().Echo;
}
}  // namespace

LogCapture::LogCapture() : _previousEcho(EchoNow()) {
    _observer = Log::AddObserver([this](const LogLine& line) {
        std::lock_guard lock(_mutex);
        _lines.push_back(line);
    });
    Log::SetEcho(false);
}

LogCapture::~LogCapture() {
    // The observer holds `this`, so it must go before the object does. Nested captures have to end
    // in reverse order for the echo to return to its first setting.
    Log::RemoveObserver(_observer);
    Log::SetEcho(_previousEcho);
}

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

void LogCapture::Clear() {
    std::lock_guard lock(_mutex);
    _lines.clear();
}

int LogCapture::Count(std::string_view text) const {
    std::lock_guard lock(_mutex);
    return static_cast<int>(std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) {
        return l.Text.find(text) != std::string::npos;
    }));
}

}  // namespace boltsquad
