#pragma once
#include <chrono>

#include "platform/audio/AudioSource.h"

namespace bakery {

class SdlAudio;

// A source holds at most one mixer channel; a busy group may take it back for
// another source, which ends this one's sound.
class SdlAudioSource final : public AudioSource {
public:
    SdlAudioSource(SdlAudio& audio, std::string clip, AudioBus bus);
    ~SdlAudioSource() override;

    void Play() override;
    void Stop() override;
    bool IsPlaying() const override;
    double TimePlayed() const override;

    // Volume times the bus level, onto the channel.
    void ApplyVolume();

protected:
    void OnPanChanged() override;
    void OnVolumeChanged() override { ApplyVolume(); }

private:
    bool HasChannel() const;

    SdlAudio& audio_;
    int channel_ = -1;
    std::chrono::steady_clock::time_point started_;
};

} // namespace bakery
