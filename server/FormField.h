#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace bakery {

struct ServiceRequest;
struct ServiceResponse;

// Reading the game's forms defensively: a field counts only when it came exactly
// once and is no longer than the service allows, so a repeated or oversized field
// can never pick which of two values the service acts on.
class FormField {
public:
    static std::optional<std::string> Single(const ServiceRequest& request, const char* name, size_t maxLength);
    // Plain decimal digits with an optional leading "-", within [low, high].
    static std::optional<int64_t> Integer(const std::string& text, int64_t low, int64_t high);
    // Well-formed UTF-8 without control characters: text fit to store and show.
    static bool IsCleanText(const std::string& text);
    // Printable ASCII without spaces: how device ids and product names travel.
    static bool IsPlainWord(const std::string& text);
    // Longest fields the account services take: enciphered ones, and plain words.
    static constexpr size_t MaxCipherField = 2048;
    static constexpr size_t MaxPlainField = 128;
    // The characters of UTF-8 text (its bytes that start one).
    static size_t Characters(const std::string& text);
    // The answer to a request the service will not act on.
    static void Refuse(ServiceResponse& response, const std::string& reason, const std::string& body = {});
};

} // namespace bakery
