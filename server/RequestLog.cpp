#include "RequestLog.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <mutex>

namespace bakery {

void RequestLog::Write(std::string_view line) {
    // One write of a whole line: a pipe takes up to PIPE_BUF bytes at once without
    // interleaving, so the many threads that answer requests never wait on a lock
    // for the log. Longer lines (rare) take the lock.
    std::string whole;
    whole.reserve(line.size() + 1);
    whole.append(line).push_back('\n');
    static std::mutex mutex;
    std::unique_lock lock(mutex, std::defer_lock);
    if (whole.size() > PIPE_BUF) lock.lock();
    std::fflush(stdout); // whatever else the program printed goes first
    for (std::size_t done = 0; done < whole.size();) {
        const ssize_t n = ::write(STDOUT_FILENO, whole.data() + done, whole.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

std::string RequestLog::Printable(std::string_view text) {
    static const char* kHex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        // The backslash is escaped too, so a typed \x0a cannot pass for an escaped line feed.
        if (c < 0x20 || c == 0x7f || c == '\\') {
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string RequestLog::Quote(std::string_view text) {
    // The limit counts bytes before escaping: 250 plain bytes give the first 200 and "...(250
    // bytes)".
    if (text.size() <= kQuoteLimit) return Printable(text);
    return Printable(text.substr(0, kQuoteLimit)) + "...(" + std::to_string(text.size()) + " bytes)";
}

} // namespace bakery
