#pragma once
#include <string_view>

namespace bakery {

// The e-mail check of the login screen. The domain is first put in its ASCII form
// under the rules for internationalised domain names; then the whole address must
// follow the usual grammar of a local part and a domain, letter case ignored.
class RegexUtilities {
public:
    bool invalid = false;

    bool IsValidEmail(std::string_view strIn);
};

} // namespace bakery
