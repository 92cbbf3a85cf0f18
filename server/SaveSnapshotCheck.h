#pragma once
#include "SaveVault.h"

#include <string>

namespace bakery {

// An uploaded save is taken only when the game itself would import it: the same
// checks of the file (a sound store holding a started game, its values in the ranges
// the game holds), on a private copy in
// the temporary folder that is removed again whatever the verdict.
class SaveSnapshotCheck {
public:
    // A few MB: a long-played save is a few hundred KB.
    static constexpr size_t kMaxBytes = 4 * 1024 * 1024;

    struct Verdict {
        enum Kind { Accepted, TooLarge, Refused } kind = Refused;
        std::string reason;         // for the player and the log, when not accepted
        SaveVault::Summary summary; // for Accepted: level, cash, played time and size
    };
    static Verdict Judge(const std::string& bytes);
};

} // namespace bakery
