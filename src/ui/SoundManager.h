#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class AudioSourceComponent;

// One name of the sound table and the source that plays it.
struct SoundLink {
    std::string hashName;
    Ref<AudioSourceComponent> audioSource;
};

// The one place sound effects are started by name; it also applies the two
// volume levels to the mixer and silences everything while the game is paused.
// The mixer is the one of the run's audio system.
class SoundManager : public Component {
public:
    static constexpr const char* MUSIC_VOLUME_PARAM = "MusicVolume";
    static constexpr const char* SFX_VOLUME_PARAM = "SoundEffectsVolume";
    static constexpr const char* MUSIC_VOLUME_KEY = "PlayerMusicVolume";
    static constexpr const char* SFX_VOLUME_KEY = "PlayerSFXVolume";
    // Both volumes of a save that has never set them.
    static constexpr float DEFAULT_VOLUME = 1.0f;
    // The level of both parameters while the game is paused.
    static constexpr float PAUSED_DB = -80;

    std::vector<SoundLink> sounds;
    bool isPaused = false;

    static SoundManager* SharedInstance();

    void Start() override;
    void Update(float dt) override;

    // Plays the sound from its beginning; false (and a warning) for a name not in
    // the table.
    bool PlaySound(const std::string& hashName);
    // `volume` is a slider position 0..1, applied as 20 x ln(volume) decibels.
    void SetVolume(const std::string& param, float volume);
    // The saved slider positions, onto the mixer.
    void LoadVolume();
};

} // namespace bakery
