/*
 * Answers the game's login, pass-key check and logout posts. A handler reads its form fields,
 * deciphers those sent as cipher text with the key given at construction, and refuses the request
 * when something is missing or malformed; only then does it ask the AccountBook. A store failure
 * becomes a 500, while a refused login or pass key is an ordinary answer that the game reads from
 * the body. The pass-key check and logout share one handler because their fields and checks are
 * the same.
 */
#include "AccountService.h"

#include "FormField.h"
#include "RequestLog.h"
#include "ServerCipher.h"
#include "RouteTable.h"
#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>
#include <utility>

namespace bakery {
namespace {

// The log gets the store's own error text; the client learns only that the store failed.
void StoreFailed(ServiceResponse& response, const std::string& what, const std::string& error) {
    RequestLog::Write(what + ": store failed: " + error);
    response.status = 500;
    response.SetContent("the store failed\n", "text/plain");
}

} // namespace

AccountService::AccountService(AccountBook& book, std::string defaultKey) : book_(book), key_(std::move(defaultKey)) {}

// The handlers keep the this pointer, so the service has to live as long as requests are served
// through these routes.
void AccountService::Register(RouteTable& routes) {
    routes.Post(R"(/+AccountScripts/login\.php)",
                [this](const ServiceRequest& request, ServiceResponse& response) { Login(request, response); },
                {RouteCost::Hash});
    routes.Post(
        R"(/+AccountScripts/passkeyLogin\.php)",
        [this](const ServiceRequest& request, ServiceResponse& response) { CheckPassKey(request, response, false); },
        {RouteCost::Write});
    routes.Post(
        R"(/+AccountScripts/logout\.php)",
        [this](const ServiceRequest& request, ServiceResponse& response) { CheckPassKey(request, response, true); },
        {RouteCost::Write});
}

void AccountService::Login(const ServiceRequest& request, ServiceResponse& response) {
    auto email = FormField::Single(request, "email", FormField::MaxCipherField);
    auto password = FormField::Single(request, "password", FormField::MaxCipherField);
    auto device = FormField::Single(request, "device_id", FormField::MaxPlainField);
    auto product = FormField::Single(request, "product", FormField::MaxPlainField);
    // The order of the tests matters: device and product are dereferenced only after all four
    // fields are known to be present.
    if (!email || !password || !device || !product || !FormField::IsPlainWord(*device) ||
        !FormField::IsPlainWord(*product))
        return FormField::Refuse(response, "needs one email, password, device_id and product");
    auto plainEmail = ServerCipher::Decrypt(*email, key_);
    auto plainPassword = ServerCipher::Decrypt(*password, key_);
    // Only the address has to be clean text; the password goes on to the book just as it was
    // deciphered.
    if (!plainEmail || !plainPassword || !FormField::IsCleanText(*plainEmail))
        return FormField::Refuse(response, "the fields are not cipher text of an address and a password");

    auto login = book_.SignIn(*plainEmail, *plainPassword, *device, *product);
    if (!login) return StoreFailed(response, "login", login.Error());
    // The game reads the members by name; the order is kept only to read well.
    nlohmann::ordered_json answer = {{"status", login->status},
                                     {"userid", std::to_string(login->userId)},
                                     {"screenname", login->screenName},
                                     {"passkey", login->passKey}};
    // A userId of 0 stands for no account, so the log line then carries the status alone.
    RequestLog::Write("login: status " + login->status +
                      (login->userId ? " for user " + std::to_string(login->userId) : std::string()));
    // By default dump throws on text that is not valid UTF-8; the replace handler puts U+FFFD
    // there instead, so a damaged screen name still gets an answer.
    auto cipher = ServerCipher::Encrypt(answer.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), key_);
    response.SetContent(cipher ? *cipher : "", "text/plain");
}

void AccountService::CheckPassKey(const ServiceRequest& request, ServiceResponse& response, bool logout) {
    const char* what = logout ? "logout" : "pass-key check";
    auto user = FormField::Single(request, "user_id", FormField::MaxCipherField);
    auto token = FormField::Single(request, "communication_token", FormField::MaxCipherField);
    auto product = FormField::Single(request, "product", FormField::MaxPlainField);
    auto device = FormField::Single(request, "device_id", FormField::MaxPlainField);
    if (!user || !token || !product || !device || !FormField::IsPlainWord(*device) || !FormField::IsPlainWord(*product))
        return FormField::Refuse(response, "needs one user_id, communication_token, product and device_id");
    auto plainUser = ServerCipher::Decrypt(*user, key_);
    // The number must lie in 1 to 2147483647, so a deciphered "0" or "-5" is refused here and
    // never reaches the book.
    auto userId = plainUser ? FormField::Integer(*plainUser, 1, std::numeric_limits<int32_t>::max()) : std::nullopt;
    if (!userId) return FormField::Refuse(response, "user_id is not an enciphered account number");

    if (logout) {
        auto ended = book_.SignOut(*userId, *token, *device, *product);
        if (!ended) return StoreFailed(response, what, ended.Error());
        RequestLog::Write(std::string(what) + ": user " + std::to_string(*userId) +
                          (*ended ? " signed out" : " refused"));
        response.SetContent(*ended ? "1" : "0", "text/plain");
        return;
    }
    // The result has two layers: an error means the store failed, an empty optional means the pass
    // key was refused, and a held string is the next pass key to send.
    auto renewed = book_.CheckPassKey(*userId, *token, *device, *product);
    if (!renewed) return StoreFailed(response, what, renewed.Error());
    RequestLog::Write(std::string(what) + ": user " + std::to_string(*userId) + (*renewed ? " valid" : " refused"));
    if (!*renewed) {
        response.SetContent("0", "text/plain");
        return;
    }
    auto cipher = ServerCipher::Encrypt(**renewed, key_);
    response.SetContent(cipher ? "1|" + *cipher : "0", "text/plain");
}

} // namespace bakery
