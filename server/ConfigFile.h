#pragma once
#include <string>
#include <vector>

namespace bakery {

// The server's configuration file: one "name = value" a line, the name being a long
// option of the command line without its dashes ("port = 8080"), blank lines and
// lines starting with '#' skipped. The value is the rest of the line, trimmed.
//
// WithFile turns a command line that names "--config FILE" into the argument list
// the option parser reads: the file's settings first, then the command line without
// the --config pair. The parser keeps the last value of an option, so the command
// line overrides the file; a file setting of the same name, or of the other half of
// an either-or pair (store / database), is dropped so the two never clash.
class ConfigFile {
public:
    static bool WithFile(const std::vector<std::string>& commandLine, std::vector<std::string>& args,
                         std::string& error);
    // The settings of one file's text as "--name", "value" pairs; on a mistake,
    // returns false with the source name and line number in error.
    static bool Read(const std::string& text, const std::string& source, std::vector<std::string>& args,
                     std::string& error);
};

} // namespace bakery
