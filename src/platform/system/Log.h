#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace bakery {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

// The game's one log. Messages keep their text unchanged so they can be searched
// for verbatim; the level prefix goes only to standard error and the log file.
class Log {
public:
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
    static void Write(LogLevel level, std::string_view text);
    static constexpr std::size_t kMaxLineBytes = 4096;

    // Also append every message to this file (empty path: stop).
    static void SetFile(const std::string& path);
    // Standard error can be silenced for tests and benchmarks; the memory copy stays.
    static void SetEcho(bool toStderr);

    // What was logged since the last Clear, for tests and the script's expect-log.
    static const std::vector<LogEntry>& Entries();
    static bool Contains(std::string_view text, LogLevel level);
    static bool Contains(std::string_view text);
    static int Count(LogLevel level);
    static void Clear();
};

const char* ToString(LogLevel level);

} // namespace bakery
