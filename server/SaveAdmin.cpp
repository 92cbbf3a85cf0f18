/*
 * Carries out the admin commands that list or remove an account's saves, as text on the given
 * streams. Run checks the save's number first, then finds the account by its e-mail address, and
 * only then asks a SaveVault on the same database. It returns 2 for a malformed number, 1 when a
 * lookup or the database fails, and 0 when the work is done.
 */
#include "SaveAdmin.h"

#include "FormField.h"
#include "SaveVault.h"
#include "ServerStore.h"

#include <ctime>
#include <limits>
#include <ostream>

namespace bakery {
namespace {

std::string UtcText(int64_t seconds) {
    const std::time_t when = static_cast<std::time_t>(seconds);
    std::tm tm{};
    gmtime_r(&when, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &tm);
    return text;
}

// The remainder gets a leading zero below ten: 1205 cents give "$12.05".
std::string CashText(int64_t cents) {
    std::string text = "$" + std::to_string(cents / 100) + ".";
    const int64_t rest = (cents < 0 ? -cents : cents) % 100;
    return text + (rest < 10 ? "0" : "") + std::to_string(rest);
}

} // namespace

bool SaveAdmin::IsCommand(const std::string& word) { return word == "account-saves" || word == "account-save-remove"; }

size_t SaveAdmin::WordCount(const std::string& command) { return command == "account-saves" ? 1 : 2; }

// Reads words by position without checking their number: the caller must pass as many as WordCount
// tells.
int SaveAdmin::Run(const std::string& command, const std::vector<std::string>& words, ServerStore& store,
                   std::ostream& out, std::ostream& err) {
    int64_t snapshot = 0;
    if (command == "account-save-remove" && words[1] != "all") {
        // The lower bound of 1 keeps out 0, which Remove takes to mean every save.
        auto id = FormField::Integer(words[1], 1, std::numeric_limits<int64_t>::max());
        if (!id) {
            err << "bakery-server: give a save's number from account-saves, or all\n";
            return 2;
        }
        snapshot = *id;
    }
    auto account = store.FindAccount(words[0]);
    if (!account) {
        err << "bakery-server: " << account.Error() << "\n";
        return 1;
    }
    if (!*account) {
        err << "bakery-server: no account has that e-mail address\n";
        return 1;
    }
    SaveVault vault(store.Database());
    if (command == "account-saves") {
        auto saves = vault.List((*account)->id);
        if (!saves) {
            err << "bakery-server: " << saves.Error() << "\n";
            return 1;
        }
        // Played time is cut to whole minutes: 7,380 seconds show as 2h3m.
        for (const SaveVault::Summary& s : *saves)
            out << s.id << "  " << UtcText(s.uploadedAt) << " UTC  level " << s.level << "  " << CashText(s.cashCents)
                << "  played " << s.playedSeconds / 3600 << "h" << (s.playedSeconds / 60) % 60 << "m  " << s.bytes
                << " bytes\n";
        if (saves->empty()) out << "no saves\n";
        return 0;
    }
    auto removed = vault.Remove((*account)->id, snapshot);
    if (!removed) {
        err << "bakery-server: " << removed.Error() << "\n";
        return 1;
    }
    // Only a named save can be missing; "all" on an account without saves reports 0 removed and
    // succeeds.
    if (snapshot > 0 && *removed == 0) {
        err << "bakery-server: that account holds no save " << snapshot << "\n";
        return 1;
    }
    out << "removed " << *removed << (*removed == 1 ? " save\n" : " saves\n");
    return 0;
}

} // namespace bakery
