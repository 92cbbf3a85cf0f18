#pragma once
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "online/account/AccountSaveClient.h"
#include "platform/net/RequestHandle.h"
#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/storage/SaveBackups.h"

namespace bakery {

class Animator;
class BackupRow;
class Button;
class Image;
class Label;

// The backups screen of the menu: the kept copies of the save with their date, level
// and cash, restoring one of them, exporting the save as one file and importing one.
// It also offers the newest good backup when the save was found damaged at start, and
// lists the copies the signed-in player's account keeps (the source button switches).
//
// Whatever replaces the save restarts the scene, so no object of the old game is left
// to write its values over the new ones (the swap itself happens between the scenes).
class SaveBackupsScreen : public Component {
public:
    Ref<GameObject> screen;
    std::vector<Ref<BackupRow>> rows;
    Ref<GameObject> emptyNotice;
    Ref<Label> statusText;
    // Beside the status line: a tick or a warning sign, so the two read apart without colour.
    Ref<Image> statusIcon;
    std::string doneSprite = "status_done";
    std::string problemSprite = "status_problem";
    Ref<Button> restoreButton;
    // Switches the list between this machine's backups and the account's copies.
    Ref<Label> sourceLabel;
    Ref<Label> titleText;
    Ref<GameObject> confirmPanel;
    Ref<Label> confirmText;
    Ref<GameObject> damagedPanel;
    Ref<Label> damagedText;
    Ref<Label> damagedDetail;
    Ref<Animator> popupAnimator;
    // The status line: what went well, and what did not.
    Color doneColor{0.24f, 0.42f, 0.14f};
    Color problemColor{0.56f, 0.17f, 0.15f};

    bool WantsUpdate() const override { return false; }
    void Start() override;

    void ButtonOpen();
    void ButtonClose();
    void ButtonSelect(int index);
    void ButtonRestore();
    void ButtonImport();
    void ButtonExport();
    void ButtonConfirm();
    void ButtonCancel();
    void ButtonRestoreNewest();
    void ButtonStartAfresh();
    void ButtonOpenSaveFolder();
    void ButtonSource();

    void OnDestroy() override { request_.Cancel(); }

    // "23 Dec 2026 18:32", in the player's time zone.
    static std::string SavedWhenText(std::time_t when);
    // "Level 12, $4,310.25" from the file, or empty when it cannot be read.
    static std::string SummaryText(const std::string& saveFile);
    static std::string ImportFolder();
    static std::string ExportFolder();

private:
    void Refresh();
    void SetStatus(const std::string& text, bool problem = true);
    void AskToConfirm(const std::string& question);
    void RestartScene();
    void ShowAccount();
    void RestoreAccountCopy(const AccountSnapshot& chosen);
    void SetEmptyText(const std::string& text);

    std::vector<Snapshot> listed_;
    std::vector<bool> sound_;
    int selected_ = -1;
    // Set once a restore is on its way: the scene is about to go, nothing else may start.
    bool restarting_ = false;
    bool accountMode_ = false;
    std::vector<AccountSnapshot> account_;
    // The account copy staged for a restore, once it is confirmed.
    std::optional<AccountSnapshot> stagedCopy_;
    RequestHandle request_;
};

} // namespace bakery
