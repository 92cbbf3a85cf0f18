/*
 * Builds the form fields for account requests and turns the replies into plain structures. Form
 * values that need it go through Security::Encrypt, and reply parts through Security::Decrypt. A
 * login form, session form or login answer that cannot be made comes back as a failed Result,
 * whereas a refused passkey is an ordinary answer with valid unset.
 */
#include "online/account/AccountAnswers.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "online/Security.h"
#include "online/account/MasterController.h"

namespace bakery {
namespace {

std::string Trim(std::string_view s) {
    const auto isSpace = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return std::string(s);
}

// A missing or null member gives empty text, and other types give their JSON text, so an id sent
// as 42 or as "42" reads the same.
std::string MemberText(const nlohmann::json& object, const char* name) {
    const auto it = object.find(name);
    if (it == object.end() || it->is_null()) return {};
    if (it->is_string()) return it->get<std::string>();
    return it->dump();
}

// Counts UTF-8 characters, not bytes, by skipping continuation bytes (10xxxxxx). The cut falls on
// the first byte of the character past the limit, so none is split: with a limit of 2, "aéb" is
// cut at byte 3 and leaves "aé".
std::string CutToCharacters(std::string text) {
    std::size_t characters = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (characters++ == AccountAnswers::kMaxScreenNameChars) {
            text.resize(i);
            break;
        }
    }
    return text;
}

} // namespace

Result<HttpFormFields> AccountAnswers::LoginForm(std::string_view email, std::string_view password,
                                                 std::string_view deviceID) {
    Result<std::string> e = Security::Encrypt(email);
    Result<std::string> p = Security::Encrypt(password);
    // When both encryptions fail, the email's error is the one reported.
    if (!e || !p) return Result<HttpFormFields>::Fail(e ? p.Error() : e.Error());
    return HttpFormFields{{"email", *e},
                          {"password", *p},
                          {"device_id", std::string(deviceID)},
                          {"product", std::string(MasterController::PRODUCT)}};
}

Result<HttpFormFields> AccountAnswers::SessionForm(const MasterController& account) {
    Result<std::string> id = Security::Encrypt(std::to_string(account.userID));
    // A failed encryption ends here, so the id is never sent as plain text in its place.
    if (!id) return Result<HttpFormFields>::Fail(id.Error());
    return HttpFormFields{{"user_id", *id},
                          {"communication_token", account.communicationToken},
                          {"product", std::string(MasterController::PRODUCT)},
                          {"device_id", account.deviceID}};
}

Result<LoginAnswer> AccountAnswers::ReadLoginAnswer(std::string_view body) {
    Result<std::string> plain = Security::Decrypt(body);
    if (!plain) return Result<LoginAnswer>::Fail("login answer is not cipher text: " + plain.Error());
    // The false turns exceptions off, so bad JSON arrives as a discarded value. The object check
    // matters because the members are looked up by name.
    const nlohmann::json j = nlohmann::json::parse(*plain, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return Result<LoginAnswer>::Fail("login answer is not a JSON object");
    // The screen name is trimmed before it is cut, so leading spaces do not use up the limit.
    return LoginAnswer{MemberText(j, "status"), MemberText(j, "userid"),
                       CutToCharacters(Trim(MemberText(j, "screenname"))), MemberText(j, "passkey")};
}

// Splits the reply at the bars and drops empty pieces, so "1||abc" reads like "1|abc". Only a
// first piece of exactly "1" makes the answer valid; an empty body does not.
PasskeyAnswer AccountAnswers::ReadPasskeyAnswer(std::string_view body) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= body.size()) {
        const size_t bar = body.find('|', start);
        const size_t end = bar == std::string_view::npos ? body.size() : bar;
        if (end > start) parts.push_back(body.substr(start, end - start));
        if (bar == std::string_view::npos) break;
        start = bar + 1;
    }
    PasskeyAnswer answer;
    if (parts.empty() || parts[0] != "1") return answer;
    answer.valid = true;
    // A key that is absent or cannot be decrypted leaves newKey as it was, yet the answer stays
    // valid, so callers must check newKey on its own.
    if (parts.size() > 1)
        if (Result<std::string> key = Security::Decrypt(parts[1])) answer.newKey = std::move(key).Value();
    return answer;
}

// Gives 0 for text that is not wholly a 32-bit integer, such as "", "12a" or "3000000000", so 0
// cannot be told apart from a failure.
int32_t AccountAnswers::ParseUserId(std::string_view text) {
    int32_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return 0;
    return value;
}

} // namespace bakery
