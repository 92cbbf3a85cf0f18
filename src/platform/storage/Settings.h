#pragma once
#include <string>

namespace bakery {

// Settings of an installation, read once at start from "settings.json" in the
// config folder over compiled-in defaults. The player does not change these in
// the game; an installer, a tester or a server operator does.
struct Settings {
    // The maker's services (notifications, time, codes, accounts).
    std::string serverUrl = "http://127.0.0.1:8080";
    // Archives: <archiveBaseUrl>/<archiveDirectory>/<archiveVersion>/Android/<name>.
    // Empty base: the archives built next to the program, through file://.
    std::string archiveBaseUrl;
    std::string archiveDirectory = "bakery";
    std::string archiveVersion = "1";
    // "", "1x", "2x" or "4x": forces the texture variant.
    std::string textureVariant;
    // The sound driver: empty lets the system choose, "none" plays no sound.
    // SDL_AUDIODRIVER in the environment wins over it.
    std::string audioDriver;
    double httpConnectTimeoutSeconds = 10;
    double httpTotalTimeoutSeconds = 60;

    // Loads the file if there is one; errors are logged and the defaults kept.
    static Settings Load(const std::string& path);
    // The folder of the running program (for the archives built beside it).
    static std::string ProgramDir();
    std::string ArchiveBase() const;

    static Settings& Current();
};

} // namespace bakery
