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
};

} // namespace bakery::test
