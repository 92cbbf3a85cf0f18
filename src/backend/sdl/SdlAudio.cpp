#include "backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "backend/sdl/SdlAudioSource.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

constexpr int kMusicGroup = 1;
constexpr int kEffectGroup = 2;

int GroupOf(AudioBus bus) { return bus == AudioBus::Music ? kMusicGroup : kEffectGroup; }

} // namespace

SdlAudio::SdlAudio() : owners_(kMusicChannels + kEffectChannels, nullptr) {
    levels_ = Mixer().changed.Add([this](AudioBus) {
        for (SdlAudioSource* owner : owners_)
            if (owner) owner->ApplyVolume();
    });
}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = std::string("Cannot start the audio system: ") + SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG); // WAV needs nothing; without OGG support those clips fail to load, reported there
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = std::string("Cannot open the audio device: ") + Mix_GetError();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kMusicChannels + kEffectChannels);
    Mix_GroupChannels(0, kMusicChannels - 1, kMusicGroup);
    Mix_GroupChannels(kMusicChannels, kMusicChannels + kEffectChannels - 1, kEffectGroup);
    return std::unique_ptr<SdlAudio>(new SdlAudio());
}

SdlAudio::~SdlAudio() {
    Mix_HaltChannel(-1);
    for (auto& [name, chunk] : clips_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

Status SdlAudio::LoadClip(const std::string& name, std::span<const uint8_t> bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Chunk* chunk = rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
    if (!chunk) return Status::Fail("Sound '" + name + "' cannot be read: " + Mix_GetError());
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        Mix_FreeChunk(it->second); // stops whatever still plays it
        it->second = chunk;
    } else {
        clips_.emplace(name, chunk);
    }
    return {};
}

std::unique_ptr<AudioSource> SdlAudio::CreateSource(const std::string& clip, AudioBus bus) {
    return std::make_unique<SdlAudioSource>(*this, clip, bus);
}

Mix_Chunk* SdlAudio::Chunk(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

int SdlAudio::TakeChannel(AudioBus bus, SdlAudioSource* owner) {
    int group = GroupOf(bus);
    int channel = Mix_GroupAvailable(group);
    // Every channel busy: the sound that has played longest makes way.
    if (channel < 0) channel = Mix_GroupOldest(group);
    if (channel < 0) channel = bus == AudioBus::Music ? 0 : kMusicChannels;
    Mix_HaltChannel(channel);
    owners_[channel] = owner;
    return channel;
}

bool SdlAudio::Owns(int channel, const SdlAudioSource* source) const {
    return channel >= 0 && channel < static_cast<int>(owners_.size()) && owners_[channel] == source;
}

void SdlAudio::Release(int channel, const SdlAudioSource* source) {
    if (Owns(channel, source)) owners_[channel] = nullptr;
}

} // namespace bakery
