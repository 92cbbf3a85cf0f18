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
    // Shows a folder in the desktop's file manager (through the same opener); remembered
    // in Opened() like an address.
    static void OpenFolder(const std::string& path);
    // The program that opens things, "xdg-open" unless a test puts its own in.
    static void SetLauncher(const std::string& program);
    static void AllowLaunch(bool allow);
    static const std::vector<std::string>& Opened();
    static void ClearOpened();
};

} // namespace bakery
