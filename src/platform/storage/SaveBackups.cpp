/*
 * Takes dated copies of the save into one folder, removes the oldest beyond a fixed number, and
 * restores a chosen file in two steps. The time is in the file name, so listing, ordering and
 * pruning need nothing but the folder. A restore is first requested, which copies and checks the
 * file in a staging place, and later applied, which backs up the current game before replacing it.
 * The live store is left alone until that last step, and the outcome is kept for one reader to
 * collect.
 */
#include "platform/storage/SaveBackups.h"

#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveFiles.h"
#include "platform/system/Log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace bakery {
namespace {

namespace fs = std::filesystem;

SaveBackups*& CurrentBackups() {
    static SaveBackups* backups = nullptr;
    return backups;
}

// "save-20261223-183247-01.sqlite": the stamp, then a number for copies within one second.
constexpr const char* kPrefix = "save-";
constexpr const char* kSuffix = ".sqlite";

std::optional<std::time_t> TakenAt(const std::string& name) {
    int y, mo, d, h, mi, s, n, end = 0;
    // %n gives the characters read and is not among the 7 counted fields. It must equal the whole
    // length, 30 for the name above, so a name with "-wal" after it is refused.
    if (std::sscanf(name.c_str(), "save-%4d%2d%2d-%2d%2d%2d-%2d.sqlite%n", &y, &mo, &d, &h, &mi, &s, &n, &end) != 7 ||
        size_t(end) != name.size())
        return std::nullopt;
    std::tm tm{};
    // A tm counts years from 1900 and months from 0: 2026 becomes 126 and December 11.
    tm.tm_year = y - 1900;
    tm.tm_mon = mo - 1;
    tm.tm_mday = d;
    tm.tm_hour = h;
    tm.tm_min = mi;
    tm.tm_sec = s;
    // Reads the fields as UTC, as Stamp wrote them.
    return timegm(&tm);
}

} // namespace

SaveBackups::SaveBackups(PreferenceStore& store, std::string folder, std::string startedKey, WallClock now)
    : store_(store), folder_(std::move(folder)), startedKey_(std::move(startedKey)), now_(std::move(now)) {
    if (!now_) now_ = [] { return std::time(nullptr); };
}

// UTC keeps the stamps from jumping back when daylight saving ends, and the zero-padded fields
// make text order the order in time.
std::string SaveBackups::Stamp(std::time_t when) {
    std::tm tm{};
    gmtime_r(&when, &tm);
    char text[32];
    std::snprintf(text, sizeof text, "%04d%02d%02d-%02d%02d%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}

Status SaveBackups::Take() {
    if (!Paths::Ensure(folder_)) return Status::Fail("The backup folder " + folder_ + " cannot be made.");
    const std::string stem = folder_ + "/" + kPrefix + Stamp(now_()) + "-";
    std::string target;
    std::error_code ec;
    // Stops at the first free number from 01 to 99. If all are used, target is left at 99 and the
    // test after the loop refuses it.
    for (int n = 1; n < 100 && (target.empty() || fs::exists(target, ec)); ++n) {
        target = stem + (n < 10 ? "0" : "") + std::to_string(n) + kSuffix;
    }
    if (fs::exists(target, ec)) return Status::Fail("Too many backups within one second.");
    Status taken = store_.SnapshotTo(target);
    if (!taken) return taken;
    Log::Info("Save backed up to " + target);
    // ApplyPendingRestore reads this copy to carry the machine's own entries over.
    lastTaken_ = target;
    Prune();
    return {};
}

void SaveBackups::TakeAtStart() {
    // After damage the store is a new one, and without the started key there is no game yet; a
    // copy of either would only push a useful backup out of the kept ones.
    if (store_.OpenFailed() || !store_.SetAsidePath().empty() || store_.GetInt(startedKey_, 0) != 1) return;
    if (Status taken = Take(); !taken) Log::Warning("No backup of the save at start: " + taken.Error());
}

void SaveBackups::Tick(double playSeconds) {
    if (playSeconds - lastTakenAt_ < kIntervalSeconds) return;
    // Counted from this attempt either way, so a failing disk is not retried every frame.
    lastTakenAt_ = playSeconds;
    if (store_.OpenFailed()) return;
    if (Status taken = Take(); !taken) Log::Warning("No backup of the save: " + taken.Error());
    else ++periodicCount_;
}

std::vector<Snapshot> SaveBackups::List() const {
    std::vector<Snapshot> found;
    std::error_code ec;
    // A folder that is missing or cannot be read sets ec, which ends the loop and gives an empty
    // list.
    for (fs::directory_iterator it(folder_, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const std::string name = it->path().filename().string();
        // Files with other names are left out, so Prune never removes them.
        if (auto at = TakenAt(name)) found.push_back({it->path().string(), *at});
    }
    // The names sort as the moments they were taken.
    std::sort(found.begin(), found.end(), [](const Snapshot& a, const Snapshot& b) { return a.path > b.path; });
    return found;
}

Status SaveBackups::Check(const std::string& path) const {
    Status sound = SaveFiles::Check(path, startedKey_);
    // The value check runs only on a file that passed the first one, and only when one is set.
    if (!sound || !valueCheck_) return sound;
    return valueCheck_(path);
}

std::optional<Snapshot> SaveBackups::NewestGood() const {
    // The list runs from newest to oldest, so the first file that passes is the answer.
    for (const Snapshot& s : List())
        if (Check(s.path)) return s;
    return std::nullopt;
}

void SaveBackups::Prune() const {
    const std::vector<Snapshot> all = List();
    // With kKept files or fewer the loop does not run.
    for (size_t i = kKept; i < all.size(); ++i) SaveFiles::Remove(all[i].path);
}

Status SaveBackups::Export(const std::string& file) {
    const std::string folder = fs::path(file).parent_path().string();
    if (!folder.empty() && !Paths::Ensure(folder)) return Status::Fail("The folder " + folder + " cannot be made.");
    return store_.SnapshotTo(file);
}

Status SaveBackups::RequestRestore(const std::string& file) {
    if (!Paths::Ensure(folder_)) return Status::Fail("The backup folder cannot be made.");
    // There is one staging place, so a new request drops the earlier one, even if the new file is
    // then refused.
    CancelRestore();
    // The check and the restore read the same private copy, so the file cannot change
    // between them and SQLite never writes beside the player's own file.
    Status copied = SaveFiles::CopyBytes(file, StagedPath());
    if (!copied) return copied;
    Status sound = Check(StagedPath());
    if (!sound) {
        SaveFiles::Remove(StagedPath());
        return sound;
    }
    pending_ = true;
    return {};
}

void SaveBackups::CancelRestore() {
    pending_ = false;
    SaveFiles::Remove(StagedPath());
}

Status SaveBackups::ApplyPendingRestore() {
    if (!pending_) return {};
    // Cleared before the work, so a restore that fails is not tried again on the next call.
    pending_ = false;
    Status replaced = Take();
    if (!replaced) replaced = Status::Fail("The current game could not be backed up first, so nothing was changed.");
    // The backup just taken holds this machine's entries as they are now.
    if (replaced && !machineKeys_.empty()) replaced = SaveFiles::CarryEntries(lastTaken_, StagedPath(), machineKeys_);
    // Each step runs only if the one before it succeeded, so the store is replaced only once its
    // backup exists and the staged copy is complete.
    if (replaced) replaced = store_.ReplaceFrom(StagedPath());
    SaveFiles::Remove(StagedPath());
    if (replaced) Log::Info("Save restored; the game before it is the newest backup");
    else Log::Error("Save not restored: " + replaced.Error());
    outcome_ = replaced;
    return replaced;
}

bool SaveBackups::TakeDamageNotice() {
    if (damageNoticed_ || store_.SetAsidePath().empty()) return false;
    damageNoticed_ = true;
    return true;
}

std::optional<Status> SaveBackups::TakeRestoreOutcome() {
    std::optional<Status> outcome = std::move(outcome_);
    // An optional that was moved from still holds a value; without the reset the same outcome
    // would be reported again.
    outcome_.reset();
    return outcome;
}

SaveBackups* SaveBackups::Current() { return CurrentBackups(); }

void SaveBackups::SetCurrent(SaveBackups* backups) { CurrentBackups() = backups; }

} // namespace bakery
