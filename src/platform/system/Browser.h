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
    // in Opened() like an address. False when the opener could not be started, so the
    // caller can tell the player; true when launching is not allowed (nothing was tried).
    static bool OpenFolder(const std::string& path);
    // The program that opens things, "xdg-open" unless a test puts its own in.
    static void SetLauncher(const std::string& program);
    static const std::string& Launcher();
    static void AllowLaunch(bool allow);
    static const std::vector<std::string>& Opened();
    static void ClearOpened();
};

} // namespace bakery
