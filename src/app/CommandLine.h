#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace bakery {

// What the player or a test asked of one run of the game.
struct Options {
    bool headless = false;
    bool help = false;
    bool version = false;
    std::string dataDir;          // empty: the XDG data folder
    std::optional<uint64_t> seed; // random source seed
    double seconds = -1;          // headless: game seconds to run (<0: until the script ends, or 5)
    std::string script;           // headless: steps to play
    std::string screenshot;       // headless: PNG written at the end
    int screenshotScale = 1;
    double autoplayMinutes = 0;             // minutes of game time the bot plays, headless or in the window (0: no bot)
    std::string journal;                    // autoplay: what the player owns, frame by frame, into this file
    bool login = false;                     // open the account sign-in after loading, not the bakery
    std::string exportSave;                 // write the save to this file and exit
    std::string importSave;                 // check this file, make it the save and exit
    std::string saveFile;                   // start from a copy of this save
    std::vector<std::string> settingsFiles; // merged over settings.json, in this order
    bool server = false;                    // script: a bakery-server of its own on loopback

    // Whether game time goes in steps of exactly 1/60 s, as fast as the machine
    // allows, rather than with the clock on the wall: every headless run, and the
    // bot's play in the window too, so a run of N minutes is the same game there.
    bool FixedStep() const { return headless || autoplayMinutes > 0; }
};

struct ParseResult {
    Options options;
    std::string error; // non-empty: the arguments were wrong
};

// A day of game time: the longest run any test or recording needs.
constexpr double kMaxSeconds = 86400;
constexpr double kMaxAutoplayMinutes = kMaxSeconds / 60;

ParseResult ParseCommandLine(const std::vector<std::string>& args);
std::string HelpText();

} // namespace bakery
