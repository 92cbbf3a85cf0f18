#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "backend/sdl/SoundClip.h"

namespace bakery {

// The channels sounds play on and their sum into the device's buffer. It knows
// no device: SdlAudio holds the device's lock around every call, and Mix runs on
// the device's thread. A clip ending there is only marked as ended; the channel
// lets go of it on the next call from the game's side, so no memory is freed on
// the device's thread.
class ChannelMixer {
public:
    static constexpr int kMaxVolume = 128;

    explicit ChannelMixer(int channels);

    int Channels() const { return static_cast<int>(voices_.size()); }
    void Play(int channel, std::shared_ptr<const SoundClip> clip, bool loop);
    void Halt(int channel);
    // Every channel playing `clip` stops and lets go of it.
    void HaltClip(const SoundClip* clip);
    bool Playing(int channel) const;
    // 0 .. kMaxVolume.
    void SetVolume(int channel, int volume);
    // Each side 0 (silent) .. 255 (full).
    void SetPanning(int channel, uint8_t left, uint8_t right);

    // The first channel in [first, last] playing nothing, or -1.
    int FirstFree(int first, int last) const;
    // The channel in [first, last] that started playing longest ago, or -1.
    int Oldest(int first, int last) const;

    // Fills `frames` stereo frames with the sum of what plays, limited to 16 bits.
    void Mix(int16_t* out, size_t frames);

private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        size_t at = 0; // next frame
        bool loop = false;
        bool playing = false;
        int volume = kMaxVolume;
        uint8_t left = 255, right = 255;
        uint64_t started = 0;
    };
    bool Valid(int channel) const { return channel >= 0 && channel < Channels(); }

    std::vector<Voice> voices_;
    std::vector<int32_t> sum_;
    uint64_t plays_ = 0;
};

} // namespace bakery
