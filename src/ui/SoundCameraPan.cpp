/*
 * Turns the distance between the main camera and this object into a stereo pan for the source
 * found in Awake, at intervals of just over REFRESH_EVERY while it plays.
 */
#include "ui/SoundCameraPan.h"

#include <cmath>
#include <sstream>

#include "platform/scene/Camera.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/audio/AudioSourceComponent.h"
#include "ui/ExtensionMethods.h"

namespace bakery {

void SoundCameraPan::Awake() {
    currentAudio = Ref<AudioSourceComponent>(GetGameObject()->GetComponent<AudioSourceComponent>());
}

void SoundCameraPan::Update(float dt) {
    AudioSourceComponent* audio = currentAudio.Get();
    if (!audio || !audio->IsPlaying()) return;
    refreshTimer += dt;
    if (refreshTimer <= REFRESH_EVERY) return;
    refreshTimer = 0;
    const Camera* camera = Camera::Main();
    if (!camera) return;
    const Vec2 layout = GetGameObject()->rect.WorldPosition();
    // Layout units are divided by 100 to compare with the camera's position.
    const Vec2 apart = camera->Position() - Vec2{layout.x / 100.0f, layout.y / 100.0f};
    const float distance = std::hypot(apart.x, apart.y);
    // With caps of 95 and 105, a distance of 97.5 gives 0.5 and 100 gives 0.
    const float pan = ExtensionMethods::Remap(distance, leftCap, rightCap, 1, -1);
    audio->SetPan(pan);
    if (debug) {
        std::ostringstream line;
        line << distance << " -> " << pan;
        Log::Info(line.str());
    }
}

} // namespace bakery
