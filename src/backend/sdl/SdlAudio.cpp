#include "backend/sdl/SdlAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "backend/sdl/SdlAudioSource.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

constexpr int kMusicGroup = 1;
constexpr int kEffectGroup = 2;

int GroupOf(AudioBus bus) { return bus == AudioBus::Music ? kMusicGroup : kEffectGroup; }

std::string ReadText(const char* path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PulseAudio or PipeWire server of this user, or one named for the session.
bool SoundServerListening() {
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
        if (std::filesystem::exists(std::string(runtime) + socket, ec)) return true;
    return false;
}

} // namespace

SdlAudio::SdlAudio() : owners_(kMusicChannels + kEffectChannels, nullptr) {
    levels_ = Mixer().changed.Add([this](AudioBus) {
        for (SdlAudioSource* owner : owners_)
            if (owner) owner->ApplyVolume();
    });
}

bool SdlAudio::WorthProbing(bool driverNamed, bool soundServer, bool kernelSound, const std::string& cards) {
    if (driverNamed || soundServer) return true;
    if (!kernelSound) return false;
    return cards.find("no soundcards") == std::string::npos;
}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error, const std::string& driver) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    const char* named = std::getenv("SDL_AUDIODRIVER");
    const bool driverNamed = (named && *named) || !driver.empty();
    if ((!named || !*named) && driver == "none") return fail("sound is off (audioDriver \"none\")");
    std::error_code ec;
    const bool kernelSound = std::filesystem::exists("/proc/asound", ec) || std::filesystem::exists("/dev/snd", ec);
    if (!WorthProbing(driverNamed, SoundServerListening(), kernelSound, ReadText("/proc/asound/cards")))
        return fail("no sound card and no sound server");
    // A hint at normal priority: SDL_AUDIODRIVER in the environment still wins.
    if (driver.empty()) SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    else SDL_SetHint(SDL_HINT_AUDIODRIVER, driver.c_str());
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
