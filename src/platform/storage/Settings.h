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
    // A game waits seconds, not minutes: a server that answers at all connects at once.
    double httpConnectTimeoutSeconds = 3;
    double httpTotalTimeoutSeconds = 20;
    // Values outside these ranges are brought inside them, with a warning.
    static constexpr double kMinConnectSeconds = 0.1, kMaxConnectSeconds = 30;
    static constexpr double kMinTotalSeconds = 0.5, kMaxTotalSeconds = 600;

    // Cipher key texts. The maker's server holds the same two message keys; the two
    // preference keys must never change, or enciphered entries can no longer be found.
    std::string defaultPrivateKey = "7c1e5f03ab8d4e62b90f1a7d3c5e8b24";
    std::string redeemCodeSubmissionPrivateKey = "e8f27a4c19d05b3e6a7c2f81d49b0e53";
    std::string preferenceKeyEncryptionKey = "Qm7rTz2Wb-Kx9LpN4vHs-Jd6GfY8cEaU";
    std::string preferenceValueEncryptionKey = "Hn3Bw-Zq8Rt5Mk1Ye7Vu-Dc4Sx9Pg2Ja";
    // The account server, ending in "/", and its web pages. Empty: serverUrl (so the
    // account traffic is enciphered whenever the maker's services are on HTTPS).
    std::string accountServerUrl;
    std::string accountWebUrl;
    // Where the account's save snapshots go. Empty: serverUrl, the address of the
    // maker's HTTPS services, not the plain account server (a save is the player's).
    std::string accountSavesUrl;
    // The maker's support page and the store page for rating, "{0}" standing for the
    // application identifier. Empty support page: serverUrl + "/support".
    std::string supportUrl;
    std::string ratingUrl = "market://details?id={0}";
    // The maker's web site (this game's page and the contact page). Empty: serverUrl.
    std::string websiteUrl;

    // The rewarded videos, played locally from the game's own art. Testers force
    // their outcomes: never ready, failing to start, or skipped a second in.
    std::string advertisingGameId = "bakery-house-1";
    bool houseVideoReady = true;
    bool houseVideoFails = false;
    bool houseVideoSkips = false;
    double houseVideoSeconds = 8;
    static constexpr double kMinVideoSeconds = 5, kMaxVideoSeconds = 15;

    // Loads the file if there is one over `base`; errors are logged and what `base`
    // holds is kept.
    static Settings Load(const std::string& path, Settings base);
    static Settings Load(const std::string& path);
    // The folder of the running program (for the archives built beside it).
    static std::string ProgramDir();
    // The built archives: beside the program in a build tree, else in share/bakery of the
    // prefix the program runs from (an installation moved as a whole still finds them),
    // else in the data folder of the prefix it was built for.
    static std::string ArchiveDir();
    std::string ArchiveBase() const;
    std::string AccountServer() const;
    std::string AccountWeb() const;
    // The save services' base, ending in "/".
    std::string AccountSaves() const;
    std::string SupportPage() const;
    std::string Website() const;

    static Settings& Current();
};

} // namespace bakery
