#pragma once
#include <string>

#include "platform/system/Result.h"

namespace bakery {

// Random identifiers from the system's cryptographic source.
class Guid {
public:
    // A version-4 GUID in its 36-character lower-case form, 8-4-4-4-12.
    static Result<std::string> NewRandom();
};

} // namespace bakery
