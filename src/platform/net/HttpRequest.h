#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace bakery {

// Header lines and form fields keep the caller's order on the wire.
using HttpHeaders = std::vector<std::pair<std::string, std::string>>;
using HttpFormFields = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post };

// One request as handed to the client. A Post carries an already encoded body.
struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    HttpHeaders headers;
    std::string body;
    std::string contentType;
    // Tighter limits for this request; 0 keeps the client's.
    double totalTimeoutSeconds = 0;
    std::size_t maxBodyBytes = 0;

    // Fields become name=value pairs joined by '&', each side percent-encoded.
    static std::string EncodeForm(const HttpFormFields& fields);
    // A form field carried as a header, for a request whose body is a file:
    // "user_id" becomes "Bakery-User-Id".
    static std::string FieldHeader(std::string_view field);
    // A POST of the fields as application/x-www-form-urlencoded, whose answer may be
    // no larger than maxBodyBytes (0: the client's limit).
    static HttpRequest FormPost(const std::string& url, const HttpFormFields& fields, std::size_t maxBodyBytes = 0);
};

} // namespace bakery
