// libFuzzer target: whatever the maker's server answers (redeem word, login object,
// pass-key check, level report id) or a player types as an e-mail address, the client
// reads it without crashing, and what it accepts holds together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "online/LevelReport.h"
#include "online/Security.h"
#include "online/account/AccountAnswers.h"
#include "online/account/MasterController.h"
#include "online/account/RegexUtilities.h"

using namespace bakery;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    (void)Security::Decrypt(text, Security::KeyChain::RedeemCodeSubmission);
    (void)LevelReport::ParseId(text);
    (void)RegexUtilities().IsValidEmail(text);
    (void)AccountAnswers::ParseUserId(text);

    const PasskeyAnswer check = AccountAnswers::ReadPasskeyAnswer(text);
    if (!check.valid && !check.newKey.empty()) std::abort();

    // Raw, and enciphered so the JSON reading behind the cipher is reached too.
    (void)AccountAnswers::ReadLoginAnswer(text);
    Result<std::string> sealed = Security::Encrypt(text);
    if (!sealed) std::abort();
    Result<std::string> opened = Security::Decrypt(*sealed);
    if (!opened || *opened != text) std::abort();
    if (Result<LoginAnswer> login = AccountAnswers::ReadLoginAnswer(*sealed)) {
        const std::string& name = login->screenname;
        if (!name.empty() && (name.front() == ' ' || name.back() == ' ')) std::abort();
        (void)MasterController::IsUsableKey(login->passkey);
    }
    return 0;
}
