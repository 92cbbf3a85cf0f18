#pragma once
#include <string>
#include <vector>

namespace bakery {

// Opens addresses in the desktop's browser. Every address asked for is remembered
// (tests and headless runs read them); a desktop launch happens only once the
// program has allowed it, and only for http, https and store addresses.
class Browser {
public:
    static void Open(const std::string& url);
    static void AllowLaunch(bool allow);
    static const std::vector<std::string>& Opened();
    static void ClearOpened();
};

} // namespace bakery
