#include "platform/net/HttpRequest.h"

#include <curl/curl.h>

namespace bakery {
namespace {

void AppendEscaped(std::string& out, const std::string& text) {
    char* escaped = curl_easy_escape(nullptr, text.data(), static_cast<int>(text.size()));
    if (escaped) {
        out += escaped;
        curl_free(escaped);
    }
}

} // namespace

std::string HttpRequest::EncodeForm(const HttpFormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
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
