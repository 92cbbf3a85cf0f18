#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/net/HttpRequest.h"
#include "platform/system/Result.h"

namespace bakery {

class MasterController;

struct LoginAnswer {
    std::string status;
    std::string userid;
    std::string screenname; // white space trimmed at both ends
    std::string passkey;
};

struct PasskeyAnswer {
    bool valid = false; // first part "1"
    std::string newKey; // deciphered second part; empty when missing or unreadable
};

// The account server's forms and answers, apart from the screens that use them, so
// every kind of answer can be tried without a network.
class AccountAnswers {
public:
    // The largest answer an account script gives (an enciphered JSON object of four
    // short members): a larger one is refused while it arrives.
    static constexpr std::size_t kMaxAnswerBytes = 4096;
    // A screen name has at most this many characters (as the join page takes them);
    // a longer one from a peer is cut there before anything keeps it.
    static constexpr std::size_t kMaxScreenNameChars = 32;
    static Result<HttpFormFields> LoginForm(std::string_view email, std::string_view password,
                                            std::string_view deviceID);
    // The four fields of the pass-key check and of the logout.
    static Result<HttpFormFields> SessionForm(const MasterController& account);
    // Fails when the body is not cipher text under the default key or not a JSON object.
    static Result<LoginAnswer> ReadLoginAnswer(std::string_view body);
    static PasskeyAnswer ReadPasskeyAnswer(std::string_view body);
    // A whole decimal number of at most 32 bits, or 0.
    static int32_t ParseUserId(std::string_view text);
};

} // namespace bakery
