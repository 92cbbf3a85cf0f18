#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/RequestHandle.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Component.h"

namespace bakery {

// The account session: one object that survives scene changes, restores the account
// at start, renews the pass key with the server every PING_TIMER seconds and signs out.
//
// One request of each kind is in flight at a time. Each session (a login, a restored
// account) has a number; an answer that comes back for an older session, or a check
// overtaken by a newer key, is dropped, so a late answer never overwrites a newer key.
class MasterController : public Component {
public:
    static constexpr int32_t VERSION_MAJOR = 0;
    static constexpr int32_t VERSION_MINOR = 0;
    static constexpr int32_t VERSION_PATCH = 0;
    static constexpr std::string_view PRODUCT = "amber-hollow";
    static constexpr int32_t PING_TIMER = 120;

    std::string SERVER_URL;
    int32_t userID = 0;
    std::string screenName;
    std::string deviceID;
    std::string communicationToken;
    std::string passKey;
    bool loggedIn = false;
    bool loginConfirmed = false;
    float pingTimer = 0;
    // The scene the sign-out opens.
    std::string loginScene = "LoginFNKScene";

    static MasterController* SharedInstance();

    void Awake() override;
    void Start() override {
        if (!duplicate_) loadData();
    }
    void Update(float dt) override;

    void loadData();
    // False, and nothing changed, when the key cannot serve as a cipher key.
    bool updatePasskey(const std::string& newkey);
    void updateCommunicationToken();
    void setScreenName(const std::string& sName);
    void testLoginStatus();
    void logout();
    // Ends the session for a game reset: the server is told, memory and the stored
    // key are cleared, and no scene is opened (the reset opens its own).
    void EndSession();
    // A new session starts (login or restore): answers of older ones are dropped.
    void BeginSession() { ++session_; }
    bool CheckInFlight() const { return check_.IsValid() && !check_.IsDone(); }

    static std::string secondsToTimeString(float seconds);
    static int64_t getEpochTimeNow();

    static bool IsUsableKey(std::string_view key);

private:
    Task PasskeyCheck(uint64_t session);
    void SendLogout();
    void ClearSession();
    RequestHandle check_;
    uint64_t session_ = 0;
    bool duplicate_ = false;
};

// The reset button's account step (nothing to do when no account controller runs).
void EndAccountSessionForReset();

} // namespace bakery
