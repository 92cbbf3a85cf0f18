#pragma once
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

// The window benchmark reads its figures from what the programs print and log.

inline std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The number that follows `prefix` in `text`; 0 when there is none.
inline double NumberAfter(const std::string& text, const std::string& prefix) {
    const auto at = text.find(prefix);
    return at == std::string::npos ? 0 : std::atof(text.c_str() + at + prefix.size());
}
