#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class AudioSourceComponent;

// Pans the object's own looping sound by how far it is from the main camera:
// `leftCap` away sounds full right, `rightCap` away full left.
class SoundCameraPan : public Component {
public:
    static constexpr float REFRESH_EVERY = 0.1f;

    bool debug = false;
    float leftCap = 95;
    float rightCap = 105;
    Ref<AudioSourceComponent> currentAudio;
    float refreshTimer = 0;

    void Awake() override;
    void Update(float dt) override;
};

} // namespace bakery
