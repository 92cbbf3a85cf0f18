#pragma once
#include <string>

#include "platform/ui/Graphic.h"

namespace bakery {

// A picture from the asset archives, optionally filled only in part (timers,
// progress rings) or drawn nine-sliced with fixed borders.
class Image : public Graphic {
public:
    enum class FillMethod { None, Horizontal, Vertical, Radial360 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
    // Radial360: 0 bottom, 1 right, 2 top, 3 left (where the sweep starts).
    struct Border {
        float left = 0, bottom = 0, right = 0, top = 0;
        bool operator==(const Border&) const = default;
    };

    std::string sprite; // asset name; empty draws a plain rectangle of the colour
    FillMethod fillMethod = FillMethod::None;
    int fillOrigin = 0;
    bool fillClockwise = true;
    bool preserveAspect = false;
    bool sliced = false;
    Border border; // in layout units, used when sliced

    float GetFillAmount() const { return fillAmount_; }
    void SetFillAmount(float amount);

private:
    float fillAmount_ = 1;
};

} // namespace bakery
