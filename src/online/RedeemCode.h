#pragma once
#include <cstdint>
#include <string>

#include "platform/net/HttpRequest.h"
#include "platform/runtime/Coroutine.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"

namespace bakery {

// Sends promotional codes, enciphered with the device identity, to the maker's redeem
// service and announces each answer word through OnServerResponse. Several codes may
// be on their way at once; each answer is announced when its own request ends.
class RedeemCode : public Component {
public:
    using OnServerResponseEvent = Event<const std::string&>;

    static constexpr int32_t MAX_CODE_SUBMISSIONS_PER_SESSION = 10;

    std::string URL_PROCESS_CODE;
    OnServerResponseEvent OnServerResponse;
    // Not saved: every load of the main scene starts again at 0.
    int32_t numberOfCodeSubmitsThisSession = 0;

    void Awake() override;
    bool WantsUpdate() const override { return false; }

    void ProcessRedeemCode(const std::string& code);

private:
    Task RedeemCodeSubmission(HttpFormFields form);
};

} // namespace bakery
