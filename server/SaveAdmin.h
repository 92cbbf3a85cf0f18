#pragma once
#include <iosfwd>
#include <string>
#include <vector>

namespace bakery {

class ServerStore;

// The admin commands on an account's save snapshots: "account-saves EMAIL" lists
// them, "account-save-remove EMAIL ID|all" removes one or every one.
namespace SaveAdmin {
bool IsCommand(const std::string& word);
size_t WordCount(const std::string& command);
// The exit code, as AdminCommand::Run gives it.
int Run(const std::string& command, const std::vector<std::string>& words, ServerStore& store, std::ostream& out,
        std::ostream& err);
} // namespace SaveAdmin

} // namespace bakery
