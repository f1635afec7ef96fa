#pragma once
// The process's log: plain and warning levels, written to standard error and to the log file in
// the data folder. Tests capture it with LogCapture. Lines written while an engine runs (its
// frames, scene loads and notices) also go to that engine's own observers (LogRoute), so a tool
// that plays several games in one process hears each game's lines apart. Safe to write from
// several threads.
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace boltsquad {

enum class LogLevel { Plain, Warning };

struct LogLine {
    LogLevel Level;
    std::string Text;
};

class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    // Control bytes and bytes that are not UTF-8 are written as \xNN (EscapeText), everywhere the
    // line goes: standard error, the file, the history and the observers.
    static void Write(LogLevel level, std::string_view text);

    // Where the log file goes; none until set. Lines written before it is set stay in memory only.
    // The file is never reached through a link, and is kept small (CappedAppendFile): past its
    // limit it becomes "NAME.1" and a new one starts.
    static void SetFile(const std::filesystem::path& path);
    // Standard error is on by default; tests and tools may silence it.
    static void SetEcho(bool echo);

    // The lines written since the process started or since the last ClearHistory, in order (the
    // most recent ones only).
    static std::vector<LogLine> History();
    static void ClearHistory();

    // Observers see each line as it is written, on any thread (tests capture lines with one).
    using Observer = std::function<void(const LogLine&)>;
    static int AddObserver(Observer observer);
    static void RemoveObserver(int id);
};

// Observers of the lines written on one engine's behalf: while a Scope of the route is open on a
// thread, each line written on that thread also goes to the route's observers. An engine opens
// one of its own route for its frames, scene loads and notices; scopes nest.
class LogRoute {
public:
    int AddObserver(Log::Observer observer);
    void RemoveObserver(int id);

    class Scope {
    public:
        explicit Scope(LogRoute& route);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        LogRoute* _previous;
    };

private:
    friend class Log;
    std::map<int, Log::Observer> _observers;
    int _next = 1;
};

// Warnings of one kind that may come by the thousand (one per fighter of a damaged save): the
// first `shown` are written in full, the rest only counted, and one line at the end says how many
// more there were, so a bad file cannot fill the log on every start.
class WarningSummary {
public:
    explicit WarningSummary(std::string kind, int shown = 10) : _kind(std::move(kind)), _shown(shown) {}
    ~WarningSummary();
    WarningSummary(const WarningSummary&) = delete;
    WarningSummary& operator=(const WarningSummary&) = delete;

    void Warn(std::string_view text);

private:
    std::string _kind;
    int _shown;
    int _count = 0;
};

// Records the lines written during its lifetime and silences standard error meanwhile.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines so far; read it once the games that write them (on any thread) are done.
    const std::vector<LogLine>& Lines() const { return _lines; }
    bool Contains(std::string_view text) const;
    int Count(std::string_view text) const;
    void Clear();

private:
    // Lines arrive from every thread that logs.
    mutable std::mutex _mutex;
    std::vector<LogLine> _lines;
    int _observer;
    bool _previousEcho;
};

}  // namespace boltsquad
