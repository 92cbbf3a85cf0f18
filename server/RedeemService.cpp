/*
 * Deciphers a posted code and device id, lets the store decide what the code is worth, and sends
 * back one enciphered word. Refusals and store failures are answered in plain text, while each
 * outcome the store reports goes out under the same key that opened the fields. The handler
 * captures this, so the service and its store must outlive the routes.
 */
#include "RedeemService.h"

#include "FormField.h"
#include "RequestLog.h"
#include "ServerCipher.h"
#include "ServerStore.h"
#include "RouteTable.h"

#include <utility>

namespace bakery {
namespace {

// Generous for a code or a device id, enciphered and Base64'd.
constexpr size_t kMaxField = 512;

} // namespace

bool RedeemService::IsRewardWord(const std::string& word) {
    // The match is exact and case-sensitive: "level_up" or "ADD_MONEY_500" is no reward word.
    return word == "ADD_MONEY_10000" || word == "ADD_MONEY_1000" || word == "ADD_MONEY_100" || word == "LEVEL_UP";
}

RedeemService::RedeemService(ServerStore& store, std::string redeemKey, ServerClock clock)
    : store_(store), key_(std::move(redeemKey)), clock_(std::move(clock)) {}

void RedeemService::Register(RouteTable& routes) {
    routes.Post(kPath,
                [this](const ServiceRequest& request, ServiceResponse& response) {
                    auto device = FormField::Single(request, "device_id", kMaxField);
                    auto code = FormField::Single(request, "code", kMaxField);
                    if (!device || !code) return FormField::Refuse(response, "needs one device_id and one code");
                    auto plainDevice = ServerCipher::Decrypt(*device, key_);
                    auto plainCode = ServerCipher::Decrypt(*code, key_);
                    // An empty device id is refused even when it deciphers well, since per-device
                    // codes are counted by it. An empty code is passed on for the store to judge.
                    if (!plainDevice || !plainCode || plainDevice->empty())
                        return FormField::Refuse(response, "the fields are not cipher text under the redeem key");

                    // Code first, then device: both are strings, so the compiler would not notice
                    // a swap.
                    auto outcome = store_.Redeem(*plainCode, *plainDevice, clock_());
                    if (!outcome) {
                        RequestLog::Write("redeem: store failed: " + outcome.Error());
                        response.status = 500;
                        response.SetContent("the store failed\n", "text/plain");
                        return;
                    }
                    const char* verdict = outcome->kind == ServerStore::Redemption::Granted ? "granted"
                                          : outcome->kind == ServerStore::Redemption::Used  ? "used"
                                                                                            : "unknown";
                    // Neither the code nor the device: only what happened.
                    RequestLog::Write(std::string("redeem: ") + verdict);
                    // The client's word is chosen apart from the logged verdict, so the reward
                    // itself stays out of the log. A used code logs "redeem: used" and answers
                    // "USED"; any kind other than Granted or Used becomes "INVALID".
                    std::string word = outcome->kind == ServerStore::Redemption::Granted ? outcome->reward
                                       : outcome->kind == ServerStore::Redemption::Used  ? "USED"
                                                                                         : "INVALID";
                    auto answer = ServerCipher::Encrypt(word, key_);
                    response.SetContent(answer ? *answer : "", "text/plain");
                },
                {RouteCost::Write});
}

} // namespace bakery
