/*
 * Turns the command line, together with an optional config file, into a ServerOptions value. Table
 * holds one entry for each option, pairing its name with a function that checks the value and
 * stores it; Ranged, Text and Key build the common kinds. Parse lets ConfigFile merge the
 * arguments, looks up each name in Table and lets the entry take the next word. Rules that join
 * two options are checked after the last argument, so their order does not matter. The first error
 * ends the parse with a reason and no options.
 */
#include "ServerOptions.h"

#include "ConfigFile.h"

#include <charconv>
#include <fstream>
#include <functional>
#include <sstream>

namespace bakery {
namespace {

// What was given, apart from its value: an empty --notification or --store still counts as given.
struct Flags {
    bool haveText = false, haveFile = false, haveStore = false;
};

// One option: its long name and how it takes its value; false with the reason in
// error when the value is wrong.
struct Option {
    // Not copied, so it must outlive the table; the entries use string literals.
    const char* name;
    std::function<bool(ServerOptions&, Flags&, const std::string&, std::string&)> take;
};

// True only when the number takes up the whole text: "80" passes, while "80x", " 80", "+80" and an
// empty value fail, as does a minus sign for an unsigned type. A number too large for the type
// fails too, rather than wrapping.
template <class Number>
bool ReadNumber(const std::string& value, Number& out) {
    auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), out);
    return ec == std::errc() && end == value.data() + value.size();
}

// The two overloads let Ranged reach a field of either struct. The pointer is never read; its type
// alone picks the object that holds the field.
ServerOptions& Owner(ServerOptions& options, ServerOptions*) { return options; }
HttpLimits& Owner(ServerOptions& options, HttpLimits*) { return options.limits; }

// Number is deduced from the field and from both bounds, which must agree. That is why the size_t
// entries in Table name the type: their bounds are mostly plain int literals.
template <class Number, class Holder>
Option Ranged(const char* name, Number Holder::*field, Number low, Number high) {
    return {name,
            [name, field, low, high](ServerOptions& options, Flags&, const std::string& value, std::string& error) {
                Number number{};
                // Written as a negated "inside the range" so that NaN, which from_chars accepts
                // for a double, is refused: every comparison with it is false.
                if (!ReadNumber(value, number) || !(number >= low && number <= high)) {
                    std::ostringstream reason;
                    // At most 40 bytes of the value are repeated, which keeps the message short
                    // whatever was typed.
                    reason << name << " needs a number from " << low << " to " << high << ", not \""
                           << value.substr(0, 40) << "\"";
                    error = reason.str();
                    return false;
                }
                // Reached only with a number in range, so a refused value leaves the field as it
                // was.
                Owner(options, static_cast<Holder*>(nullptr)).*field = number;
                return true;
            }};
}

// Takes any text, even an empty one, so this kind of option never fails here.
Option Text(const char* name, std::string ServerOptions::*field) {
    return {name, [field](ServerOptions& options, Flags&, const std::string& value, std::string&) {
                options.*field = value;
                return true;
            }};
}

// Asks for the lengths ServerCipher can use, so a bad key stops the start instead of failing at
// the first encryption. Bytes are counted, not characters: a letter that takes two bytes in UTF-8
// counts twice. The message names the option but does not repeat the key.
Option Key(const char* name, std::string ServerOptions::*field) {
    return {name, [name, field](ServerOptions& options, Flags&, const std::string& value, std::string& error) {
                if (value.size() != 16 && value.size() != 24 && value.size() != 32) {
                    error = std::string(name) + " needs a key text of 16, 24 or 32 bytes";
                    return false;
                }
                options.*field = value;
                return true;
            }};
}

const std::vector<Option>& Table() {
    using L = HttpLimits;
    using S = ServerOptions;
    // Built on the first call and never changed after, so Parse can hold a pointer to an entry.
    static const std::vector<Option> table = {
        Text("--host", &S::host),
        Ranged("--port", &S::port, 0, 65535),
        Text("--archives", &S::archivesDir),
        {"--notification",
         [](S& options, Flags& flags, const std::string& value, std::string&) {
             options.notification = value;
             // Lets Parse notice that --notification-file was given as well.
             flags.haveText = true;
             return true;
         }},
        {"--notification-file",
         [](S& options, Flags& flags, const std::string& value, std::string& error) {
             // Binary mode keeps the file's bytes as they are. The file is read once, while the
             // options are parsed, so later changes to it are not seen.
             std::ifstream in(value, std::ios::binary);
             if (!in) {
                 error = "cannot read the notification file " + value;
                 return false;
             }
             std::ostringstream text;
             text << in.rdbuf();
             // An empty file gives an empty notification and still counts as given.
             options.notification = text.str();
             flags.haveFile = true;
             return true;
         }},
        {"--store",
         [](S& options, Flags& flags, const std::string& value, std::string&) {
             // The path is only stored here, not opened; a clash with --database shows up at the
             // end of Parse.
             options.storePath = value;
             flags.haveStore = true;
             return true;
         }},
        Text("--database", &S::database),
        Text("--tls-cert", &S::tlsCert),
        Text("--tls-key", &S::tlsKey),
        Key("--default-key", &S::defaultKey),
        Key("--redeem-key", &S::redeemKey),
        Ranged("--hash-iterations", &S::hashIterations, 1000, 10'000'000),
        Ranged("--header-seconds", &L::headerSeconds, 0.1, 600.0),
        Ranged("--body-seconds", &L::bodySeconds, 0.1, 600.0),
        Ranged("--send-seconds", &L::sendSeconds, 0.1, 3600.0),
        Ranged<std::size_t>("--head-bytes", &L::headBytes, 1024, 1 << 20),
        Ranged<std::size_t>("--head-lines", &L::headLines, 8, 10'000),
        Ranged<std::size_t>("--target-bytes", &L::targetBytes, 64, 64 * 1024),
        Ranged<std::size_t>("--body-bytes", &L::bodyBytes, 1024, std::size_t(64) << 20),
        Ranged<std::size_t>("--connections", &L::connections, 1, 1'000'000),
        Ranged<std::size_t>("--peer-connections", &L::peerConnections, 1, 1'000'000),
        Ranged<std::size_t>("--peer-waiting", &L::peerWaiting, 1, 1'000'000),
        Ranged<std::size_t>("--workers", &L::workers, 0, 1024),
        Ranged<std::size_t>("--store-workers", &L::storeWorkers, 1, 1024),
        Ranged<std::size_t>("--hash-workers", &L::hashWorkers, 0, 1024),
        Ranged<std::size_t>("--queued-jobs", &L::queuedJobs, 1, 1'000'000),
        Ranged("--write-rate", &L::writeRate, 0.01, 1e6),
        Ranged("--write-burst", &L::writeBurst, 1.0, 1e6),
        Ranged("--hash-rate", &L::hashRate, 0.01, 1e6),
        Ranged("--hash-burst", &L::hashBurst, 1.0, 1e6),
    };
    return table;
}

} // namespace

// The ranges are written out by hand and repeat those in Table, so a change to one needs the
// other.
const char* ServerOptions::Usage() {
    return "usage: bakery-server [--config FILE] [--host ADDRESS] [--port N] [--archives DIR]\n"
           "                     [--notification TEXT | --notification-file FILE]\n"
           "                     [--store FILE | --database CONNECTION]\n"
           "                     [--tls-cert FILE --tls-key FILE]\n"
           "                     [--default-key TEXT] [--redeem-key TEXT] [--hash-iterations N]\n"
           "                     [LIMIT VALUE]...\n"
           "  --port 0 (the default) picks a free port; the chosen one is printed as\n"
           "  \"listening on HOST:PORT\". Without --store or --database the store is kept\n"
           "  in memory only. Limits (default, range):\n"
           "  --header-seconds S   time for a request's head, from connecting or the last answer (10, 0.1-600)\n"
           "  --body-seconds S     time for a request's body, once its head is in (10, 0.1-600)\n"
           "  --send-seconds S     time the client has to take each piece of an answer (30, 0.1-3600)\n"
           "  --head-bytes N       request line and headers (16384, 1024-1048576); past it: 431\n"
           "  --head-lines N       header lines (100, 8-10000); past it: 431\n"
           "  --target-bytes N     request target (4096, 64-65536); past it: 414\n"
           "  --body-bytes N       request body (16384, 1024-67108864); past it: 413, before it is read\n"
           "  --connections N      open connections over all clients (10000)\n"
           "  --peer-connections N open connections from one address (64)\n"
           "  --peer-waiting N     connections from one address still sending a head (16)\n"
           "  --workers N          threads serving connections (0: one per core)\n"
           "  --store-workers N    threads for handlers that write the store (8)\n"
           "  --hash-workers N     password hashes at once (0: one per core)\n"
           "  --queued-jobs N      handlers waiting for those threads; past it: 503 (256)\n"
           "  --write-rate R --write-burst B  store writes per second per address (5, burst 30); past it: 429\n"
           "  --hash-rate R --hash-burst B    logins and sign-ups per second per address (0.5, burst 10); past it: "
           "429\n"
           "  --config FILE reads \"name = value\" lines of these options' long names\n"
           "  (\"port = 8080\"); the command line overrides them.\n";
}

// Lists the long names in Table's order, dashes included. --config is not among them, as it has no
// entry there.
std::vector<std::string> ServerOptions::Names() {
    std::vector<std::string> names;
    for (const Option& option : Table()) names.emplace_back(option.name);
    return names;
}

// Compares the host as text and looks nothing up, so another name for this machine is not
// recognised. The program's main function uses it to decide whether plain HTTP deserves a warning.
bool ServerOptions::IsLoopbackHost() const {
    return host.rfind("127.", 0) == 0 || host == "::1" || host == "[::1]" || host == "localhost";
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& commandLine, std::string& error) {
    std::vector<std::string> args;
    // Has to come before the loop: --config has no entry in Table and would be refused there as
    // unknown.
    if (!ConfigFile::WithFile(commandLine, args, error)) return std::nullopt;
    ServerOptions options;
    Flags flags;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        const Option* option = nullptr;
        // Names in Table must be unique, since a later entry of the same name would win.
        for (const Option& candidate : Table())
            if (name == candidate.name) option = &candidate;
        if (!option) {
            error = "unknown argument: " + name;
            return std::nullopt;
        }
        // Every option takes exactly one value, so a name at the very end is an error.
        if (i + 1 >= args.size()) {
            error = name + " needs a value";
            return std::nullopt;
        }
        // Steps past the value, which is therefore never read as a name: "--host --port" sets the
        // host to "--port". An option given twice keeps its last value.
        if (!option->take(options, flags, args[++i], error)) return std::nullopt;
    }
    // An empty --database counts as not given, unlike an empty --store.
    if (flags.haveStore && !options.database.empty()) {
        error = "give either --store or --database, not both";
        return std::nullopt;
    }
    // True when exactly one of the two is empty; with both empty the server speaks plain HTTP.
    if (options.tlsCert.empty() != options.tlsKey.empty()) {
        error = "give both --tls-cert and --tls-key, or neither";
        return std::nullopt;
    }
    if (flags.haveText && flags.haveFile) {
        error = "give either --notification or --notification-file, not both";
        return std::nullopt;
    }
    return options;
}

} // namespace bakery
