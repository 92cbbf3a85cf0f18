/*
 * Writes whole lines to standard output under one mutex, so lines from different threads do not
 * mix; Printable and Quote prepare client text for them.
 */
#include "RequestLog.h"

#include <cstdio>
#include <mutex>

namespace bakery {

void RequestLog::Write(std::string_view line) {
    static std::mutex mutex;
    std::lock_guard lock(mutex);
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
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
