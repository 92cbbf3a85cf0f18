#pragma once
#include <string>
#include <string_view>

#include "platform/system/Result.h"

namespace bakery {

// Text drawn from the system's cryptographic random source.
class SecureRandom {
public:
    // `count` characters, each uniform over `alphabet` (at most 256 characters).
    static Result<std::string> Text(size_t count, std::string_view alphabet);
};

} // namespace bakery
