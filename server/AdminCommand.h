#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace bakery {

// The maker's command lines on the store, run as "bakery-server COMMAND ...":
// redeem codes and accounts. A password is read from the first line of standard
// input, never from the command line, where every user of the machine can see it.
class AdminCommand {
public:
    static bool IsCommand(const std::string& word);
    // The exit code: 0 done, 1 the store refused, 2 a mistake on the command line.
    static int Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err);
    static const char* Usage();
};

} // namespace bakery
