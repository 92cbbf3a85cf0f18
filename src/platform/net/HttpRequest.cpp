/*
 * Builds the encoded body and the header names for sending form fields. FormPost passes its fields
 * through EncodeForm, which escapes each name and value separately, so a '&' or '=' inside one
 * cannot split a pair.
 */
#include "platform/net/HttpRequest.h"

#include <curl/curl.h>

#include <cctype>

namespace bakery {
namespace {

void AppendEscaped(std::string& out, const std::string& text) {
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped) {
        out += escaped;
        // The escaped copy is allocated by curl, so curl_free must release it.
        curl_free(escaped);
    }
}

} // namespace

std::string HttpRequest::EncodeForm(const HttpFormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        // Even a field with an empty name adds '=', so only the first pair goes without a
        // separator.
        if (!body.empty()) body += '&';
        AppendEscaped(body, name);
        body += '=';
        AppendEscaped(body, value);
    }
    return body;
}

HttpRequest HttpRequest::FormPost(const std::string& url, const HttpFormFields& fields, std::size_t maxBodyBytes) {
    HttpRequest request;
    request.method = HttpMethod::Post;
    request.url = url;
    request.body = EncodeForm(fields);
    request.contentType = "application/x-www-form-urlencoded";
    request.maxBodyBytes = maxBodyBytes;
    return request;
}

} // namespace bakery

namespace bakery {

std::string HttpRequest::FieldHeader(std::string_view field) {
    std::string name = "Bakery";
    bool capital = true;
    // The leading '-' separates the prefix and capitalises the first letter; "a__b" gives
    // "Bakery-A--B".
    for (char c : "-" + std::string(field)) {
        if (c == '_' || c == '-') {
            name += '-';
            capital = true;
        } else {
            name += capital ? static_cast<char>(std::toupper(static_cast<unsigned char>(c))) : c;
            capital = false;
        }
    }
    return name;
}

} // namespace bakery
