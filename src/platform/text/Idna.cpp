#include "platform/text/Idna.h"

#include <cstdlib>

#include <idn2.h>

namespace bakery {

Result<std::string> Idna::ToAscii(std::string_view domain) {
    const std::string input(domain);
    if (input.find('\0') != std::string::npos) return Result<std::string>::Fail("domain contains a NUL byte");
    char* out = nullptr;
    // Transitional processing keeps the older, label-by-label conversion of the first IDNA rules.
    const int rc = idn2_to_ascii_8z(input.c_str(), &out, IDN2_NFC_INPUT | IDN2_TRANSITIONAL);
    if (rc != IDN2_OK) {
        if (out) idn2_free(out);
        return Result<std::string>::Fail(idn2_strerror(rc));
    }
    std::string ascii(out);
    idn2_free(out);
    return ascii;
}

} // namespace bakery
