/*
 * Carries a code from the player's input to one raised answer word. ProcessRedeemCode does the
 * checks and the enciphering, then hands a finished form to the RedeemCodeSubmission coroutine,
 * which posts it and deciphers the reply. A failure in enciphering, sending or reading ends as the
 * word ERROR, so listeners need only one event. A code that is empty or over the session limit
 * raises nothing.
 */
#include "online/RedeemCode.h"

#include "online/Security.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/AwaitRequest.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"

namespace bakery {

void RedeemCode::Awake() {
    // A URL set before Awake is kept.
    if (URL_PROCESS_CODE.empty()) URL_PROCESS_CODE = Settings::Current().serverUrl + "/scripts/redeem/process-code.php";
}

void RedeemCode::ProcessRedeemCode(const std::string& code) {
    // With the limit at 10, counts 0 to 9 pass and the eleventh submission is refused.
    if (numberOfCodeSubmitsThisSession >= MAX_CODE_SUBMISSIONS_PER_SESSION) {
        Log::Warning("Max Redeem Code submissions reached!");
        return;
    }
    if (code.empty()) return;
    // A code is as good as money until it is used, so the log shows only its length.
    Log::Info("You submitted code: [" + Security::Masked(code) + "]");
    Result<std::string> device = Security::Encrypt(Security::GetDeviceID(), Security::KeyChain::RedeemCodeSubmission);
    Result<std::string> cipherCode = Security::Encrypt(code, Security::KeyChain::RedeemCodeSubmission);
    if (!device || !cipherCode) {
        Log::Error("Redeem code not sent: " + (device ? cipherCode.Error() : device.Error()));
        OnServerResponse.Raise("ERROR");
        return;
    }
    StartCoroutine(RedeemCodeSubmission({{"device_id", *device}, {"code", *cipherCode}}));
    // Counted once the request coroutine has been started: a failed encryption costs no attempt,
    // but a network error does.
    ++numberOfCodeSubmitsThisSession;
}

Task RedeemCode::RedeemCodeSubmission(HttpFormFields form) {
    HttpClient* http = HttpClient::Current();
    if (!http) {
        Log::Error("WWW Error Response: no network service in this run");
        OnServerResponse.Raise("ERROR");
        co_return;
    }
    RequestHandle request = http->PostForm(
        URL_PROCESS_CODE, form, {{"Accept", "*/*"}, {"Accept-Encoding", "text/plain"}, {"User-Agent", "runscope/0.1"}});
    const HttpResponse response = co_await AwaitRequest{request};
    request = {};
    // Checked before deciphering, because the body of an error reply need not be cipher text.
    if (response.isNetworkError || response.isHttpError) {
        Log::Error("WWW Error Response: " + response.error);
        OnServerResponse.Raise("ERROR");
        co_return;
    }
    Result<std::string> word = Security::Decrypt(response.body, Security::KeyChain::RedeemCodeSubmission);
    if (!word) {
        // A garbled answer is the service failing, and the player is told so.
        Log::Error("Redeem answer could not be read: " + word.Error());
        OnServerResponse.Raise("ERROR");
        co_return;
    }
    OnServerResponse.Raise(*word);
}

} // namespace bakery
