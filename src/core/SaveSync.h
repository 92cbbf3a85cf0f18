#pragma once
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>

#include "online/account/AccountSaveClient.h"
#include "platform/net/RequestHandle.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class HttpClient;
class Label;

// What this machine knows of its save against the account's copies.
struct LocalSyncState {
    int64_t playSeconds = 0;       // the save's played time now
    int64_t syncedSnapshot = 0;    // the account copy it last matched, 0 for none
    int64_t syncedPlaySeconds = 0; // its played time then
    bool owed = false;             // a copy did not get through
};

// The bakery follows the signed-in player from machine to machine. At start the
// account's newest copy is set against the save: when the account moved on since this
// machine last matched it (another machine sent a copy), the player is asked which
// game to play, so neither is dropped without a word; a save the account has not
// seen yet goes up. Afterwards a copy goes up after each half-hourly backup and at a
// clean exit, in the background; a failure is retried later and shown on the small
// status line, never in a popup. A restore takes the backups' way: the game on this
// machine becomes a backup first.
class SaveSync : public Component {
public:
    static constexpr float kRetrySeconds = 60;
    // Idle, the played time is written this often; any other write takes it along.
    static constexpr float kPlayWriteSeconds = 60;
    static constexpr double kExitWaitSeconds = 5;

    Ref<Label> statusText;

    enum class Step { Nothing, Upload, Ask };
    static Step Plan(const LocalSyncState& local, const std::optional<AccountSnapshot>& newest);

    void Start() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // The program ends cleanly: the copy of the game goes up, waiting a few seconds at
    // most; what does not get through is owed to the next start.
    static void AtCleanExit(HttpClient& http);

    // Just before the frame's save: the played time joins a write already pending.
    static void RideAlong();

    static SaveSync* SharedInstance();
    // After a restore of that account copy, `newestId` being the account's newest
    // then: this machine is in step with the account, and when the copy was an older
    // one, the restored game is owed to the account as its new newest.
    static void AdoptAccountCopy(const AccountSnapshot& copy, int64_t newestId);
    bool Busy() const { return request_.IsValid() && !request_.IsDone(); }
    bool Asking() const { return asking_; }

    // "4 Jan 2027 19:50" and, below, "Level 5, $1,204.50, 2 h 10 min played".
    static std::string Describe(std::time_t when, int64_t level, int64_t cashCents, int64_t playSeconds);

private:
    LocalSyncState ReadLocal() const;
    void FlushPlayTime();
    void Ask(const AccountSnapshot& newest);
    void KeepThisMachine(int64_t shown);
    void TakeAccountCopy(const AccountSnapshot& chosen);
    void SendCopy();
    void Sent(const AccountSaveOutcome& outcome, int64_t sentPlaySeconds);
    void SetStatus(const std::string& text);

    RequestHandle request_;
    float unwrittenPlay_ = 0;
    float retryIn_ = 0;
    float statusClearsIn_ = 0;
    uint64_t backupsSeen_ = 0;
    bool started_ = false;
    bool asking_ = false;
    bool restoring_ = false;
};

// The account copy the player restores, downloaded here before the backups check it.
std::string AccountDownloadPath();

} // namespace bakery
