#include "ServerOptions.h"

#include "ConfigFile.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace bakery {

const char* ServerOptions::Usage() {
    return "usage: bakery-server [--config FILE] [--host ADDRESS] [--port N] [--archives DIR]\n"
           "                     [--notification TEXT | --notification-file FILE]\n"
           "                     [--store FILE | --database CONNECTION]\n"
           "                     [--tls-cert FILE --tls-key FILE]\n"
           "                     [--default-key TEXT] [--redeem-key TEXT] [--hash-iterations N]\n"
           "                     [--header-seconds S]\n"
           "  --port 0 (the default) picks a free port; the chosen one is printed as\n"
           "  \"listening on HOST:PORT\". Without --store or --database the store is kept\n"
           "  in memory only. --header-seconds (default 10, 0.1 to 600) is how long a\n"
           "  client may take to send the headers of a request.\n"
           "  --config FILE reads \"name = value\" lines of these options' long names\n"
           "  (\"port = 8080\"); the command line overrides them.\n";
}

std::optional<ServerOptions> ServerOptions::Parse(const std::vector<std::string>& commandLine, std::string& error) {
    std::vector<std::string> args;
    if (!ConfigFile::WithFile(commandLine, args, error)) return std::nullopt;
    ServerOptions options;
    bool haveText = false, haveFile = false, haveStore = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& name = args[i];
        if (i + 1 >= args.size()) {
            error = name.rfind("--", 0) == 0 ? name + " needs a value" : "unknown argument: " + name;
            return std::nullopt;
        }
        const std::string& value = args[++i];
        if (name == "--host") {
            options.host = value;
        } else if (name == "--port") {
            int port = -1;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (ec != std::errc() || end != value.data() + value.size() || port < 0 || port > 65535) {
                error = "--port needs a number from 0 to 65535, not \"" + value + "\"";
                return std::nullopt;
            }
            options.port = port;
        } else if (name == "--header-seconds") {
            double seconds = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
            if (ec != std::errc() || end != value.data() + value.size() || !(seconds >= 0.1 && seconds <= 600)) {
                error = "--header-seconds needs a number from 0.1 to 600, not \"" + value.substr(0, 40) + "\"";
                return std::nullopt;
            }
            options.headerSeconds = seconds;
        } else if (name == "--archives") {
            options.archivesDir = value;
        } else if (name == "--notification") {
            options.notification = value;
            haveText = true;
        } else if (name == "--notification-file") {
            std::ifstream in(value, std::ios::binary);
            if (!in) {
                error = "cannot read the notification file " + value;
                return std::nullopt;
            }
            std::ostringstream text;
            text << in.rdbuf();
            options.notification = text.str();
            haveFile = true;
        } else if (name == "--store") {
            options.storePath = value;
            haveStore = true;
        } else if (name == "--database") {
            options.database = value;
        } else if (name == "--tls-cert") {
            options.tlsCert = value;
        } else if (name == "--tls-key") {
            options.tlsKey = value;
        } else if (name == "--default-key" || name == "--redeem-key") {
            if (value.size() != 16 && value.size() != 24 && value.size() != 32) {
                error = name + " needs a key text of 16, 24 or 32 bytes";
                return std::nullopt;
            }
            (name == "--default-key" ? options.defaultKey : options.redeemKey) = value;
        } else if (name == "--hash-iterations") {
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), options.hashIterations);
            if (ec != std::errc() || end != value.data() + value.size() || options.hashIterations < 1000 ||
                options.hashIterations > 10'000'000) {
                error = "--hash-iterations needs a number from 1000 to 10000000";
                return std::nullopt;
            }
        } else {
            error = "unknown argument: " + name;
            return std::nullopt;
        }
    }
    if (haveStore && !options.database.empty()) {
        error = "give either --store or --database, not both";
        return std::nullopt;
    }
    if (options.tlsCert.empty() != options.tlsKey.empty()) {
        error = "give both --tls-cert and --tls-key, or neither";
        return std::nullopt;
    }
    if (haveText && haveFile) {
        error = "give either --notification or --notification-file, not both";
        return std::nullopt;
    }
    return options;
}

} // namespace bakery
