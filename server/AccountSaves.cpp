/*
 * Serves the upload, listing and download of a signed-in player's saves. Each handler first calls
 * Authenticate, which deciphers the user number and has AccountBook verify the token, and stops if
 * that returns 0, because the reply is then already filled in. Upload takes its fields from
 * headers, which leaves the whole body to the snapshot; the other two read form fields. The pass
 * key is checked here but not renewed.
 */
#include "AccountSaves.h"

#include "AccountBook.h"
#include "FormField.h"
#include "RequestLog.h"
#include "SaveSnapshotCheck.h"
#include "ServerCipher.h"
#include "ServiceRequest.h"
#include "ServiceResponse.h"
#include "platform/crypto/Base64.h"
#include "platform/net/HttpRequest.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <limits>

namespace bakery {
namespace {

void Answer(ServiceResponse& response, int status, std::string body) {
    response.status = status;
    response.SetContent(std::move(body), "text/plain");
}

// The store's own error text goes to the log only; the client gets a fixed line.
void StoreFailed(ServiceResponse& response, const char* what, const std::string& error) {
    RequestLog::Write(std::string(what) + ": store failed: " + error);
    Answer(response, 500, "the store failed\n");
}

// HTTP header names ignore case. The sizes are compared first because std::equal reads b as far as
// a reaches, and the casts are needed because tolower is undefined for negative char values.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// As FormField::Single, from a header: exactly once, and not too long.
std::optional<std::string> SingleHeader(const ServiceRequest& request, const std::string& name, size_t maxLength) {
    std::optional<std::string> found;
    for (const auto& [key, value] : request.headers) {
        if (!SameName(key, name)) continue;
        // A repeated header makes the field count as missing, even if both values agree, instead
        // of picking one of them.
        if (found) return std::nullopt;
        found = value;
    }
    if (found && found->size() > maxLength) return std::nullopt;
    return found;
}

} // namespace

// The book and the vault are held by reference and must outlive this object.
AccountSaves::AccountSaves(AccountBook& book, SaveVault& vault, std::string defaultKey, ServerClock clock)
    : book_(book), vault_(vault), key_(std::move(defaultKey)), clock_(std::move(clock)) {}

// Returns the account number, or 0 once it has written the refusal into the response. Zero is free
// for this because numbers below 1 are refused.
int64_t AccountSaves::Authenticate(const ServiceRequest& request, bool fromHeaders, const char* what,
                                   ServiceResponse& response) {
    auto read = [&](const char* field, size_t maxLength) {
        return fromHeaders ? SingleHeader(request, HttpRequest::FieldHeader(field), maxLength)
                           : FormField::Single(request, field, maxLength);
    };
    auto user = read("user_id", FormField::MaxCipherField);
    auto token = read("communication_token", FormField::MaxCipherField);
    auto product = read("product", FormField::MaxPlainField);
    auto device = read("device_id", FormField::MaxPlainField);
    if (!user || !token || !product || !device || !FormField::IsPlainWord(*device) ||
        !FormField::IsPlainWord(*product)) {
        Answer(response, 400, "needs one user_id, communication_token, product and device_id\n");
        return 0;
    }
    auto plainUser = ServerCipher::Decrypt(*user, key_);
    // A number that is not whole or lies outside 1 to 2147483647 ends like a failed decipherment,
    // in the same 400.
    auto userId = plainUser ? FormField::Integer(*plainUser, 1, std::numeric_limits<int32_t>::max()) : std::nullopt;
    if (!userId) {
        Answer(response, 400, "user_id is not an enciphered account number\n");
        return 0;
    }
    // The token is passed on still enciphered, since the book compares a digest of the cipher
    // text. A store failure gives 500 and a mismatch 403, so the two stay apart for the client.
    auto valid = book_.Verify(*userId, *token, *device, *product);
    if (!valid) {
        StoreFailed(response, what, valid.Error());
        return 0;
    }
    if (!*valid) {
        RequestLog::Write(std::string(what) + ": refused, not signed in with the current pass key");
        Answer(response, 403, "0");
        return 0;
    }
    return *userId;
}

void AccountSaves::Upload(const ServiceRequest& request, ServiceResponse& response) {
    const char* what = "save upload";
    const int64_t userId = Authenticate(request, true, what, response);
    if (!userId) return;
    auto baseText = SingleHeader(request, HttpRequest::FieldHeader("base"), 20);
    // Zero is allowed here, unlike for save_id. The largest value has 19 digits, so the
    // 20-character limit cuts off no valid number.
    auto base = baseText ? FormField::Integer(*baseText, 0, std::numeric_limits<int64_t>::max()) : std::nullopt;
    if (!base) return Answer(response, 400, "needs one base\n");
    // The snapshot is judged before the vault is touched, so a refused one is never stored. Too
    // large gives 413, and other refusals give 422 with the reason.
    const SaveSnapshotCheck::Verdict verdict = SaveSnapshotCheck::Judge(request.body);
    if (verdict.kind != SaveSnapshotCheck::Verdict::Accepted) {
        RequestLog::Write(std::string(what) + ": user " + std::to_string(userId) + " refused: " + verdict.reason);
        return Answer(response, verdict.kind == SaveSnapshotCheck::Verdict::TooLarge ? 413 : 422,
                      verdict.reason + "\n");
    }
    // There are three outcomes: an error, an empty result when the base is not the newest copy, or
    // the new id. The body is turned into Base64 text first, which makes it about a third longer,
    // as 3 bytes become 4 characters.
    auto id = vault_.Add(userId, *base, verdict.summary, Base64::Encode(request.body), clock_());
    if (!id) return StoreFailed(response, what, id.Error());
    if (!*id) {
        RequestLog::Write(std::string(what) + ": user " + std::to_string(userId) + " refused: not based on the newest");
        return Answer(response, 409, "The account holds a newer copy.\n");
    }
    RequestLog::Write(std::string(what) + ": user " + std::to_string(userId) + " kept snapshot " +
                      std::to_string(**id) + " (" + std::to_string(verdict.summary.bytes) + " bytes)");
    // For snapshot 42 the reply is 1|42.
    Answer(response, 200, "1|" + std::to_string(**id));
}

void AccountSaves::List(const ServiceRequest& request, ServiceResponse& response) {
    const int64_t userId = Authenticate(request, false, "save list", response);
    if (!userId) return;
    auto saves = vault_.List(userId);
    if (!saves) return StoreFailed(response, "save list", saves.Error());
    // Made an array explicitly, so an account without saves gets an empty list; a default json
    // value would come out as null.
    nlohmann::json list = nlohmann::json::array();
    for (const SaveVault::Summary& s : *saves)
        list.push_back({{"id", s.id},
                        {"playedSeconds", s.playedSeconds},
                        {"level", s.level},
                        {"cashCents", s.cashCents},
                        {"uploadedAt", s.uploadedAt},
                        {"bytes", s.bytes}});
    response.SetContent(nlohmann::json{{"saves", list}}.dump(), "application/json");
}

void AccountSaves::Download(const ServiceRequest& request, ServiceResponse& response) {
    const int64_t userId = Authenticate(request, false, "save download", response);
    if (!userId) return;
    auto idText = FormField::Single(request, "save_id", 20);
    // A missing, repeated or overlong field and one that is no positive number all end in the same
    // 400.
    auto id = idText ? FormField::Integer(*idText, 1, std::numeric_limits<int64_t>::max()) : std::nullopt;
    if (!id) return Answer(response, 400, "needs one save_id\n");
    // The account number goes along with the id, and an empty result is answered with 404 without
    // telling why.
    auto data = vault_.Fetch(userId, *id);
    if (!data) return StoreFailed(response, "save download", data.Error());
    if (!*data) return Answer(response, 404, "no such save\n");
    // Upload handed the vault Base64 text and nothing decodes it here, so the client receives
    // Base64 and not the raw snapshot.
    Answer(response, 200, std::move(**data));
}

} // namespace bakery
