/*
 * Plays one clip on a mixer channel borrowed from SdlAudio. Play takes a channel unless it still
 * owns one, then puts volume, pan and clip on it. The number in channel_ is kept even after the
 * channel has gone to another source, so what touches it elsewhere asks HasChannel first.
 */
#include "backend/sdl/SdlAudioSource.h"

#include <algorithm>
#include <cmath>

#include "backend/sdl/SdlAudio.h"

namespace bakery {

SdlAudioSource::SdlAudioSource(SdlAudio& audio, std::string clip, AudioBus bus)
    : AudioSource(std::move(clip), bus), audio_(audio) {}

SdlAudioSource::~SdlAudioSource() {
    if (HasChannel()) audio_.Halt(channel_);
    audio_.Release(channel_, this);
}

bool SdlAudioSource::HasChannel() const { return audio_.Owns(channel_, this); }

void SdlAudioSource::Play() {
    std::shared_ptr<const SoundClip> clip = audio_.Clip(Clip());
    if (!clip) return;
    if (HasChannel()) audio_.Halt(channel_); // again from the start, never twice at once
    else channel_ = audio_.TakeChannel(Bus(), this);
    // Volume and pan go on before the sound starts, so its first samples already have them.
    ApplyVolume();
    OnPanChanged();
    audio_.Play(channel_, std::move(clip), Loop());
    started_ = std::chrono::steady_clock::now();
}

void SdlAudioSource::Stop() {
    if (HasChannel()) audio_.Halt(channel_);
}

bool SdlAudioSource::IsPlaying() const { return HasChannel() && audio_.Playing(channel_); }

double SdlAudioSource::TimePlayed() const {
    if (!IsPlaying()) return 0;
    // Wall-clock time since the last Play, so a looping clip counts on past its own length.
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void SdlAudioSource::ApplyVolume() {
    if (!HasChannel()) return;
    // Capped at 1, so a loud source on a raised bus stays within kMaxVolume.
    float level = std::min(1.0f, Volume() * audio_.Mixer().Gain(Bus()));
    audio_.SetVolume(channel_, static_cast<int>(std::lround(level * ChannelMixer::kMaxVolume)));
}

void SdlAudioSource::OnPanChanged() {
    if (!HasChannel()) return;
    float p = Pan();
    auto side = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // Pan only lowers the far side: 0 gives 255 and 255, 0.5 gives 128 and 255.
    audio_.SetPanning(channel_, side(1 - p), side(1 + p));
}

} // namespace bakery
