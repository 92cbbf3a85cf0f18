#pragma once
#include <string>

namespace bakery {

// What the build says about the program.
struct AppInfo {
    static std::string ProductName();
    static std::string Version();
    static std::string Identifier();
};

} // namespace bakery
