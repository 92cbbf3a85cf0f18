#pragma once
#include <string_view>

#include "platform/runtime/Event.h"
#include "platform/audio/AudioBus.h"

namespace bakery {

// Two exposed levels in decibels, one per bus. At the floor a bus is silent,
// not merely quiet.
class AudioMixer {
public:
    static constexpr const char* kMusicVolume = "MusicVolume";
    static constexpr const char* kSoundEffectsVolume = "SoundEffectsVolume";
    static constexpr float kFloorDb = -80;
    static constexpr float kCeilingDb = 20;

    // False for a name that is not exposed or a value that is not a number.
    // Minus infinity (the level of a slider at 0) lands on the floor.
    bool SetFloat(std::string_view name, float decibels);
    bool GetFloat(std::string_view name, float& decibels) const;

    float Decibels(AudioBus bus) const { return bus == AudioBus::Music ? music_ : effects_; }
    // The factor a bus's samples are multiplied by.
    float Gain(AudioBus bus) const { return DecibelsToGain(Decibels(bus)); }
    static float DecibelsToGain(float decibels);

    // Raised with the bus whose level changed.
    Event<AudioBus> changed;

private:
    float music_ = 0;
    float effects_ = 0;
};

} // namespace bakery
