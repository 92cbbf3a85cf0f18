/*
 * Keeps one voice per channel and adds the playing ones into an output buffer. Play rewinds a
 * voice and numbers it, Mix moves it on and wraps or ends it, and Halt drops its clip. Volume and
 * panning belong to the channel and carry over from one clip to the next.
 */
#include "backend/sdl/ChannelMixer.h"

#include <algorithm>

namespace bakery {

ChannelMixer::ChannelMixer(int channels) : voices_(size_t(std::max(channels, 0))) {}

void ChannelMixer::Play(int channel, std::shared_ptr<const SoundClip> clip, bool loop) {
    if (!Valid(channel)) return;
    Voice& v = voices_[size_t(channel)];
    v.clip = std::move(clip);
    v.at = 0;
    v.loop = loop;
    // A null or empty clip never counts as playing, so Mix can read the samples without checking.
    v.playing = v.clip && v.clip->Frames() > 0;
    // A running number instead of a time: Oldest looks for the smallest.
    v.started = ++plays_;
}

void ChannelMixer::Halt(int channel) {
    if (!Valid(channel)) return;
    voices_[size_t(channel)].playing = false;
    voices_[size_t(channel)].clip.reset();
}

void ChannelMixer::HaltClip(const SoundClip* clip) {
    for (int c = 0; c < Channels(); ++c)
        if (voices_[size_t(c)].clip.get() == clip) Halt(c);
}

bool ChannelMixer::Playing(int channel) const { return Valid(channel) && voices_[size_t(channel)].playing; }

void ChannelMixer::SetVolume(int channel, int volume) {
    if (Valid(channel)) voices_[size_t(channel)].volume = std::clamp(volume, 0, kMaxVolume);
}

void ChannelMixer::SetPanning(int channel, uint8_t left, uint8_t right) {
    if (!Valid(channel)) return;
    voices_[size_t(channel)].left = left;
    voices_[size_t(channel)].right = right;
}

int ChannelMixer::FirstFree(int first, int last) const {
    for (int c = std::max(first, 0); c <= last && c < Channels(); ++c)
        if (!voices_[size_t(c)].playing) return c;
    return -1;
}

int ChannelMixer::Oldest(int first, int last) const {
    int oldest = -1;
    for (int c = std::max(first, 0); c <= last && c < Channels(); ++c) {
        const Voice& v = voices_[size_t(c)];
        if (v.playing && (oldest < 0 || v.started < voices_[size_t(oldest)].started)) oldest = c;
    }
    return oldest;
}

void ChannelMixer::Mix(int16_t* out, size_t frames) {
    // Summed in 32 bits and limited only at the end, so loud voices can cancel out before
    // clipping.
    sum_.assign(frames * SoundClip::kChannels, 0);
    for (Voice& v : voices_) {
        if (!v.playing) continue;
        const std::vector<int16_t>& samples = v.clip->samples;
        const size_t length = v.clip->Frames();
        // Volume and side in one factor, out of 128 x 255.
        const int32_t left = v.volume * v.left, right = v.volume * v.right;
        for (size_t f = 0; f < frames && v.playing; ++f) {
            // The largest product, 32768 x 128 x 255 = 1,069,547,520, still fits 32 bits.
            sum_[2 * f] += samples[2 * v.at] * left / (kMaxVolume * 255);
            sum_[2 * f + 1] += samples[2 * v.at + 1] * right / (kMaxVolume * 255);
            // At the clip's end a loop goes on from frame 0 within the same buffer; otherwise the
            // inner loop stops.
            if (++v.at < length) continue;
            v.at = 0;
            v.playing = v.loop;
        }
    }
    for (size_t i = 0; i < sum_.size(); ++i) out[i] = static_cast<int16_t>(std::clamp(sum_[i], -32768, 32767));
}

} // namespace bakery
