#pragma once
#include <string>

#include "platform/audio/AudioBus.h"

namespace bakery {

// Plays one clip on one bus. It never overlaps itself: Play while playing
// starts again from the beginning.
class AudioSource {
public:
    AudioSource(std::string clip, AudioBus bus) : clip_(std::move(clip)), bus_(bus) {}
    virtual ~AudioSource() = default;
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    virtual void Play() = 0;
    virtual void Stop() = 0;
    virtual bool IsPlaying() const = 0;
    // Seconds since the current playing started; 0 when not playing.
    virtual double TimePlayed() const = 0;

    const std::string& Clip() const { return clip_; }
    AudioBus Bus() const { return bus_; }

    bool Loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // -1 full left .. +1 full right; values beyond are limited.
    float Pan() const { return pan_; }
    void SetPan(float pan);
    // 0..1, on top of the bus level.
    float Volume() const { return volume_; }
    void SetVolume(float volume);

protected:
    virtual void OnPanChanged() {}
    virtual void OnVolumeChanged() {}

private:
    std::string clip_;
    AudioBus bus_;
    bool loop_ = false;
    float pan_ = 0;
    float volume_ = 1;
};

} // namespace bakery
