#pragma once
#include <string>
#include <vector>

#include "core/Money.h"

namespace bakery {

// One look of a decoration part: a picture for each decorated image of the part,
// addressed by the image's sprite index, and what switching to it costs.
struct Theme {
    std::string themeHashName; // what the save keeps
    Money cost;
    std::vector<std::string> sprites;

    // The picture for `spriteIndex`; an index past the end falls back to the last
    // picture (with a warning), a theme without pictures gives none.
    const std::string* GetSprite(int spriteIndex) const;
};

} // namespace bakery
