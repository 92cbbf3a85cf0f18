#pragma once
#include "HttpLimits.h"

#include <optional>
#include <string>
#include <vector>

namespace bakery {

// The command line of bakery-server.
struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 0;             // 0: the system picks a free port
    std::string archivesDir;  // empty: no archives are served
    std::string notification; // what the notification service answers; empty: nothing to say
    HttpLimits limits;

    // The store: a SQLite file, or PostgreSQL when a connection text is given. The
    // default in-memory store forgets everything when the server stops.
    std::string storePath = ":memory:";
    std::string database;
    // Both or neither: with them the server speaks only HTTPS.
    std::string tlsCert, tlsKey;
    // The game's two cipher key texts, as it is built with them.
    std::string defaultKey = "7c1e5f03ab8d4e62b90f1a7d3c5e8b24";
    std::string redeemKey = "e8f27a4c19d05b3e6a7c2f81d49b0e53";
    int hashIterations = 600'000; // PBKDF2 rounds for new passwords

    // Fills the options from the arguments after the program name ("--name value"
    // pairs, in any order; a later one wins); on a mistake
    // returns nothing and puts the reason into error.
    static std::optional<ServerOptions> Parse(const std::vector<std::string>& args, std::string& error);
    static const char* Usage();
    // Every long option Parse takes ("--port", ...), in the order of the usage.
    static std::vector<std::string> Names();
    // The host is this machine's loopback only (127.x.y.z, ::1, localhost).
    bool IsLoopbackHost() const;
};

} // namespace bakery
