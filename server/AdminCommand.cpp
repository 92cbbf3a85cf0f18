/*
 * Runs one administration command on the store, from its words to an exit code. Parse sorts the
 * words into options and arguments and checks their number; Run then checks the reward or the new
 * account and reads the secret from the input stream. The store is opened only after that, so a
 * mistake on the command line ends with code 2 before the store is touched. The save commands are
 * handed on to SaveAdmin, which also says how many arguments they take.
 */
#include "AdminCommand.h"

#include "AccountPages.h"
#include "PasswordHasher.h"
#include "RedeemService.h"
#include "SaveAdmin.h"
#include "ServerClock.h"
#include "ServerStore.h"

#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <iostream>
#include <istream>
#include <optional>
#include <ostream>

namespace bakery {
namespace {

struct Command {
    std::string name;
    std::vector<std::string> words;
    bool perDevice = false, verified = false;
    std::string storePath, database;
    int hashIterations = 600'000;
};

// Needs at least the command name in args, which Run makes sure of. Options and arguments may be
// mixed in any order after it; on a mistake the result is empty and error holds the reason.
std::optional<Command> Parse(const std::vector<std::string>& args, std::string& error) {
    Command command;
    command.name = args.front();
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& word = args[i];
        // A flag counts only with its own command. With another one, such as account-verify
        // --per-device, it falls through to the unknown-option branch instead of being silently
        // ignored.
        if (word == "--per-device" && command.name == "code-add") {
            command.perDevice = true;
        } else if (word == "--verified" && command.name == "account-add") {
            command.verified = true;
        } else if (word == "--store" || word == "--database" || word == "--hash-iterations") {
            if (i + 1 >= args.size()) {
                error = word + " needs a value";
                return std::nullopt;
            }
            // Advancing i here consumes the value, so the loop does not see it again as an
            // argument.
            const std::string& value = args[++i];
            if (word == "--store") command.storePath = value;
            if (word == "--database") command.database = value;
            if (word == "--hash-iterations") {
                // The whole value has to be digits: for "5000x" from_chars stops at the x, end is
                // not the end of the text, and the value is refused. A number too large for int is
                // reported through ec.
                auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), command.hashIterations);
                if (ec != std::errc() || end != value.data() + value.size() || command.hashIterations < 1000 ||
                    command.hashIterations > 10'000'000) {
                    error = "--hash-iterations needs a number from 1000 to 10000000";
                    return std::nullopt;
                }
            }
        } else if (word.rfind("--", 0) == 0) {
            error = "unknown option for " + command.name + ": " + word;
            return std::nullopt;
        } else {
            command.words.push_back(word);
        }
    }
    // Of the commands handled here account-add takes two arguments, the address and the screen
    // name; code-add and account-verify take one.
    const size_t wanted = SaveAdmin::IsCommand(command.name) ? SaveAdmin::WordCount(command.name)
                          : command.name == "account-add"    ? 2
                                                             : 1;
    if (command.words.size() != wanted) {
        error = command.name + " takes " + std::to_string(wanted) + (wanted == 1 ? " argument" : " arguments");
        return std::nullopt;
    }
    // Equal means both are empty or both are given, and either is refused: exactly one store has
    // to be named.
    if (command.storePath.empty() == command.database.empty()) {
        error = "give the store as --store FILE or --database CONNECTION";
        return std::nullopt;
    }
    return command;
}

// One line of standard input; on a terminal asked for, and typed without echo.
std::string ReadSecret(std::istream& in, std::ostream& err, const char* prompt) {
    // Echo is touched only when the stream really is std::cin and that is a terminal; piped input
    // or another stream is read without a prompt.
    const bool terminal = &in == &std::cin && ::isatty(STDIN_FILENO);
    termios saved{};
    if (terminal && ::tcgetattr(STDIN_FILENO, &saved) == 0) {
        termios quiet = saved;
        // Only the echo bit changes in the copy; saved keeps the settings that are put back after
        // the line is read.
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        // Echo goes off before the prompt shows, so nothing typed after it is ever shown.
        ::tcsetattr(STDIN_FILENO, TCSANOW, &quiet);
        err << prompt << std::flush;
    }
    std::string line;
    std::getline(in, line);
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
        // The Enter key was not echoed either, so the line break is written here to keep later
        // output off the prompt's line.
        err << "\n";
    }
    // getline removes only the "\n"; input with Windows line ends would otherwise leave a "\r" as
    // part of the secret.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

} // namespace

bool AdminCommand::IsCommand(const std::string& word) {
    return word == "code-add" || word == "account-add" || word == "account-verify" || SaveAdmin::IsCommand(word);
}

// The text is written by hand, so a change to the options in Parse or to the commands in Run has
// to be made here too.
const char* AdminCommand::Usage() {
    return "admin commands on the store (STORE is --store FILE or --database CONNECTION):\n"
           "  bakery-server code-add REWARD [--per-device] STORE\n"
           "      (the code is the first line of standard input)\n"
           "  bakery-server account-add EMAIL SCREEN_NAME [--verified] [--hash-iterations N] STORE\n"
           "      (the password is the first line of standard input)\n"
           "  Secrets never go on the command line, where ps and the shell's history show\n"
           "  them; on a terminal they are asked for without echo.\n"
           "  bakery-server account-verify EMAIL STORE\n"
           "  bakery-server account-saves EMAIL STORE\n"
           "  bakery-server account-save-remove EMAIL ID|all STORE\n"
           "  REWARD is ADD_MONEY_10000, ADD_MONEY_1000, ADD_MONEY_100 or LEVEL_UP. A code is\n"
           "  used once in all, or once per device with --per-device.\n";
}

// The command name itself is not checked here, so IsCommand has to be asked first: a name that
// matches none of the branches ends up in the account-verify step at the bottom.
int AdminCommand::Run(const std::vector<std::string>& args, std::istream& in, std::ostream& out, std::ostream& err) {
    std::string error;
    auto command = args.empty() ? std::nullopt : Parse(args, error);
    if (!command) {
        err << "bakery-server: " << (args.empty() ? "no command" : error) << "\n" << Usage();
        return 2;
    }
    std::string password, code;
    // The reward is checked before the code is asked for, so nobody types a secret for a command
    // that is going to be refused.
    if (command->name == "code-add" && !RedeemService::IsRewardWord(command->words[0])) {
        err << "bakery-server: the reward must be ADD_MONEY_10000, ADD_MONEY_1000, ADD_MONEY_100 or LEVEL_UP\n";
        return 2;
    }
    if (command->name == "code-add") {
        code = ReadSecret(in, err, "Code: ");
        // Input that ends at once also arrives here as an empty string, so a missing line is
        // refused like a blank one.
        if (code.empty()) {
            err << "bakery-server: a code cannot be empty\n";
            return 2;
        }
    }
    if (command->name == "account-add") {
        password = ReadSecret(in, err, "Password: ");
        std::string problem = AccountPages::CheckNewAccount(command->words[0], command->words[1], password);
        if (!problem.empty()) {
            err << "bakery-server: " << problem << "\n";
            return 2;
        }
    }

    auto store = ServerStore::Open(command->storePath, command->database);
    if (!store) {
        err << "bakery-server: " << store.Error() << "\n";
        return 1;
    }
    const int64_t now = SystemSeconds();
    if (command->name == "code-add") {
        Status added = (*store)->AddCode(code, command->words[0], command->perDevice, now);
        if (!added) {
            err << "bakery-server: " << added.Error() << "\n";
            return 1;
        }
        out << "added a code for " << command->words[0]
            << (command->perDevice ? ", once per device\n" : ", used once\n");
        return 0;
    }
    if (command->name == "account-add") {
        // The iteration count matters only here; the other commands accept the option but do no
        // hashing.
        PasswordHasher hasher(command->hashIterations);
        auto made = (*store)->AddAccount(command->words[0], command->words[1], hasher.Hash(password), command->verified,
                                         now);
        if (!made) {
            err << "bakery-server: " << made.Error() << "\n";
            return 1;
        }
        out << "added account " << *made << (command->verified ? ", verified\n" : ", not verified\n");
        return 0;
    }
    if (SaveAdmin::IsCommand(command->name)) return SaveAdmin::Run(command->name, command->words, **store, out, err);
    // What is left is account-verify, whose single argument is the address.
    Status verified = (*store)->SetVerified(command->words[0], true);
    if (!verified) {
        err << "bakery-server: " << verified.Error() << "\n";
        return 1;
    }
    out << "verified\n";
    return 0;
}

} // namespace bakery
