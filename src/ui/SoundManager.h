#pragma once
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace bakery {

class AudioSourceComponent;

// One name of the sound table and the source that plays it.
struct SoundLink {
    std::string hashName;
    Ref<AudioSourceComponent> audioSource;
};

// The one place sound effects are started by name; it also applies the two
// volume levels to the mixer and silences everything while the game is paused.
class SoundManager : public Component {
public:
    static constexpr const char* MUSIC_VOLUME_PARAM = "MusicVolume";
    static constexpr const char* SFX_VOLUME_PARAM = "SoundEffectsVolume";

    std::vector<SoundLink> sounds;
    bool isPaused = false;

    static SoundManager* SharedInstance();

    bool PlaySound(const std::string& hashName);
};

} // namespace bakery
