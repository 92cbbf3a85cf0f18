#pragma once
#include "platform/scene/Component.h"

namespace bakery {

// A black full-screen overlay whose opacity goes from `start` to `end` over
// `duration` (none: at once); a fade that ends clear removes its own object.
class Fade : public Component {
public:
    float duration = 3;
    float start = 1;
    float end = 0;
    float tFade = 0;
    float alpha = 1;

    void Awake() override;
    void Update(float dt) override;
};

} // namespace bakery
