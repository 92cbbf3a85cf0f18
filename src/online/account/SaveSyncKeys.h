#pragma once
#include <string_view>

namespace bakery {

// The saved entries of the account's save copies, in one place. Only the played time
// belongs to the game and travels with it; the others say how this machine stands
// with the account's copies and stay on it (they are among the machine's entries a
// restore keeps and an upload leaves out).
struct SaveSyncKeys {
    // Whole seconds of play in the bakery, over the game's whole life.
    static constexpr std::string_view playSeconds = "PlayerPlaySeconds";
    // When it was last played (seconds since the epoch), to show beside an account copy.
    static constexpr std::string_view playedAt = "PlayerPlayedAt";
    // The prefix of the machine's own entries below.
    static constexpr std::string_view machinePrefix = "SaveSync";
    // The account copy this save last matched (sent or restored), and its played time then.
    static constexpr std::string_view syncedSnapshot = "SaveSyncSnapshot";
    static constexpr std::string_view syncedPlaySeconds = "SaveSyncPlaySeconds";
    // The account those two are about: another account starts from nothing.
    static constexpr std::string_view syncedUser = "SaveSyncUser";
    // 1 while a copy is owed to the account (the last one did not get through).
    static constexpr std::string_view owed = "SaveSyncOwed";
};

} // namespace bakery
