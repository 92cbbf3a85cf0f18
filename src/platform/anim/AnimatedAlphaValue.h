#pragma once
#include "platform/Component.h"

namespace bakery {

// Holds the opacity an alpha track last wrote, until the UI's own opacity
// component takes that role in SetAnimatedAlpha.
class AnimatedAlphaValue : public Component {
public:
    float alpha = 1;
};

} // namespace bakery
