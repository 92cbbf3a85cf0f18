#pragma once
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bakery {

// One request as the services see it, whatever carried it: the transport has
// already held it to its limits (head, body, time), so everything here is bounded.
struct ServiceRequest {
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    std::string method;
    std::string target; // as sent: path and query, still percent-encoded
    std::string path;   // target up to the '?'
    Pairs headers;      // in arrival order, names as sent
    std::string body;
    std::string peer; // the client's address, without the port
    // Query fields, then URL-encoded body fields, decoded, in order.
    Pairs fields;

    // Header names compare without case; the first of several is given.
    std::optional<std::string_view> Header(std::string_view name) const;
    std::size_t FieldCount(std::string_view name) const;
    // The first field of that name.
    std::optional<std::string_view> Field(std::string_view name) const;

    // "a=1&b=%20x+y": '+' is a space and bad escapes are kept as they came.
    static Pairs ParseForm(std::string_view text);
    // Fills path and fields from target, body and the content type.
    void ReadFields();
};

} // namespace bakery
