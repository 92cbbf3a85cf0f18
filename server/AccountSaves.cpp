#include "AccountSaves.h"

#include "AccountBook.h"
#include "FormField.h"
#include "RequestLog.h"
#include "SaveSnapshotCheck.h"
#include "ServerCipher.h"
#include "TokenBucket.h"
#include "platform/crypto/Base64.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <limits>

namespace bakery {
namespace {

constexpr size_t kMaxCipherField = 2048;
constexpr size_t kMaxPlainField = 128;

bool IsPlainWord(const std::string& text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c > ' ' && c < 127; });
}

ServiceAnswer Answer(int status, std::string body) { return {status, std::move(body)}; }

ServiceAnswer StoreFailed(const char* what, const std::string& error) {
    RequestLog::Write(std::string(what) + ": store failed: " + error);
    return Answer(500, "the store failed\n");
}

} // namespace

std::optional<std::string> PostedForm::Single(const std::string& name, size_t maxLength) const {
    const std::string* found = nullptr;
    for (const auto& [key, value] : fields) {
        if (key != name) continue;
        if (found) return std::nullopt;
        found = &value;
    }
    if (!found || found->size() > maxLength) return std::nullopt;
    return *found;
}

AccountSaves::AccountSaves(AccountBook& book, SaveVault& vault, std::string defaultKey, TokenBucket& limit,
                           ServerClock clock)
    : book_(book), vault_(vault), key_(std::move(defaultKey)), limit_(limit), clock_(std::move(clock)) {}

AccountSaves::Caller AccountSaves::Authenticate(const PostedForm& form, const char* what) {
    Caller caller;
    // Before anything is decoded or looked up: a flood costs the store nothing.
    if (!limit_.Take(form.caller)) {
        RequestLog::Write(std::string(what) + ": too many requests from one address");
        caller.refusal = Answer(429, "too many requests; try again later\n");
        return caller;
    }
    auto user = form.Single("user_id", kMaxCipherField);
    auto token = form.Single("communication_token", kMaxCipherField);
    auto product = form.Single("product", kMaxPlainField);
    auto device = form.Single("device_id", kMaxPlainField);
    if (!user || !token || !product || !device || !IsPlainWord(*device) || !IsPlainWord(*product)) {
        caller.refusal = Answer(400, "needs one user_id, communication_token, product and device_id\n");
        return caller;
    }
    auto plainUser = ServerCipher::Decrypt(*user, key_);
    auto userId = plainUser ? FormField::Integer(*plainUser, 1, std::numeric_limits<int32_t>::max()) : std::nullopt;
    if (!userId) {
        caller.refusal = Answer(400, "user_id is not an enciphered account number\n");
        return caller;
    }
    auto valid = book_.Verify(*userId, *token, *device, *product);
    if (!valid) {
        caller.refusal = StoreFailed(what, valid.Error());
        return caller;
    }
    if (!*valid) {
        RequestLog::Write(std::string(what) + ": refused, not signed in with the current pass key");
        caller.refusal = Answer(403, "0");
        return caller;
    }
    caller.userId = *userId;
    return caller;
}

ServiceAnswer AccountSaves::Upload(const PostedForm& form) {
    const char* what = "save upload";
    Caller caller = Authenticate(form, what);
    if (caller.refusal) return *caller.refusal;
    // Its size is judged with the file, so an oversized save is told apart from a missing one.
    auto save = form.Single("save", std::numeric_limits<size_t>::max());
    auto baseText = form.Single("base", 20);
    auto base = baseText ? FormField::Integer(*baseText, 0, std::numeric_limits<int64_t>::max()) : std::nullopt;
    if (!save || !base) return Answer(400, "needs one save and one base\n");
    const SaveSnapshotCheck::Verdict verdict = SaveSnapshotCheck::Judge(*save);
    const std::string kept = verdict.kind == SaveSnapshotCheck::Verdict::Accepted ? Base64::Encode(*save) : "";
    if (verdict.kind != SaveSnapshotCheck::Verdict::Accepted) {
        RequestLog::Write(std::string(what) + ": user " + std::to_string(caller.userId) + " refused: " + verdict.reason);
        return Answer(verdict.kind == SaveSnapshotCheck::Verdict::TooLarge ? 413 : 422, verdict.reason + "\n");
    }
    auto id = vault_.Add(caller.userId, *base, verdict.summary, kept, clock_());
    if (!id) return StoreFailed(what, id.Error());
    if (!*id) {
        RequestLog::Write(std::string(what) + ": user " + std::to_string(caller.userId) + " refused: not based on the newest");
        return Answer(409, "The account holds a newer copy.\n");
    }
    RequestLog::Write(std::string(what) + ": user " + std::to_string(caller.userId) + " kept snapshot " +
                      std::to_string(**id) + " (" + std::to_string(verdict.summary.bytes) + " bytes)");
    return Answer(200, "1|" + std::to_string(**id));
}

ServiceAnswer AccountSaves::List(const PostedForm& form) {
    Caller caller = Authenticate(form, "save list");
    if (caller.refusal) return *caller.refusal;
    auto saves = vault_.List(caller.userId);
    if (!saves) return StoreFailed("save list", saves.Error());
    nlohmann::json list = nlohmann::json::array();
    for (const SaveVault::Summary& s : *saves)
        list.push_back({{"id", s.id},
                        {"playedSeconds", s.playedSeconds},
                        {"level", s.level},
                        {"cashCents", s.cashCents},
                        {"uploadedAt", s.uploadedAt},
                        {"bytes", s.bytes}});
    return Answer(200, nlohmann::json{{"saves", list}}.dump());
}

ServiceAnswer AccountSaves::Download(const PostedForm& form) {
    Caller caller = Authenticate(form, "save download");
    if (caller.refusal) return *caller.refusal;
    auto idText = form.Single("save_id", 20);
    auto id = idText ? FormField::Integer(*idText, 1, std::numeric_limits<int64_t>::max()) : std::nullopt;
    if (!id) return Answer(400, "needs one save_id\n");
    auto data = vault_.Fetch(caller.userId, *id);
    if (!data) return StoreFailed("save download", data.Error());
    if (!*data) return Answer(404, "no such save\n");
    return Answer(200, std::move(**data));
}

} // namespace bakery
