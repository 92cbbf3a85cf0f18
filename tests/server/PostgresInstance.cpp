#include "PostgresInstance.h"

#include "support/ProgramRun.h"

#include <libpq-fe.h>

#include <cstdlib>
#include <filesystem>
#include <pwd.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace bakery::test {
namespace {

std::string FindBinaries() {
    namespace fs = std::filesystem;
    // With an error code, a missing folder gives an empty loop instead of an exception, and the
    // search goes on to /usr/local/bin.
    std::error_code ec;
    // Debian keeps the server programs out of PATH, one folder per major version.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec)) {
        fs::path bin = entry.path() / "bin";
        if (fs::exists(bin / "initdb") && fs::exists(bin / "pg_ctl")) return bin.string();
    }
    if (fs::exists("/usr/local/bin/initdb") && fs::exists("/usr/local/bin/pg_ctl")) return "/usr/local/bin";
    return {};
}

// Runs a program with its output thrown away; true when it exits with 0.
bool RunQuietly(std::vector<std::string> args) {
    const pid_t pid = StartQuietly(std::move(args));
    if (pid < 0) return false;
    int status = 0;
    // Waiting also reaps the child. A program ended by a signal fails the WIFEXITED test below and
    // counts as a failure.
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string& ProblemText() {
    static std::string problem;
    return problem;
}

} // namespace

const std::string& PostgresInstance::Problem() { return ProblemText(); }

PostgresInstance* PostgresInstance::Shared() {
    // The static is initialised once, even with several threads calling. A failed start leaves a
    // null pointer that later calls return without a retry, and reset runs the destructor, which
    // removes a half-made folder.
    static std::unique_ptr<PostgresInstance> instance = [] {
        std::unique_ptr<PostgresInstance> made(new PostgresInstance());
        if (!made->Start(ProblemText())) made.reset();
        return made;
    }();
    return instance.get();
}

bool PostgresInstance::Start(std::string& problem) {
    bin_ = FindBinaries();
    if (bin_.empty()) {
        problem = "PostgreSQL server programs (initdb, pg_ctl) are not installed";
        return false;
    }
    char pattern[] = "/tmp/bakery-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        problem = "no temporary folder for PostgreSQL";
        return false;
    }
    folder_ = pattern;
    socketDir_ = folder_;
    if (geteuid() == 0) {
        passwd* user = getpwnam("postgres");
        if (!user || chown(folder_.c_str(), user->pw_uid, user->pw_gid) != 0) {
            problem = "running as root, and there is no postgres user to run PostgreSQL as";
            return false;
        }
        asPostgresUser_ = true;
    }
    // A port number only names the socket file; nothing listens on TCP.
    port_ = 20000 + static_cast<int>(getpid() % 20000);
    auto as = [this](std::vector<std::string> args) {
        if (asPostgresUser_) args.insert(args.begin(), {"runuser", "-u", "postgres", "--"});
        return RunQuietly(std::move(args));
    };
    const std::string data = folder_ + "/data";
    if (!as({bin_ + "/initdb", "-D", data, "-U", "postgres", "-A", "trust", "--no-sync", "-E", "UTF8", "--locale=C"})) {
        problem = "initdb failed in " + folder_;
        return false;
    }
    const std::string settings = "-c listen_addresses='' -k " + socketDir_ + " -p " + std::to_string(port_) +
                                 " -c fsync=off -c max_connections=50";
    if (!as({bin_ + "/pg_ctl", "-D", data, "-l", folder_ + "/server.log", "-w", "-t", "30", "-o", settings, "start"})) {
        problem = "pg_ctl could not start PostgreSQL (see " + folder_ + "/server.log)";
        return false;
    }
    running_ = true;
    return true;
}

PostgresInstance::~PostgresInstance() {
    if (running_) {
        // The server must be gone before its folder is deleted. Immediate mode skips the shutdown
        // checkpoint, which data about to be deleted does not need.
        std::vector<std::string> stop = {bin_ + "/pg_ctl", "-D", folder_ + "/data", "-m", "immediate", "-w", "stop"};
        if (asPostgresUser_) stop.insert(stop.begin(), {"runuser", "-u", "postgres", "--"});
        RunQuietly(stop);
    }
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
}

std::string PostgresInstance::NewDatabase() {
    const std::string base = "host=" + socketDir_ + " port=" + std::to_string(port_) + " user=postgres";
    const std::string name = "store" + std::to_string(++databases_);
    // CREATE DATABASE needs a session in a database that exists already; initdb always makes
    // "postgres".
    PGconn* admin = PQconnectdb((base + " dbname=postgres").c_str());
    if (PQstatus(admin) == CONNECTION_OK) PQclear(PQexec(admin, ("CREATE DATABASE " + name).c_str()));
    // libpq wants PQfinish even for a connection that failed, or its memory is lost.
    PQfinish(admin);
    return base + " dbname=" + name;
}

} // namespace bakery::test
