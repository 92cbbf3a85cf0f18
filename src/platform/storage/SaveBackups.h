#pragma once
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/system/Result.h"

namespace bakery {

class PreferenceStore;

// One kept copy of the store, named by the moment it was taken.
struct Snapshot {
    std::string path;
    std::time_t takenAt = 0; // seconds since the epoch, UTC
};

// The rotating set of store copies in one folder: taken at each start and after every
// half hour of play, the newest `kKept` kept. Every copy comes from SQLite's online
// backup, so it is one committed state of the store, never a half-written file.
//
// Replacing the running store is done in two steps, because the objects of the running
// scene hold the old game's values and would write them back: RequestRestore checks the
// file and keeps a checked copy (changing nothing else); ApplyPendingRestore, called when
// the old scene is gone and before the new one wakes, keeps the current game as one more
// snapshot and then swaps the entries.
class SaveBackups {
public:
    static constexpr size_t kKept = 10;
    static constexpr double kIntervalSeconds = 30 * 60;
    using WallClock = std::function<std::time_t()>;

    // `startedKey`: the integer entry that is 1 in every store holding a started game.
    SaveBackups(PreferenceStore& store, std::string folder, std::string startedKey, WallClock now = {});

    const std::string& Folder() const { return folder_; }
    // What the owner of the values checks beyond the store's soundness (that each value
    // lies in its range); it fails with a sentence a player can read.
    using ValueCheck = std::function<Status(const std::string& path)>;
    void SetValueCheck(ValueCheck check) { valueCheck_ = std::move(check); }

    // Entries of this machine (identity, sign-in) that a restore leaves as they are:
    // a game restored from elsewhere brings none of its own machine's.
    void SetMachineKeys(std::vector<std::string> prefixes) { machineKeys_ = std::move(prefixes); }
    const std::vector<std::string>& MachineKeys() const { return machineKeys_; }
    // How many snapshots the half-hourly Tick has taken: whoever follows them (the
    // account's copy) compares this number.
    uint64_t PeriodicCount() const { return periodicCount_; }

    // A snapshot now, then the oldest beyond `kKept` removed.
    Status Take();
    // The start's snapshot, unless there is nothing worth keeping: no file, a file that
    // was just set aside as damaged (the new one is empty), or a store without a game.
    void TakeAtStart();
    // Given the game clock: a snapshot each time another interval of play has passed.
    void Tick(double playSeconds);

    // Newest first.
    std::vector<Snapshot> List() const;
    Status Check(const std::string& path) const;
    // The newest snapshot that passes the check.
    std::optional<Snapshot> NewestGood() const;

    // A consistent copy of the store as one file at `file`.
    Status Export(const std::string& file);

    // Checks the file and keeps a copy of it for ApplyPendingRestore. A bad file is
    // refused with the reason, and then nothing has changed.
    Status RequestRestore(const std::string& file);
    bool RestorePending() const { return pending_; }
    void CancelRestore();
    // Does nothing without a pending restore. The current game is kept as a snapshot
    // first; when that fails the store is left untouched. The machine's entries of
    // the current game are carried into the restored one.
    Status ApplyPendingRestore();
    // True once per run when the store was found damaged at opening (and set aside).
    bool TakeDamageNotice();
    // The outcome of the last applied restore, once: the new scene tells the player.
    std::optional<Status> TakeRestoreOutcome();

    // UTC, sortable: "20261223-183247".
    static std::string Stamp(std::time_t when);

    static SaveBackups* Current();
    static void SetCurrent(SaveBackups* backups);

private:
    std::string StagedPath() const { return folder_ + "/restore-pending.sqlite"; }
    void Prune() const;

    PreferenceStore& store_;
    std::string folder_;
    std::string startedKey_;
    WallClock now_;
    std::vector<std::string> machineKeys_;
    std::string lastTaken_;
    uint64_t periodicCount_ = 0;
    double lastTakenAt_ = 0;
    bool pending_ = false;
    std::optional<Status> outcome_;
    bool damageNoticed_ = false;
    ValueCheck valueCheck_;
};

} // namespace bakery
