/*
 * Checks an address by scanning its characters once the domain is in ASCII form. IsValidEmail
 * splits the text at the first '@', then needs one of two local forms and one of two domain forms
 * to match. The helpers keep no state; the only thing remembered between calls is the `invalid`
 * flag.
 */
#include "online/account/RegexUtilities.h"

#include <string>

#include "platform/text/Idna.h"

namespace bakery {
namespace {

// Hand-written rather than a regular expression: linear time whatever is typed.

bool IsAlnum(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Letters of other scripts count as word characters.
bool IsWord(char c) { return IsAlnum(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }

bool IsLocalSymbol(char c) { return std::string_view("-!#$%&'*+/=?^{}|~`").find(c) != std::string_view::npos; }

// At least one character must stand between the quotes, and the last of them may not be a
// backslash, which would escape the closing quote.
bool ValidQuotedLocal(std::string_view s) {
    return s.size() >= 3 && s.front() == '"' && s.back() == '"' && s[s.size() - 2] != '\\';
}

// The ends must be ASCII letters or digits, so the loop visits inner characters only and s[i + 1]
// stays in range: "a.b" passes, "a..b" fails at its first dot, "a" skips the loop.
bool ValidDotLocal(std::string_view s) {
    if (s.empty() || !IsAlnum(s.front()) || !IsAlnum(s.back())) return false;
    for (size_t i = 1; i + 1 < s.size(); ++i) {
        const char c = s[i];
        if (c == '.') {
            if (s[i + 1] == '.') return false;
        } else if (!IsWord(c) && !IsLocalSymbol(c)) {
            return false;
        }
    }
    return true;
}

bool ValidAddressLiteral(std::string_view s) {
    if (s.size() < 2 || s.front() != '[' || s.back() != ']') return false;
    s = s.substr(1, s.size() - 2);
    // Each round eats one group from the front, and the first three must be followed by a dot;
    // text left after the fourth fails the final test.
    for (int group = 0; group < 4; ++group) {
        size_t digits = 0;
        while (digits < s.size() && IsDigit(s[digits])) ++digits;
        if (digits < 1 || digits > 3) return false;
        s.remove_prefix(digits);
        if (group < 3) {
            if (s.empty() || s.front() != '.') return false;
            s.remove_prefix(1);
        }
    }
    return s.empty();
}

bool ValidLastLabel(std::string_view s) {
    if (s.size() < 2 || s.size() > 24 || !IsAlnum(s.front()) || !IsAlnum(s.back())) return false;
    for (char c : s)
        if (!IsAlnum(c) && c != '-') return false;
    return true;
}

bool ValidLabels(std::string_view s) {
    const size_t lastDot = s.rfind('.');
    if (lastDot == std::string_view::npos) return false;
    if (!ValidLastLabel(s.substr(lastDot + 1))) return false;
    // The head keeps its trailing dot ("mail.example." for "mail.example.com"), so the find below
    // succeeds in each round and remove_prefix stays within the text.
    std::string_view head = s.substr(0, lastDot + 1);
    while (!head.empty()) {
        const size_t dot = head.find('.');
        const std::string_view label = head.substr(0, dot);
        if (label.empty() || !IsAlnum(label.front())) return false;
        for (char c : label)
            if (!IsWord(c) && c != '-') return false;
        head.remove_prefix(dot + 1);
    }
    return true;
}

} // namespace

bool RegexUtilities::IsValidEmail(std::string_view strIn) {
    // Reset because the member outlives the call; afterwards it tells a failed domain conversion
    // from a plain grammar mismatch.
    invalid = false;
    if (strIn.empty()) return false;
    const size_t at = strIn.find('@');
    if (at == std::string_view::npos || at + 1 >= strIn.size()) return false;
    const std::string_view local = strIn.substr(0, at);
    std::string domain(strIn.substr(at + 1));
    // An address literal is not a name, so it has no other form to take.
    if (domain.front() != '[') {
        Result<std::string> ascii = Idna::ToAscii(domain);
        if (!ascii) invalid = true;
        else domain = std::move(ascii).Value();
    }
    if (invalid) return false;
    if (!ValidQuotedLocal(local) && !ValidDotLocal(local)) return false;
    return ValidAddressLiteral(domain) || ValidLabels(domain);
}

} // namespace bakery
