#include "backend/sdl/SdlAudioSource.h"

#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "backend/sdl/SdlAudio.h"

namespace bakery {

SdlAudioSource::SdlAudioSource(SdlAudio& audio, std::string clip, AudioBus bus)
    : AudioSource(std::move(clip), bus), audio_(audio) {}

SdlAudioSource::~SdlAudioSource() {
    if (HasChannel()) Mix_HaltChannel(channel_);
    audio_.Release(channel_, this);
}

bool SdlAudioSource::HasChannel() const { return audio_.Owns(channel_, this); }

void SdlAudioSource::Play() {
    Mix_Chunk* chunk = audio_.Chunk(Clip());
    if (!chunk) return;
    if (HasChannel()) Mix_HaltChannel(channel_); // again from the start, never twice at once
    else channel_ = audio_.TakeChannel(Bus(), this);
    // Volume and pan go on before the sound starts, so its first samples already have them.
    ApplyVolume();
    OnPanChanged();
    if (Mix_PlayChannel(channel_, chunk, Loop() ? -1 : 0) < 0) {
        audio_.Release(channel_, this);
        channel_ = -1;
        return;
    }
    started_ = std::chrono::steady_clock::now();
}

void SdlAudioSource::Stop() {
    if (HasChannel()) Mix_HaltChannel(channel_);
}

bool SdlAudioSource::IsPlaying() const { return HasChannel() && Mix_Playing(channel_) != 0; }

double SdlAudioSource::TimePlayed() const {
    if (!IsPlaying()) return 0;
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count();
}

void SdlAudioSource::ApplyVolume() {
    if (!HasChannel()) return;
    float level = std::min(1.0f, Volume() * audio_.Mixer().Gain(Bus()));
    Mix_Volume(channel_, static_cast<int>(std::lround(level * MIX_MAX_VOLUME)));
}

void SdlAudioSource::OnPanChanged() {
    if (!HasChannel()) return;
    float p = Pan();
    auto side = [](float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    Mix_SetPanning(channel_, side(1 - p), side(1 + p));
}

} // namespace bakery
