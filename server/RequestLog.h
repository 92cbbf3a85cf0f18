#pragma once
#include <string>
#include <cstddef>
#include <string_view>

namespace bakery {

// The server's activity on standard output, one line each, flushed at once so a
// supervising process (or a test) reads it as it happens. Safe from any thread.
class RequestLog {
public:
    static void Write(std::string_view line);
    // Control bytes of client-supplied text shown as \xNN, so no request can forge log lines.
    static std::string Printable(std::string_view text);
    // Printable, and cut to a few hundred bytes: a client decides how long its text is.
    static std::string Quote(std::string_view text);
    static constexpr std::size_t kQuoteLimit = 200;
};

} // namespace bakery
