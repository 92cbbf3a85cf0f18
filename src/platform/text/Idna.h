#pragma once
#include <string>
#include <string_view>

#include "platform/system/Result.h"

namespace bakery {

// Internationalised domain names.
class Idna {
public:
    // The ASCII form of a UTF-8 domain name, label by label; fails when the name is
    // not a valid internationalised domain name.
    static Result<std::string> ToAscii(std::string_view domain);
};

} // namespace bakery
