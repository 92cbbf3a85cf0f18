#pragma once
#include <string>
#include <string_view>

#include "platform/system/Result.h"

namespace bakery {

// Standard Base64: "+" and "/", "=" fill, no line breaks.
class Base64 {
public:
    static std::string Encode(std::string_view bytes);
    // Strict inside: only the alphabet, a length that is a multiple of 4, fill only at
    // the end. Spaces, tabs and line breaks around the text are not part of it.
    static Result<std::string> Decode(std::string_view text);
};

} // namespace bakery
