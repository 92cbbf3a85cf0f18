/*
 * Shows one list, either this machine's backups or the account's copies, and turns a listed entry,
 * an imported file or the newest good backup into a restore. A restore has two stages:
 * RequestRestore leaves a file pending with SaveBackups, then RestartScene has it applied between
 * the scenes. ButtonConfirm stands between the two, except for the damaged-save offer, which goes
 * straight on. Refresh rebuilds the rows from listed_ or account_ and sizes sound_ to match, and
 * the select and restore buttons check their index against sound_. Once restarting_ is set,
 * selecting, switching, staging and cancelling do nothing.
 */
#include "core/SaveBackupsScreen.h"

#include "core/BackupRow.h"
#include "core/PopupRequest.h"
#include "core/Money.h"
#include "core/SaveRestart.h"
#include "core/SaveSync.h"
#include "core/SessionKeys.h"
#include "platform/storage/SaveBackups.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/storage/Paths.h"
#include "platform/storage/SaveFiles.h"
#include "platform/system/Browser.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace bakery {
namespace {

namespace fs = std::filesystem;

// AskToConfirm appends this to a question that already ends in a question mark, hence the leading
// space.
constexpr const char* kBackedUpFirst = " Your current game is backed up first.";

// The newest regular file of the folder, or empty.
std::string NewestFileIn(const std::string& folder) {
    // The folder and its entries are read through error codes, so a missing folder gives an empty
    // string rather than an exception.
    std::string newest;
    fs::file_time_type newestTime{};
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        const auto written = it->last_write_time(ec);
        // This skips one entry without ending the loop: a successful increment resets ec before
        // the condition looks at it.
        if (ec) continue;
        // The first readable file wins whatever its time; after that a file must be strictly
        // newer, so of two with equal times the one met first stays.
        if (newest.empty() || written > newestTime) {
            newest = it->path().string();
            newestTime = written;
        }
    }
    return newest;
}

} // namespace

std::string SaveBackupsScreen::SavedWhenText(std::time_t when) {
    std::tm tm{};
    localtime_r(&when, &tm);
    char text[40];
    std::strftime(text, sizeof text, "%d %b %Y %H:%M", &tm);
    // The day is padded to two digits, so "05 Mar 2026 09:07" is returned from its second
    // character as "5 Mar 2026 09:07", while "23 Dec 2026 18:32" is returned whole.
    return text[0] == '0' ? text + 1 : text;
}

// Joins the level and the cash with ", ", the separator at which Refresh splits the text into its
// two columns; change both together.
std::string SaveBackupsScreen::SummaryText(const std::string& saveFile) {
    Result<SaveFiles::IntegerEntries> found = SaveFiles::ReadIntegers(
        saveFile, {SessionKeys::PlayerLevel.key, SessionKeys::MoneyDollars.key, SessionKeys::MoneyCents.key});
    if (!found) return "";
    // The game's own defaults for a value never written.
    auto value = [&](const SavedInt& saved) {
        auto it = found->find(saved.key);
        return it == found->end() ? int64_t{saved.fallback} : it->second;
    };
    // Dollars and cents are stored as two entries: 4310 and 25 become 431025 cents.
    const int64_t cents = value(SessionKeys::MoneyDollars) * 100 + value(SessionKeys::MoneyCents);
    return "Level " + std::to_string(value(SessionKeys::PlayerLevel)) + ", " + Money::CentsString(cents, true);
}

std::string SaveBackupsScreen::ImportFolder() { return Paths::DataDir() + "/import"; }

std::string SaveBackupsScreen::ExportFolder() { return Paths::DataDir() + "/exports"; }

void SaveBackupsScreen::Start() {
    SaveBackups* backups = SaveBackups::Current();
    if (!backups) return;
    // A restore's outcome goes before the damage notice, which is not taken in the same call.
    if (std::optional<Status> outcome = backups->TakeRestoreOutcome()) {
        // ButtonOpen clears the status line and hides both panels, so the status here, and the
        // damaged panel further down, must be set after it.
        ButtonOpen();
        SetStatus(outcome->Ok() ? "Your game was restored. The game before it is the newest backup."
                                : "The restore failed: " + outcome->Error() + " Your game is as it was.",
                  !outcome->Ok());
        return;
    }
    if (!backups->TakeDamageNotice()) return;
    // The offer names a backup, so with no good one the screen is not opened.
    std::optional<Snapshot> newest = backups->NewestGood();
    if (!newest) return;
    ButtonOpen();
    if (GameObject* panel = damagedPanel.Get()) panel->SetActive(true);
    if (Label* text = damagedText.Get())
        text->SetText("Your save could not be read, so it was set aside. Restore the newest good backup?");
    if (Label* detail = damagedDetail.Get())
        detail->SetText(SavedWhenText(newest->takenAt) + " \u00b7 " + SummaryText(newest->path));
}

// Puts the screen back to the local list with nothing selected and no request running. Refresh
// comes last because it reads selected_ and accountMode_.
void SaveBackupsScreen::ButtonOpen() {
    restarting_ = false;
    selected_ = -1;
    accountMode_ = false;
    request_.Cancel();
    if (GameObject* s = screen.Get()) s->SetActive(true);
    for (const Ref<GameObject>& panel : {confirmPanel, damagedPanel})
        if (GameObject* p = panel.Get()) p->SetActive(false);
    SetStatus("");
    Refresh();
}

void SaveBackupsScreen::ButtonClose() {
    request_.Cancel();
    // Closing drops a staged restore, but not once the restart has begun: the scene change still
    // needs it pending.
    if (SaveBackups* backups = SaveBackups::Current(); backups && !restarting_) backups->CancelRestore();
    // With an animator the screen is left active here so that the exit can play; without one it is
    // hidden at once.
    if (Animator* a = popupAnimator.Get()) a->SetTrigger("Exit");
    else if (GameObject* s = screen.Get()) s->SetActive(false);
}

void SaveBackupsScreen::Refresh() {
    SaveBackups* backups = SaveBackups::Current();
    listed_ = backups && !accountMode_ ? backups->List() : std::vector<Snapshot>{};
    // Entries beyond the number of row widgets are neither shown nor selectable: 12 backups with
    // 10 rows give a count of 10, and sound_ gets 10 elements.
    const size_t count = std::min(accountMode_ ? account_.size() : listed_.size(), rows.size());
    // Account copies count as sound, since there is no local file to check yet. Local backups
    // start as unsound and are set by Check below, so one whose row widget is gone keeps the
    // restore button off.
    sound_.assign(count, accountMode_);
    for (size_t i = 0; i < rows.size(); ++i) {
        BackupRow* row = rows[i].Get();
        if (!row) continue;
        row->GetGameObject()->SetActive(i < count);
        if (i >= count) continue;
        if (accountMode_) {
            const AccountSnapshot& copy = account_[i];
            row->Show(SavedWhenText(copy.uploadedAt), "Level " + std::to_string(copy.level),
                      Money::CentsString(copy.cashCents, true), int(i) == selected_);
            continue;
        }
        sound_[i] = bool(backups->Check(listed_[i].path));
        const std::string summary = sound_[i] ? SummaryText(listed_[i].path) : "";
        // For "Level 12, $4,310.25" the first ", " is at index 8, which gives "Level 12" and, from
        // index 10, "$4,310.25". The comma inside the amount has no space after it. An empty
        // summary has no separator, and the cash column shows "-".
        const size_t comma = summary.find(", ");
        row->Show(SavedWhenText(listed_[i].takenAt), sound_[i] ? summary.substr(0, comma) : "Damaged",
                  sound_[i] && comma != std::string::npos ? summary.substr(comma + 2) : "-", int(i) == selected_);
    }
    if (GameObject* empty = emptyNotice.Get()) empty->SetActive(count == 0);
    // In account mode the text belongs to ShowAccount, whose message changes as its request goes
    // on.
    if (!accountMode_) SetEmptyText("No backups yet. One is made at every start and after every 30 minutes of play.");
    if (Label* l = sourceLabel.Get()) l->SetText(accountMode_ ? "BACKUPS" : "ACCOUNT");
    if (Label* l = titleText.Get()) l->SetText(accountMode_ ? "Account Copies" : "Save Backups");
    if (Button* b = restoreButton.Get())
        b->SetInteractable(selected_ >= 0 && size_t(selected_) < count && sound_[size_t(selected_)]);
}

void SaveBackupsScreen::SetEmptyText(const std::string& text) {
    if (GameObject* empty = emptyNotice.Get())
        if (Label* l = empty->GetComponent<Label>()) l->SetText(text);
}

void SaveBackupsScreen::ButtonSource() {
    if (restarting_) return;
    // The confirm panel is about to be hidden, so the restore it asked about must not stay pending
    // behind it.
    if (SaveBackups* backups = SaveBackups::Current()) backups->CancelRestore();
    if (GameObject* p = confirmPanel.Get()) p->SetActive(false);
    request_.Cancel();
    accountMode_ = !accountMode_;
    selected_ = -1;
    account_.clear();
    SetStatus("");
    // With account_ just cleared, this turns the empty notice on in account mode; ShowAccount then
    // fills in its text.
    Refresh();
    if (accountMode_) ShowAccount();
}

void SaveBackupsScreen::ShowAccount() {
    if (!AccountSaveClient::SignedIn()) {
        SetEmptyText("Sign in to keep your bakery with your account.");
        return;
    }
    SetEmptyText("Asking your account...");
    // The callback uses this screen, so the handle is kept in request_, where closing, switching
    // the source and OnDestroy can cancel it.
    request_ = AccountSaveClient::List([this](const AccountSaveOutcome& outcome) {
        if (outcome.kind != AccountSaveOutcome::Done) {
            SetEmptyText("Your account's copies cannot be listed now: " + outcome.reason);
            return;
        }
        account_ = outcome.saves;
        // Set even when copies came back: Refresh shows the notice only if the list is empty.
        SetEmptyText("Your account holds no copies yet. One goes up after every 30 minutes of play and at exit.");
        Refresh();
    });
}

// Downloads the copy to a file, stages that file as a local backup would be, and asks only once
// staging has succeeded.
void SaveBackupsScreen::RestoreAccountCopy(const AccountSnapshot& chosen) {
    SaveBackups* backups = SaveBackups::Current();
    if (!backups) return;
    SetStatus("Fetching the copy...", false);
    request_ = AccountSaveClient::Download(
        chosen.id, AccountDownloadPath(), [this, chosen, backups](const AccountSaveOutcome& got) {
            // A failed download becomes a failed Status, so it and a refused file share the one
            // message below.
            Status staged = got.kind == AccountSaveOutcome::Done ? backups->RequestRestore(AccountDownloadPath())
                                                                 : Status::Fail(got.reason);
            // The download is removed whether or not it was staged.
            SaveFiles::Remove(AccountDownloadPath());
            if (!staged) {
                SetStatus("This copy cannot be restored: " + staged.Error());
                return;
            }
            SetStatus("");
            // Set only after staging succeeded, so that RestartScene never records a copy that was
            // not staged as the one in step with the account.
            stagedCopy_ = chosen;
            AskToConfirm("Restore your account's copy of " + SavedWhenText(chosen.uploadedAt) + " (Level " +
                         std::to_string(chosen.level) + ", " + Money::CentsString(chosen.cashCents, true) + ")?");
        });
}

void SaveBackupsScreen::SetStatus(const std::string& text, bool problem) {
    Label* l = statusText.Get();
    if (!l) return;
    l->SetText(text);
    l->SetColor(problem ? problemColor : doneColor);
    // An empty text hides the icon as well, which is why SetStatus("") can leave `problem` at its
    // default.
    if (Image* icon = statusIcon.Get()) {
        icon->sprite = problem ? problemSprite : doneSprite;
        icon->GetGameObject()->SetActive(!text.empty());
    }
}

void SaveBackupsScreen::ButtonSelect(int index) {
    if (restarting_ || index < 0 || size_t(index) >= sound_.size()) return;
    selected_ = index;
    Refresh();
    SetStatus(sound_[size_t(index)] ? "" : "This backup is damaged and cannot be restored.");
}

void SaveBackupsScreen::AskToConfirm(const std::string& question) {
    if (Label* l = confirmText.Get()) l->SetText(question + kBackedUpFirst);
    if (GameObject* p = confirmPanel.Get()) p->SetActive(true);
}

void SaveBackupsScreen::ButtonRestore() {
    SaveBackups* backups = SaveBackups::Current();
    if (restarting_ || !backups || selected_ < 0 || size_t(selected_) >= sound_.size()) return;
    // Forgets an account copy staged earlier; otherwise restoring a local backup would be recorded
    // as adopting that copy.
    stagedCopy_.reset();
    if (accountMode_) return RestoreAccountCopy(account_[size_t(selected_)]);
    const Snapshot chosen = listed_[size_t(selected_)];
    if (Status staged = backups->RequestRestore(chosen.path); !staged) {
        SetStatus("This backup cannot be restored: " + staged.Error());
        // Checks the files again, so a backup that was damaged since the last listing now shows as
        // such.
        Refresh();
        return;
    }
    AskToConfirm("Restore the game saved " + SavedWhenText(chosen.takenAt) + " (" + SummaryText(chosen.path) + ")?");
}

void SaveBackupsScreen::ButtonImport() {
    SaveBackups* backups = SaveBackups::Current();
    if (restarting_ || !backups) return;
    stagedCopy_.reset();
    const std::string folder = ImportFolder();
    Paths::Ensure(folder);
    // The file is picked by its time alone, whatever its name or extension; RequestRestore decides
    // whether it can be used.
    const std::string file = NewestFileIn(folder);
    if (file.empty()) {
        SetStatus("Put a save file in the folder \"import\" of the save folder, then press Import.");
        return;
    }
    const std::string name = fs::path(file).filename().string();
    if (Status staged = backups->RequestRestore(file); !staged) {
        // The log gets the full path, the player just the file's name.
        Log::Warning("Import of " + file + " refused: " + staged.Error());
        SetStatus("Import of " + name + " refused: " + staged.Error() + " Nothing was changed.");
        return;
    }
    AskToConfirm("Import " + name + " (" + SummaryText(file) + ")?");
}

void SaveBackupsScreen::ButtonExport() {
    SaveBackups* backups = SaveBackups::Current();
    if (restarting_ || !backups) return;
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char stamp[32];
    // The fields run from year to second at fixed width, so the names sort by local time: 18:32:05
    // on 23 Dec 2026 gives bakery-save-20261223-183205.sqlite.
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
    const std::string name = std::string("bakery-save-") + stamp + ".sqlite";
    const Status exported = backups->Export(ExportFolder() + "/" + name);
    SetStatus(exported ? "Exported to exports/" + name + " in the save folder." : "Export failed: " + exported.Error(),
              !exported);
}

void SaveBackupsScreen::ButtonConfirm() {
    SaveBackups* backups = SaveBackups::Current();
    // Without a pending restore there is nothing to apply, and the scene is not restarted.
    if (restarting_ || !backups || !backups->RestorePending()) return;
    RestartScene();
}

void SaveBackupsScreen::RestartScene() {
    // The callback runs between the scenes, when this screen may be gone, so it holds copies and
    // not `this`. It also carries the id at the head of the list: if copy 40 is restored while the
    // list starts with 42, AdoptAccountCopy receives both.
    std::function<void(const Status&)> applied;
    // The account's copy becomes the one this machine is in step with.
    if (stagedCopy_)
        applied = [copy = *stagedCopy_,
                   newest = account_.empty() ? stagedCopy_->id : account_.front().id](const Status& outcome) {
            if (outcome) SaveSync::AdoptAccountCopy(copy, newest);
        };
    // On failure the pending restore has already been cancelled by the callee, so a message is
    // enough.
    if (!RestartForPendingRestore(std::move(applied))) {
        SetStatus("The game cannot restart now; nothing was changed.");
        return;
    }
    // Set only after the restart was accepted; set earlier, a failed restart would leave the
    // buttons dead.
    restarting_ = true;
}

void SaveBackupsScreen::ButtonCancel() {
    if (restarting_) return;
    stagedCopy_.reset();
    // The screen and the selection stay as they are; just the staged restore and its question go.
    if (SaveBackups* backups = SaveBackups::Current()) backups->CancelRestore();
    if (GameObject* p = confirmPanel.Get()) p->SetActive(false);
}

void SaveBackupsScreen::ButtonRestoreNewest() {
    SaveBackups* backups = SaveBackups::Current();
    if (restarting_ || !backups) return;
    stagedCopy_.reset();
    // Asks for the newest good backup again instead of keeping the one Start showed, so the answer
    // fits the backups as they are now.
    std::optional<Snapshot> newest = backups->NewestGood();
    Status staged = newest ? backups->RequestRestore(newest->path) : Status::Fail("No backup is left.");
    if (!staged) {
        // The offer is taken away on failure, leaving the list and the status line with the
        // reason.
        if (GameObject* p = damagedPanel.Get()) p->SetActive(false);
        SetStatus("The backup cannot be restored: " + staged.Error());
        return;
    }
    RestartScene();
}

// Stages nothing and deletes nothing: it declines the offer and closes the screen.
void SaveBackupsScreen::ButtonStartAfresh() {
    if (restarting_) return;
    if (GameObject* p = damagedPanel.Get()) p->SetActive(false);
    ButtonClose();
}

void SaveBackupsScreen::ButtonOpenSaveFolder() {
    const std::string folder = Paths::DataDir();
    if (Browser::OpenFolder(folder)) return;
    // Without a file manager to hand it to, the player still learns where the save is.
    PopupMessage("Open Save Folder",
                 "The folder could not be shown: " + Browser::Launcher() +
                     " could not be started.\n\nYour save is in\n" + folder,
                 "");
}

} // namespace bakery
