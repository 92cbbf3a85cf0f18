#pragma once
#include <cctype>
#include <cstdint>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace bakery::test {

// The object at `path` in a printed scene state, or null.
inline const nlohmann::json* StateObject(const nlohmann::json& state, const std::string& path) {
    const nlohmann::json* level = &state["objects"];
    const nlohmann::json* found = nullptr;
    std::stringstream names(path);
    for (std::string name; std::getline(names, name, '/');) {
        found = nullptr;
        for (const auto& o : *level)
            if (o.value("name", "") == name) {
                found = &o;
                break;
            }
        if (!found) return nullptr;
        level = found->contains("children") ? &(*found)["children"] : level;
    }
    return found;
}

// The last `state` report a run printed.
inline nlohmann::json LastState(const std::string& output) {
    nlohmann::json state;
    std::stringstream lines(output);
    for (std::string line; std::getline(lines, line);)
        if (line.rfind("{\"cash\"", 0) == 0) state = nlohmann::json::parse(line, nullptr, false);
    return state;
}

// "$1,234.56" as 123456 cents; -1 for a text without digits.
inline int64_t Cents(const std::string& amount) {
    std::string digits;
    for (char c : amount)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    return digits.empty() ? -1 : std::stoll(digits);
}

} // namespace bakery::test
