/*
 * Uploads, lists and downloads the signed-in account's save copies over HTTP and reports each
 * result to the caller's callback as an AccountSaveOutcome. SignedForm takes the session's fields
 * from MasterController, Send hands the request to the HttpClient, and the answer goes through
 * Classify, which has to say Done before the body is read. No state is kept here between calls;
 * the session is looked up again for each request. A failure found before sending reaches the same
 * callback before the call returns, with an empty handle as the result.
 */
#include "online/account/AccountSaveClient.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "online/account/AccountAnswers.h"
#include "online/SecureData.h"
#include "online/account/MasterController.h"
#include "online/account/SaveSyncKeys.h"
#include "platform/crypto/Base64.h"
#include "platform/net/HttpClient.h"
#include "platform/storage/Settings.h"

namespace bakery {
namespace {

std::string ScriptUrl(std::string_view script) {
    // The parts are joined without a separator, so this relies on the setting ending in a slash.
    return Settings::Current().AccountSaves() + "AccountScripts/" + std::string(script);
}

AccountSaveOutcome Failed(AccountSaveOutcome::Kind kind, std::string reason) {
    AccountSaveOutcome outcome;
    outcome.kind = kind;
    outcome.reason = std::move(reason);
    return outcome;
}

// The session's form with the call's own fields after it; the failure instead when
// there is no session to sign it with.
Result<HttpFormFields> SignedForm(const HttpFormFields& extra) {
    const MasterController* account = MasterController::SharedInstance();
    if (!AccountSaveClient::SignedIn() || !account) return Result<HttpFormFields>::Fail("Not signed in.");
    Result<HttpFormFields> form = AccountAnswers::SessionForm(*account);
    if (!form) return form;
    form->insert(form->end(), extra.begin(), extra.end());
    return form;
}

// Here done serves only the case without an HttpClient. Otherwise onAnswer reports through its own
// copy, so calling done here as well would answer the caller twice.
RequestHandle Send(HttpRequest request, std::function<void(const HttpResponse&)> onAnswer,
                   const AccountSaveClient::Done& done) {
    HttpClient* http = HttpClient::Current();
    if (!http) {
        done(Failed(AccountSaveOutcome::Unreachable, "No network here."));
        return {};
    }
    return http->Send(std::move(request), std::move(onAnswer));
}

RequestHandle Post(std::string_view script, const HttpFormFields& extra,
                   std::function<void(const HttpResponse&)> onAnswer, const AccountSaveClient::Done& done) {
    Result<HttpFormFields> form = SignedForm(extra);
    if (!form) {
        done(Failed(AccountSaveOutcome::SignedOut, form.Error()));
        return {};
    }
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = ScriptUrl(script);
    request.body = HttpRequest::EncodeForm(*form);
    request.contentType = "application/x-www-form-urlencoded";
    return Send(std::move(request), std::move(onAnswer), done);
}

// Writes beside the target and renames last, so a failed write leaves an earlier file under the
// final name as it was.
Status WriteWhole(const std::string& file, const std::string& bytes) {
    const std::string partial = file + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // A failed open or write shows here too, because the stream keeps its error state. The
        // block then closes the file before the rename, which some systems refuse for an open
        // file.
        if (!out.flush()) return Status::Fail("The copy could not be written.");
    }
    std::error_code ec;
    std::filesystem::rename(partial, file, ec);
    return ec ? Status::Fail("The copy could not be put in place.") : Status();
}

} // namespace

bool AccountSaveClient::SignedIn() {
    const MasterController* account = MasterController::SharedInstance();
    return account && account->loggedIn && account->userID > 0 && !account->communicationToken.empty();
}

int32_t AccountSaveClient::UserId() { return SignedIn() ? MasterController::SharedInstance()->userID : 0; }

// A fresh outcome has the kind Done, so the empty one for 200 means success as far as the status
// can tell. Statuses not listed, such as 404 or 500, become Unreachable and may be tried again.
AccountSaveOutcome AccountSaveClient::Classify(const HttpResponse& response) {
    if (response.isNetworkError) return Failed(AccountSaveOutcome::Unreachable, response.error);
    switch (response.statusCode) {
    case 200: return {};
    case 403: return Failed(AccountSaveOutcome::SignedOut, "The account did not take this sign-in.");
    case 409: return Failed(AccountSaveOutcome::Conflict, "The account holds a newer copy.");
    case 413:
    case 422: {
        // These two statuses carry the server's own words. Line ends are cut off the back, and if
        // nothing is left the fixed text stands in.
        std::string reason = response.body;
        while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
        return Failed(AccountSaveOutcome::Refused, reason.empty() ? "The account refused the save." : reason);
    }
    default:
        return Failed(AccountSaveOutcome::Unreachable,
                      response.error.empty() ? "The server answered " + std::to_string(response.statusCode)
                                             : response.error);
    }
}

RequestHandle AccountSaveClient::Upload(const std::string& file, int64_t base, Done done) {
    std::ifstream in(file, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The iterators read the buffer and leave the stream's flags alone, so what shows here is a
    // file that could not be opened. An empty file that opens passes.
    if (!in.good() && !in.eof()) {
        done(Failed(AccountSaveOutcome::Refused, "The copy could not be read."));
        return {};
    }
    Result<HttpFormFields> form = SignedForm({{"base", std::to_string(base)}});
    if (!form) {
        done(Failed(AccountSaveOutcome::SignedOut, form.Error()));
        return {};
    }
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = ScriptUrl("saveUpload.php");
    // The body is the file, so the fields go as headers (never in the address,
    // where logs would keep the token).
    request.contentType = "application/octet-stream";
    for (const auto& [name, value] : *form) request.headers.emplace_back(HttpRequest::FieldHeader(name), value);
    request.body = std::move(bytes);
    return Send(
        std::move(request),
        [done](const HttpResponse& response) {
            AccountSaveOutcome outcome = Classify(response);
            // Qualified because inside this class plain Done is the callback type.
            if (outcome.kind == AccountSaveOutcome::Done) {
                const std::string& body = response.body;
                // Searching back from position 0 tests the prefix only. "1|57" gives copy 57;
                // "1|", "1|x" or a number past 64 bits makes stoll throw and leaves 0, which is
                // then reported as an answer not understood.
                if (body.rfind("1|", 0) == 0) {
                    try {
                        outcome.snapshotId = std::stoll(body.substr(2));
                    } catch (...) {
                        outcome.snapshotId = 0;
                    }
                }
                if (outcome.snapshotId <= 0)
                    outcome = Failed(AccountSaveOutcome::Unreachable, "The server's answer was not understood.");
            }
            done(outcome);
        },
        done);
}

RequestHandle AccountSaveClient::List(Done done) {
    return Post(
        "saveList.php", {},
        [done](const HttpResponse& response) {
            AccountSaveOutcome outcome = Classify(response);
            if (outcome.kind == AccountSaveOutcome::Done) {
                Result<std::vector<AccountSnapshot>> saves = ReadList(response.body);
                if (saves) outcome.saves = std::move(saves).Value();
                else outcome = Failed(AccountSaveOutcome::Unreachable, saves.Error());
            }
            done(outcome);
        },
        done);
}

RequestHandle AccountSaveClient::Download(int64_t snapshotId, const std::string& file, Done done) {
    return Post(
        "saveDownload.php", {{"save_id", std::to_string(snapshotId)}},
        [done, file](const HttpResponse& response) {
            AccountSaveOutcome outcome = Classify(response);
            if (outcome.kind == AccountSaveOutcome::Done) {
                // The file is not touched until the whole text has decoded. Damage and a failed
                // write both count as Unreachable, so the caller may try again.
                Result<std::string> bytes = Base64::Decode(response.body);
                Status written = bytes ? WriteWhole(file, *bytes) : Status::Fail("The copy came damaged.");
                if (!written) outcome = Failed(AccountSaveOutcome::Unreachable, written.Error());
            }
            done(outcome);
        },
        done);
}

// The names work as prefixes, so "ScreenNameForID" covers MasterController's "ScreenNameForID7"
// for account 7. An empty stored name is left out, since an empty prefix would match every entry.
std::vector<std::string> AccountSaveClient::MachineKeys() {
    std::vector<std::string> keys = {"DeviceID",        "UserID",         "PassKey",
                                     "ScreenNameForID", "CurrentVersion", std::string(SaveSyncKeys::machinePrefix)};
    // The game's own device identity is stored under an enciphered name.
    if (std::string secure = SecureData::StoredName("DeviceID", false); !secure.empty()) keys.push_back(secure);
    return keys;
}

Result<std::vector<AccountSnapshot>> AccountSaveClient::ReadList(std::string_view body) {
    using R = Result<std::vector<AccountSnapshot>>;
    // Parsing with exceptions off gives a discarded value for bad text. The contains test must
    // come before the index, because this library does not allow reading a missing key of a const
    // object.
    const nlohmann::json j = nlohmann::json::parse(body, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("saves") || !j["saves"].is_array())
        return R::Fail("The server's list was not understood.");
    std::vector<AccountSnapshot> saves;
    for (const nlohmann::json& s : j["saves"]) {
        // A missing or non-integer field reads as 0 instead of failing the whole list: a level
        // sent as the text "3" gives 0. An entry without a positive id is dropped; the others keep
        // the server's order.
        auto number = [&](const char* name) -> int64_t {
            return s.is_object() && s.contains(name) && s[name].is_number_integer() ? s[name].get<int64_t>() : 0;
        };
        // Values are matched by position and all five are int64_t, so reordering AccountSnapshot's
        // members would misplace them without a compile error.
        AccountSnapshot snapshot{number("id"), number("playedSeconds"), number("level"), number("cashCents"),
                                 number("uploadedAt")};
        if (snapshot.id > 0) saves.push_back(snapshot);
    }
    return saves;
}

} // namespace bakery
