#pragma once
#include <cstdint>

namespace bakery {

// The cookbook's change counter. Anything that changes what the cookbook shows
// (a purchase, the shop opening over it) raises it, and every cookbook piece that
// saw an older value rebuilds itself in its next frame.
class POPUP_CookBook {
public:
    static inline int32_t ui_update_code = 0;
};

} // namespace bakery
