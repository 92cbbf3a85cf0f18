#include "FormField.h"

#include <httplib.h>

#include <charconv>

namespace bakery {

std::optional<std::string> FormField::Single(const httplib::Request& request, const char* name, size_t maxLength) {
    if (request.get_param_value_count(name) != 1) return std::nullopt;
    std::string value = request.get_param_value(name);
    if (value.size() > maxLength) return std::nullopt;
    return value;
}

std::optional<int64_t> FormField::Integer(const std::string& text, int64_t low, int64_t high) {
    if (text.empty() || text.size() > 20 || text[0] == '+') return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

void FormField::Refuse(httplib::Response& response, const std::string& reason, const std::string& body) {
    response.status = 400;
    response.set_content(body.empty() ? reason + "\n" : body, "text/plain");
}

} // namespace bakery
