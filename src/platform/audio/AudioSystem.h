#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "platform/audio/AudioBus.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/system/Result.h"

namespace bakery {

// Clips by name and the sources that play them. Sources must be destroyed
// before the system that made them.
class AudioSystem {
public:
    virtual ~AudioSystem() = default;

    // WAV or OGG bytes. A second load under a name replaces the first. A failure
    // names the clip.
    virtual Status LoadClip(const std::string& name, std::span<const uint8_t> bytes) = 0;
    virtual bool HasClip(const std::string& name) const = 0;
    // A source for a clip not (yet) loaded plays nothing until it is.
    virtual std::unique_ptr<AudioSource> CreateSource(const std::string& clip, AudioBus bus) = 0;

    AudioMixer& Mixer() { return mixer_; }

private:
    AudioMixer mixer_;
};

} // namespace bakery
