#include "ServiceRequest.h"

#include <strings.h>

namespace bakery {
namespace {

int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%' && i + 2 < text.size() && Hex(text[i + 1]) >= 0 && Hex(text[i + 2]) >= 0) {
            out += static_cast<char>(Hex(text[i + 1]) * 16 + Hex(text[i + 2]));
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace

std::optional<std::string_view> ServiceRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers)
        if (SameName(key, name)) return std::string_view(value);
    return std::nullopt;
}

std::size_t ServiceRequest::FieldCount(std::string_view name) const {
    std::size_t count = 0;
    for (const auto& field : fields) count += field.first == name;
    return count;
}

std::optional<std::string_view> ServiceRequest::Field(std::string_view name) const {
    for (const auto& [key, value] : fields)
        if (key == name) return std::string_view(value);
    return std::nullopt;
}

ServiceRequest::Pairs ServiceRequest::ParseForm(std::string_view text) {
    Pairs pairs;
    while (!text.empty()) {
        std::size_t end = text.find('&');
        std::string_view part = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (part.empty()) continue;
        std::size_t equals = part.find('=');
        if (equals == std::string_view::npos) pairs.emplace_back(Decode(part), std::string());
        else pairs.emplace_back(Decode(part.substr(0, equals)), Decode(part.substr(equals + 1)));
    }
    return pairs;
}

void ServiceRequest::ReadFields() {
    std::size_t question = target.find('?');
    path = target.substr(0, question);
    fields = question == std::string::npos ? Pairs() : ParseForm(std::string_view(target).substr(question + 1));
    std::string_view type = Header("Content-Type").value_or("");
    type = type.substr(0, type.find(';'));
    while (!type.empty() && type.back() == ' ') type.remove_suffix(1);
    if (SameName(type, "application/x-www-form-urlencoded"))
        for (auto& field : ParseForm(body)) fields.push_back(std::move(field));
}

} // namespace bakery
