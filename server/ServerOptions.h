#pragma once
#include <optional>
#include <string>
#include <vector>

namespace bakery {

// The command line of bakery-server.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0; // 0: the system picks a free port
    std::string archivesDir; // empty: no archives are served
    std::string notification; // what the notification service answers; empty: nothing to say
    double headerSeconds = 10; // the time a client has to send a request's headers

    // Fills the options from the arguments after the program name; on a mistake
    // returns nothing and puts the reason into error.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
};

} // namespace bakery
