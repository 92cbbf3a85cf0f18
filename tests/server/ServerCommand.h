#pragma once
#include <string>
#include <vector>

namespace bakery::test {

// Runs bakery-server once to the end (an admin command), with input on its
// standard input; bounded: killed after timeoutSeconds.
struct ServerCommand {
    int exitCode = -1;
    std::string output; // standard output and standard error together

    static ServerCommand Run(const std::vector<std::string>& args, const std::string& input = {},
                             double timeoutSeconds = 30.0);
    // "code-add CODE REWARD ...", as a test names it: the code goes on standard input,
    // where the server reads it, and the rest on the command line.
    static ServerCommand AddCode(std::vector<std::string> args);
};

} // namespace bakery::test
