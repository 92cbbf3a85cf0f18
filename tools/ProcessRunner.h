#pragma once
#include <string>
#include <vector>

namespace bakery {

// Runs the content tools (rsvg-convert, sox) as child processes with argument
// vectors: no shell ever sees the arguments, so file names cannot turn into
// commands. Several commands run side by side to keep content builds short.
class ProcessRunner {
public:
    using Command = std::vector<std::string>;

    explicit ProcessRunner(int jobs);

    // Runs every command (at most `jobs` at a time) and waits for all of them.
    // False when any could not start or exited unsuccessfully; *error names the
    // first such command.
    bool RunAll(const std::vector<Command>& commands, std::string* error);

    static std::string Describe(const Command& command);

private:
    int jobs_;
};

} // namespace bakery
