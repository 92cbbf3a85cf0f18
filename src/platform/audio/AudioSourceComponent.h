#pragma once
#include <memory>
#include <string>

#include "platform/scene/Component.h"
#include "platform/audio/AudioSource.h"

namespace bakery {

// A sound placed on a scene object. Its backend source comes from the run's audio
// system (AudioService) and its clip is read from the "sounds" archive on the first
// Play. It falls silent when its object is hidden or destroyed.
class AudioSourceComponent : public Component {
public:
    std::string clip;
    AudioBus bus = AudioBus::SoundEffects;
    bool loop = false;
    // Starts playing each time the object is shown.
    bool playOnAwake = false;
    float volume = 1;
    float pan = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    bool WantsUpdate() const override { return false; }

    // From the beginning, also when already playing. Nothing on a hidden object.
    void Play();
    void Stop();
    bool IsPlaying() const;
    double TimePlayed() const;
    // Limited to -1 (left) .. +1 (right).
    void SetPan(float value);
    float Pan() const;
    void SetVolume(float value);

    // Null until the audio system is there.
    AudioSource* Source() const { return source_.get(); }

private:
    AudioSource* EnsureSource();

    std::unique_ptr<AudioSource> source_;
};

} // namespace bakery
