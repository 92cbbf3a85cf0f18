#pragma once
#include <httplib.h>

#include <string>
#include <utility>
#include <vector>

namespace bakery::test {

using FormFields = std::vector<std::pair<std::string, std::string>>;

struct FormAnswer {
    int status = 0; // 0: no answer at all
    std::string body;
};

// One URL-encoded form POST to the server under test, fields in the given order.
inline FormAnswer PostForm(httplib::Client& client, const std::string& path, const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += httplib::detail::encode_query_param(name) + "=" + httplib::detail::encode_query_param(value);
    }
    auto result = client.Post(path, body, "application/x-www-form-urlencoded");
    if (!result) return {};
    return {result->status, result->body};
}

inline FormAnswer PostForm(int port, const std::string& path, const FormFields& fields) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    return PostForm(client, path, fields);
}

} // namespace bakery::test
