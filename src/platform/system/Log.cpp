/*
 * Sends each message to an in-memory list, to stderr and to an optional file. Info, Warning and
 * Error all pass through Write, which shortens, stores and prints. Entries, Contains and Count
 * look only at the list, so they miss what trimming or Clear has removed.
 */
#include "platform/system/Log.h"

#include <cstdio>
#include <memory>

namespace bakery {
namespace {

struct LogState {
    std::vector<LogEntry> entries;
    std::FILE* file = nullptr;
    bool echo = true;
};

// Built on first use, so logging already works while other static objects are being initialised.
LogState& State() {
    static LogState state;
    return state;
}

// The memory copy is for tests and scripted runs; a long session must not grow it forever.
constexpr size_t kMaxEntries = 20000;

} // namespace

const char* ToString(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view full) {
    // Messages quote names and values from files and the network, which can be of
    // any length: no line grows the log by more than a few kilobytes.
    std::string cut;
    // Views either `full` or `cut`, which is declared outside the block so that it outlives the
    // view.
    std::string_view text = full;
    if (full.size() > kMaxLineBytes) {
        cut = std::string(full.substr(0, kMaxLineBytes)) + "... (" + std::to_string(full.size()) + " bytes)";
        text = cut;
    }
    auto& s = State();
    // At 20000 entries the oldest 10000 go at once, so the cost of shifting the rest is paid once
    // per 10000 messages and not on each one.
    if (s.entries.size() >= kMaxEntries) s.entries.erase(s.entries.begin(), s.entries.begin() + kMaxEntries / 2);
    s.entries.push_back({level, std::string(text)});
    // The explicit length is needed because a string_view need not end in a zero byte.
    if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", ToString(level), int(text.size()), text.data());
    if (s.file) {
        std::fprintf(s.file, "[%s] %.*s\n", ToString(level), int(text.size()), text.data());
        // Flushed line by line, so a crash does not lose buffered messages.
        std::fflush(s.file);
    }
}

// Appends to an existing file; an empty path just closes the current one.
void Log::SetFile(const std::string& path) {
    auto& s = State();
    if (s.file) std::fclose(s.file);
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
    // With no file open, this warning reaches the list and, if echo is on, stderr.
    if (!path.empty() && !s.file) Write(LogLevel::Warning, "Cannot open log file " + path);
}

void Log::SetEcho(bool toStderr) { State().echo = toStderr; }

// A reference to the live list: logging again may move or trim its entries, so don't hold on to
// one across a call.
const std::vector<LogEntry>& Log::Entries() { return State().entries; }

// Finds `text` anywhere in a message of exactly this level; an empty text matches each entry of
// that level.
bool Log::Contains(std::string_view text, LogLevel level) {
    for (const auto& e : State().entries)
        if (e.level == level && e.text.find(text) != std::string::npos) return true;
    return false;
}

bool Log::Contains(std::string_view text) {
    for (const auto& e : State().entries)
        if (e.text.find(text) != std::string::npos) return true;
    return false;
}

int Log::Count(LogLevel level) {
    int n = 0;
    for (const auto& e : State().entries) n += e.level == level;
    return n;
}

// Empties the memory copy only; the file and the echo setting stay.
void Log::Clear() { State().entries.clear(); }

} // namespace bakery
