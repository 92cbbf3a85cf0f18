#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

#include "platform/ui/Image.h"

namespace bakery {

// A recipe's star level on its row of star pictures: the first `stars` lit.
inline void ShowStars(int32_t stars, const std::string& lit, const std::string& unlit,
                      std::initializer_list<Image*> images) {
    int32_t n = 0;
    for (Image* star : images) {
        ++n;
        if (star) star->sprite = stars >= n ? lit : unlit;
    }
}

} // namespace bakery
