/*
 * Keeps the signed-in player's account supplied with copies of the save and notices when another
 * machine has sent one. Start lists the account's copies and Plan chooses between asking the
 * player, uploading and doing nothing; Update then sends a copy after each new periodic backup and
 * runs the retries. The sync keys in the preferences record which copy this machine last matched
 * and whether one is owed, so the decision survives a restart. Listing, upload and download share
 * request_, and the flags started_, asking_ and restoring_ hold uploads back while the outcome of
 * a look, a question or a restore is open.
 */
#include "core/SaveSync.h"

#include "core/GameController.h"
#include "core/GamePrefs.h"
#include "core/Money.h"
#include "core/PopupRequest.h"
#include "core/SaveBackupsScreen.h"
#include "core/SaveRestart.h"
#include "online/account/SaveSyncKeys.h"
#include "platform/net/HttpClient.h"
#include "platform/scene/SharedInstance.h"
#include "platform/storage/Paths.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/SaveBackups.h"
#include "platform/storage/SaveFiles.h"
#include "platform/system/Log.h"
#include "platform/ui/Label.h"

namespace bakery {
namespace {

SharedInstance<SaveSync>& Shared() {
    static SharedInstance<SaveSync> shared;
    return shared;
}

std::string SyncFolder() { return Paths::DataDir() + "/account"; }
std::string UploadPath() { return SyncFolder() + "/upload.sqlite"; }

// Records a match with the account as one set: copy, play time, user and nothing owed. ReadLocal
// ignores the copy and its play time if the user differs, so they belong together.
void WriteSynced(int64_t snapshot, int64_t playSeconds) {
    PreferenceStore& prefs = GamePrefs();
    prefs.SetInt(SaveSyncKeys::syncedSnapshot, int(snapshot));
    prefs.SetInt(SaveSyncKeys::syncedPlaySeconds, int(playSeconds));
    prefs.SetInt(SaveSyncKeys::syncedUser, AccountSaveClient::UserId());
    prefs.SetInt(SaveSyncKeys::owed, 0);
}

} // namespace

std::string AccountDownloadPath() { return SyncFolder() + "/download.sqlite"; }

SaveSync* SaveSync::SharedInstance() { return Shared().Get(); }

void SaveSync::AdoptAccountCopy(const AccountSnapshot& copy, int64_t newestId) {
    WriteSynced(newestId, copy.playedSeconds);
    // An older copy was restored, so the account's newest is not the game being played: the
    // restored one is owed. This must follow WriteSynced, which clears the mark.
    if (copy.id != newestId) GamePrefs().SetInt(SaveSyncKeys::owed, 1);
}

// With copy 7 matched at 3600 seconds: if the account's newest is 8, ask; if it is 7 and 3700
// seconds are played, upload; if it is 7, still 3600 seconds and nothing is owed, do nothing. An
// account without copies gets an upload.
SaveSync::Step SaveSync::Plan(const LocalSyncState& local, const std::optional<AccountSnapshot>& newest) {
    // Another machine sent a copy since this one last matched the account: whichever
    // played more, both games are real, so the player chooses.
    if (newest && newest->id != local.syncedSnapshot) return Step::Ask;
    const bool unseen = !newest || local.playSeconds > local.syncedPlaySeconds || local.owed;
    return unseen ? Step::Upload : Step::Nothing;
}

std::string SaveSync::Describe(std::time_t when, int64_t level, int64_t cashCents, int64_t playSeconds) {
    // Whole minutes only: 7500 seconds are 125 minutes, shown as "2 h 5 min", and 59 seconds show
    // as "0 min".
    const int64_t minutes = playSeconds / 60;
    const std::string played = minutes >= 60
                                   ? std::to_string(minutes / 60) + " h " + std::to_string(minutes % 60) + " min"
                                   : std::to_string(minutes) + " min";
    return SaveBackupsScreen::SavedWhenText(when) + "\nLevel " + std::to_string(level) + ", " +
           Money::CentsString(cashCents, true) + ", " + played + " played";
}

LocalSyncState SaveSync::ReadLocal() const {
    const PreferenceStore& prefs = GamePrefs();
    LocalSyncState local;
    local.playSeconds = prefs.GetInt(SaveSyncKeys::playSeconds, 0);
    // The state is about one account; signed in as another, nothing has been matched.
    if (prefs.GetInt(SaveSyncKeys::syncedUser, 0) == AccountSaveClient::UserId()) {
        local.syncedSnapshot = prefs.GetInt(SaveSyncKeys::syncedSnapshot, 0);
        local.syncedPlaySeconds = prefs.GetInt(SaveSyncKeys::syncedPlaySeconds, 0);
    }
    local.owed = prefs.GetInt(SaveSyncKeys::owed, 0) == 1;
    return local;
}

void SaveSync::Start() {
    Shared().Set(this);
    // Notes the count so far, so that Update reacts only to periodic backups made after this look.
    if (SaveBackups* backups = SaveBackups::Current()) backupsSeen_ = backups->PeriodicCount();
    if (!AccountSaveClient::SignedIn()) return;
    // Also run again by Update after a failed look or a conflict, so it must stay fit for repeated
    // calls.
    request_ = AccountSaveClient::List([this](const AccountSaveOutcome& outcome) {
        if (outcome.kind != AccountSaveOutcome::Done) {
            Log::Warning("The account's copies could not be listed: " + outcome.reason);
            SetStatus("Your account cannot be reached now; trying again soon.");
            retryIn_ = kRetrySeconds;
            return;
        }
        started_ = true;
        std::optional<AccountSnapshot> newest;
        // The first entry of the list is taken as the newest.
        if (!outcome.saves.empty()) newest = outcome.saves.front();
        switch (Plan(ReadLocal(), newest)) {
        case Step::Ask: Ask(*newest); break;
        case Step::Upload: SendCopy(); break;
        case Step::Nothing: break;
        }
    });
}

void SaveSync::OnDestroy() {
    request_.Cancel();
    // Unregisters only itself: another instance may have registered in the meantime and must stay.
    if (Shared().Get() == this) Shared().Set(nullptr);
}

void SaveSync::Update(float dt) {
    unwrittenPlay_ += dt;
    if (unwrittenPlay_ >= kPlayWriteSeconds) FlushPlayTime();
    // The timers share one pattern: above zero is running, zero or less is idle, and the frame
    // that crosses zero acts once.
    if (statusClearsIn_ > 0 && (statusClearsIn_ -= dt) <= 0) SetStatus("");
    // One request at a time, and none while the player is choosing or a restore is under way.
    if (restoring_ || asking_ || Busy() || !AccountSaveClient::SignedIn()) return;
    SaveBackups* backups = SaveBackups::Current();
    if (!started_) {
        // The start's look at the account failed: nothing goes up before it succeeds,
        // or a copy could hide one that another machine sent.
        if (retryIn_ > 0 && (retryIn_ -= dt) <= 0) Start();
        return;
    }
    // Compared for change, not order, so several backups made while a request was running lead to
    // one copy.
    if (backups && backups->PeriodicCount() != backupsSeen_) {
        backupsSeen_ = backups->PeriodicCount();
        SendCopy();
    } else if (retryIn_ > 0 && (retryIn_ -= dt) <= 0) {
        SendCopy();
    }
}

void SaveSync::RideAlong() {
    SaveSync* sync = SharedInstance();
    // Joins a write that is already due; play time alone does not create one here.
    if (sync && GamePrefs().HasPendingChanges()) sync->FlushPlayTime();
}

void SaveSync::FlushPlayTime() {
    // Only whole seconds are stored and the fraction is carried on: 12.75 writes 12 and keeps
    // 0.75.
    const int whole = int(unwrittenPlay_);
    if (whole <= 0) return;
    unwrittenPlay_ -= float(whole);
    PreferenceStore& prefs = GamePrefs();
    prefs.SetInt(SaveSyncKeys::playSeconds, prefs.GetInt(SaveSyncKeys::playSeconds, 0) + whole);
    prefs.SetInt(SaveSyncKeys::playedAt, int(std::time(nullptr)));
}

void SaveSync::Ask(const AccountSnapshot& newest) {
    // Set before the popup is requested, since its buttons clear it; if the popup is not shown, it
    // is taken back below.
    asking_ = true;
    const GameController* game = GameController::SharedInstance();
    const int64_t cents = game ? game->playerMoney.TotalCents() : 0;
    const int64_t level = game ? game->playerLevel.level : 1;
    // A save that never recorded when it was played is described with the present time.
    const std::time_t playedAt = GamePrefs().GetInt(SaveSyncKeys::playedAt, int(std::time(nullptr)));
    const std::string text = "This machine: " + Describe(playedAt, level, cents, ReadLocal().playSeconds) +
                             "\nYour account: " +
                             Describe(newest.uploadedAt, newest.level, newest.cashCents, newest.playedSeconds) +
                             "\nWhich one do you play? The other is kept.";
    const bool shown = RequestPopup({.buttonThemeL = PopupButtonTheme::Normal,
                                     .buttonThemeR = PopupButtonTheme::Green,
                                     .textButtonL = "THIS MACHINE",
                                     .textButtonR = "ACCOUNT",
                                     .actionButtonL = [this, id = newest.id] { KeepThisMachine(id); },
                                     .actionButtonR = [this, newest] { TakeAccountCopy(newest); },
                                     .textTitle = "Two bakeries",
                                     .mainText = text});
    if (!shown) asking_ = false;
}

void SaveSync::KeepThisMachine(int64_t shown) {
    asking_ = false;
    // The copy goes up on top of the one the player saw, which stays among the
    // account's; if yet another came meanwhile, the server refuses and the player is
    // asked again.
    PreferenceStore& prefs = GamePrefs();
    prefs.SetInt(SaveSyncKeys::syncedSnapshot, int(shown));
    prefs.SetInt(SaveSyncKeys::syncedUser, AccountSaveClient::UserId());
    // SendCopy takes its base from ReadLocal, so the copy and the user must both be written before
    // this call.
    SendCopy();
}

void SaveSync::TakeAccountCopy(const AccountSnapshot& chosen) {
    asking_ = false;
    // Stays set when the restart is accepted, so Update and the exit send nothing of the game
    // about to be replaced.
    restoring_ = true;
    Paths::Ensure(SyncFolder());
    SetStatus("Fetching your account's bakery...");
    request_ = AccountSaveClient::Download(
        chosen.id, AccountDownloadPath(), [this, chosen](const AccountSaveOutcome& got) {
            SaveBackups* backups = SaveBackups::Current();
            // `staged` carries the first failure through: each later step runs only while it is
            // still good.
            Status staged = got.kind == AccountSaveOutcome::Done ? Status() : Status::Fail(got.reason);
            if (staged && !backups) staged = Status::Fail("No save is open.");
            if (staged) staged = backups->RequestRestore(AccountDownloadPath());
            SaveFiles::Remove(AccountDownloadPath());
            // Runs between the scenes, so it captures the copy and not this object. Copy and
            // newest are the same id here, so nothing is marked as owed.
            if (staged && RestartForPendingRestore([chosen](const Status& applied) {
                    if (applied) AdoptAccountCopy(chosen, chosen.id);
                }))
                return;
            restoring_ = false;
            Log::Warning("Account copy not restored: " +
                         (staged ? std::string("the game cannot restart now") : staged.Error()));
            SetStatus("Your account's bakery could not be fetched; asking again soon.");
            // Goes back to the start's look after the delay, which lists the copies anew and can
            // bring the question up again.
            started_ = false;
            retryIn_ = kRetrySeconds;
        });
}

void SaveSync::SendCopy() {
    SaveBackups* backups = SaveBackups::Current();
    if (!backups || !AccountSaveClient::SignedIn()) return;
    // Flushed before the total is read and the save exported, so that both include the time played
    // up to now.
    FlushPlayTime();
    PreferenceStore& prefs = GamePrefs();
    const int64_t playSeconds = prefs.GetInt(SaveSyncKeys::playSeconds, 0);
    // The copy this game builds on; the upload sends it along, and a conflict comes back as its
    // own outcome in Sent.
    const int64_t base = ReadLocal().syncedSnapshot;
    // Owed until the server says it has it: a kill in between leaves the next start to send it.
    prefs.SetInt(SaveSyncKeys::owed, 1);
    Paths::Ensure(SyncFolder());
    Status copied = backups->Export(UploadPath());
    // The machine's own entries are dropped from the exported file, not from the running save.
    if (copied) copied = SaveFiles::DropEntries(UploadPath(), backups->MachineKeys());
    if (!copied) {
        Log::Warning("No account copy: " + copied.Error());
        SetStatus("Account copy not made; trying again soon.");
        // The owed mark stays set, so even if the game ends before the retry, the next look plans
        // an upload.
        retryIn_ = kRetrySeconds;
        return;
    }
    // The total at export travels with the request, so seconds played during the upload still
    // count as unsent afterwards.
    request_ = AccountSaveClient::Upload(
        UploadPath(), base, [this, playSeconds](const AccountSaveOutcome& outcome) { Sent(outcome, playSeconds); });
}

void SaveSync::Sent(const AccountSaveOutcome& outcome, int64_t sentPlaySeconds) {
    SaveFiles::Remove(UploadPath());
    retryIn_ = 0;
    switch (outcome.kind) {
    case AccountSaveOutcome::Done:
        WriteSynced(outcome.snapshotId, sentPlaySeconds);
        Log::Info("Save copied to the account as copy " + std::to_string(outcome.snapshotId));
        SetStatus("Saved to your account.");
        // Must follow SetStatus, which resets this timer.
        statusClearsIn_ = 4;
        return;
    case AccountSaveOutcome::Conflict:
        // Another machine sent one meanwhile: back to the start's look, and the question.
        Log::Warning("Account copy not sent: the account holds a newer one");
        started_ = false;
        // Not zero, because zero means no retry: the small value makes an idle Update call Start
        // almost at once.
        retryIn_ = 0.01f;
        return;
    case AccountSaveOutcome::Refused:
        Log::Warning("Account copy refused: " + outcome.reason);
        SetStatus("Your account refused the copy: " + outcome.reason);
        // A refusal waits ten times as long as a failed connection before the next try.
        retryIn_ = kRetrySeconds * 10;
        return;
    default:
        Log::Warning("Account copy not sent: " + outcome.reason);
        SetStatus("Account copy not sent; trying again soon.");
        retryIn_ = kRetrySeconds;
        return;
    }
}

void SaveSync::SetStatus(const std::string& text) {
    // A new text cancels the previous one's countdown, which would otherwise blank it too early.
    statusClearsIn_ = 0;
    if (Label* l = statusText.Get()) l->SetText(text);
}

void SaveSync::AtCleanExit(HttpClient& http) {
    SaveSync* sync = SharedInstance();
    if (sync) sync->FlushPlayTime();
    if (!sync || !AccountSaveClient::SignedIn()) return;
    // Lets a running request finish first: a listing may set started_ or raise the question, and
    // an upload may leave nothing to send. The check below relies on the state after that.
    if (sync->Busy()) http.RunUntilDone(sync->request_, kExitWaitSeconds);
    if (!sync->started_ || sync->asking_ || sync->restoring_ || sync->Busy()) return;
    sync->FlushPlayTime();
    // There is no time for a new listing, so the last matched copy stands in for the newest. The
    // ids are then equal, Plan cannot answer Ask, and what remains is whether there is something
    // unsent.
    if (Plan(sync->ReadLocal(), AccountSnapshot{sync->ReadLocal().syncedSnapshot}) != Step::Upload) return;
    sync->SendCopy();
    // The wait is bounded, so an unanswered upload cannot hold up the exit; its owed mark is still
    // set for the next start.
    if (sync->Busy() && !http.RunUntilDone(sync->request_, kExitWaitSeconds))
        Log::Warning("Account copy not sent before exit; it goes up at the next start");
}

} // namespace bakery
