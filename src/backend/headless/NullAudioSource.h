/*
 * Declares a silent source that holds just a playing flag and a start time.
 */
#pragma once
#include "platform/audio/AudioSource.h"

namespace bakery {

class NullAudio;

class NullAudioSource final : public AudioSource {
public:
    NullAudioSource(NullAudio& audio, std::string clip, AudioBus bus)
        : AudioSource(std::move(clip), bus), audio_(audio) {}

    void Play() override;
    void Stop() override { playing_ = false; }
    bool IsPlaying() const override;
    double TimePlayed() const override;

private:
    // Held by reference, so the audio system must outlive its sources.
    NullAudio& audio_;
    bool playing_ = false;
    double started_ = 0;
};

} // namespace bakery
