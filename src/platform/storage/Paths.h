#pragma once
#include <string>

namespace bakery {

// Where the game keeps its files, after the XDG base directory rules. A data folder
// given on the command line replaces the data location (and holds the others too,
// so a test run never touches the user's home).
class Paths {
public:
    static void SetDataDirOverride(const std::string& dir);
    static std::string DataDir();     // saves, log
    static std::string CacheDir();    // downloaded archives
    static std::string ConfigDir();   // settings file
    static std::string PicturesDir(); // screenshots
    // Creates the folder and its parents; false when it cannot be made.
    static bool Ensure(const std::string& dir);
};

} // namespace bakery
