/*
 * Merges a command line and an optional settings file into one flat argument list in which each
 * name is followed by its value. WithFile takes the --config pair out of the command line, has
 * Read parse the named file into the same pair layout, drops the file's pairs that OverriddenNames
 * finds on the command line, and puts the rest ahead of the command line's own arguments. A
 * failure returns false with a message in error.
 */
#include "ConfigFile.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace bakery {

namespace {

// Options that set one thing two ways: naming either on the command line replaces
// the file's setting of both.
const std::vector<std::vector<std::string>> kSameSetting = {
    {"--store", "--database"},
    {"--notification", "--notification-file"},
};

std::string Trimmed(const std::string& text) {
    // The '\r' matters because WithFile opens the file in binary mode: getline cuts at '\n' and
    // leaves the '\r' of a CRLF line end in place.
    const char* space = " \t\r";
    size_t first = text.find_first_not_of(space);
    // Text of nothing but blanks ends here; substr would throw if it were given npos as its start.
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

// The first character must be a letter, so a name written with its dashes ("--port") is refused
// instead of becoming "----port" in Read.
bool IsOptionName(const std::string& name) {
    return !name.empty() && name[0] >= 'a' && name[0] <= 'z' && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
    });
}

// The option names the command line gives, with their partners.
std::vector<std::string> OverriddenNames(const std::vector<std::string>& commandLine) {
    std::vector<std::string> names;
    // Only the even positions are names; a value that happens to spell an option overrides
    // nothing.
    for (size_t i = 0; i < commandLine.size(); i += 2) {
        names.push_back(commandLine[i]);
        for (const auto& group : kSameSetting)
            if (std::find(group.begin(), group.end(), commandLine[i]) != group.end())
                names.insert(names.end(), group.begin(), group.end());
    }
    return names;
}

} // namespace

bool ConfigFile::Read(const std::string& text, const std::string& source, std::vector<std::string>& args,
                      std::string& error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        line = Trimmed(line);
        if (line.empty() || line[0] == '#') continue;
        const std::string where = source + ":" + std::to_string(number) + ": ";
        // The first '=' splits the line, so a value may hold more of them: "a = b=c" gives "--a"
        // and "b=c".
        size_t equals = line.find('=');
        if (equals == std::string::npos) {
            error = where + "expected \"name = value\"";
            return false;
        }
        std::string name = Trimmed(line.substr(0, equals));
        if (!IsOptionName(name)) {
            error = where + "\"" + name.substr(0, 40) + "\" is not an option name";
            return false;
        }
        if (name == "config") {
            error = where + "a configuration file cannot name another";
            return false;
        }
        args.push_back("--" + name);
        // An empty value is still pushed, which keeps names on even indexes.
        args.push_back(Trimmed(line.substr(equals + 1)));
    }
    return true;
}

bool ConfigFile::WithFile(const std::vector<std::string>& commandLine, std::vector<std::string>& args,
                          std::string& error) {
    std::vector<std::string> rest;
    std::string path;
    // Options come in name-value pairs, so a value that reads "--config" is left alone.
    for (size_t i = 0; i < commandLine.size(); i += 2) {
        if (commandLine[i] != "--config") {
            // The min keeps the range inside the list when the last name has no value; that name
            // is passed on alone.
            rest.insert(rest.end(), commandLine.begin() + i, commandLine.begin() + std::min(i + 2, commandLine.size()));
            continue;
        }
        if (i + 1 >= commandLine.size()) {
            error = "--config needs a value";
            return false;
        }
        if (!path.empty()) {
            error = "give --config once";
            return false;
        }
        path = commandLine[i + 1];
    }
    // Up to here an error leaves the caller's args untouched; an error after this leaves them
    // empty, because Read fills a separate list.
    args.clear();
    if (!path.empty()) {
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read the configuration file " + path;
            return false;
        }
        std::ostringstream text;
        text << in.rdbuf();
        std::vector<std::string> fromFile;
        if (!Read(text.str(), path, fromFile, error)) return false;
        const std::vector<std::string> overridden = OverriddenNames(rest);
        for (size_t i = 0; i < fromFile.size(); i += 2) {
            // With "database = x" in the file and "--store y" on the command line, the file's pair
            // is skipped and only "--store", "y" remains.
            if (std::find(overridden.begin(), overridden.end(), fromFile[i]) != overridden.end()) continue;
            args.push_back(fromFile[i]);
            args.push_back(fromFile[i + 1]);
        }
    }
    args.insert(args.end(), rest.begin(), rest.end());
    return true;
}

} // namespace bakery
