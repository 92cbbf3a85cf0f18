#pragma once
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <string>

namespace bakery::test {

struct ProgramRun {
    int code = -1; // -1: it could not be started, or did not exit by itself
    std::string output;
};

// The real game program, as a player's machine would run it, with what it printed
// (standard output and errors together).
inline ProgramRun Bakery(const std::string& args) {
    const std::string cmd = std::string(BAKERY_BINARY_DIR) + "/bakery " + args + " 2>&1";
    ProgramRun r;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    size_t n = 0;
    while ((n = fread(buf.data(), 1, buf.size(), p)) > 0) r.output.append(buf.data(), n);
    const int status = pclose(p);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

} // namespace bakery::test
