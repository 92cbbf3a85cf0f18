#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/system/Result.h"

namespace bakery {

// A sound decoded whole, in the one format the audio device is opened with:
// 44,100 frames a second of 16-bit stereo, left and right interleaved.
struct SoundClip {
    static constexpr int kRate = 44100;
    static constexpr int kChannels = 2;
    // No sound of the game comes near this; a longer one is refused.
    static constexpr int kMaxSeconds = 600;

    std::vector<int16_t> samples;
    size_t Frames() const { return samples.size() / kChannels; }
};

// WAV (any format SDL reads) or Ogg Vorbis bytes, told apart by their first
// bytes, converted to the clip format. A damaged or cut file is refused with
// the reason.
Result<std::shared_ptr<const SoundClip>> DecodeSound(std::span<const uint8_t> bytes);

} // namespace bakery
