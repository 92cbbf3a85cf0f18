#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Image;

// The strip of small lamps, one per oven in the session's order: locked, ready,
// free or baking, refreshed every two seconds.
class UI_OvenStatusIndicator : public Component {
public:
    static constexpr float REFRESH_EVERY = 2.0f;
    static constexpr float FIRST_REFRESH_AT = 1.95f;

    std::string OvenReady;
    std::string OvenBaking;
    std::string OvenAvailable;
    std::string OvenLocked;
    std::vector<Ref<Image>> indicators;
    float timer = 0;

    void Awake() override;
    void OnEnable() override { timer = FIRST_REFRESH_AT; }
    void Update(float dt) override;
    void Refresh();
};

} // namespace bakery
