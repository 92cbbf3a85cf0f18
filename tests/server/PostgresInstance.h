#pragma once
#include <memory>
#include <string>

namespace bakery::test {

// A private PostgreSQL server for the tests: a fresh cluster in a temporary folder,
// listening only on a Unix socket in that folder (no TCP at all), stopped and
// removed at the end of the test program. PostgreSQL refuses to run as root, so
// under root it runs as the "postgres" user in a folder that user owns.
class PostgresInstance {
public:
    // The one instance of this test program, started on first use; nullptr when the
    // PostgreSQL binaries are not installed or the server would not start (Problem
    // says which).
    static PostgresInstance* Shared();
    static const std::string& Problem();

    ~PostgresInstance();
    // A libpq connection text for a database of its own, made on each call, so
    // tests never see each other's tables.
    std::string NewDatabase();

private:
    PostgresInstance() = default;
    bool Start(std::string& problem);

    std::string bin_, folder_, socketDir_;
    int port_ = 0;
    int databases_ = 0;
    bool asPostgresUser_ = false;
    bool running_ = false;
};

} // namespace bakery::test
