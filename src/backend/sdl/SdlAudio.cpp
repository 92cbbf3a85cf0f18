/*
 * Plays sounds through one SDL device whose thread pulls the mix by way of Fill. Open decides
 * whether a device is worth trying, starts SDL audio and opens it. Sources borrow channels with
 * TakeChannel and must ask Owns before they rely on one, since a busy channel can pass to another
 * source. The mixer is shared with the device's thread, so the game's side touches it under Lock,
 * while clips_ and owners_ are not used by Fill.
 */
#include "backend/sdl/SdlAudio.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "backend/sdl/SdlAudioSource.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

// The channels of a bus, first and last.
std::pair<int, int> GroupOf(AudioBus bus) {
    // Both ends are included: music has the channels from 0, effects those right after.
    if (bus == AudioBus::Music) return {0, SdlAudio::kMusicChannels - 1};
    return {SdlAudio::kMusicChannels, SdlAudio::kMusicChannels + SdlAudio::kEffectChannels - 1};
}

// A file that cannot be opened reads as empty.
std::string ReadText(const char* path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A PulseAudio or PipeWire server of this user, or one named for the session.
bool SoundServerListening() {
    // A named server counts without being contacted.
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return false;
    std::error_code ec;
    for (const char* socket : {"/pulse/native", "/pipewire-0"})
        if (std::filesystem::exists(std::string(runtime) + socket, ec)) return true;
    return false;
}

} // namespace

// While one of these lives, SDL does not run the callback, so the mixer cannot change underneath.
// It cannot be copied, as a copy would unlock a second time.
class SdlAudio::Lock {
public:
    explicit Lock(uint32_t device) : device_(device) { SDL_LockAudioDevice(device_); }
    ~Lock() { SDL_UnlockAudioDevice(device_); }
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

private:
    uint32_t device_;
};

SdlAudio::SdlAudio() : mixer_(kMusicChannels + kEffectChannels), owners_(kMusicChannels + kEffectChannels, nullptr) {
    // Whichever bus changed, every source that owns a channel applies its volume again.
    levels_ = Mixer().changed.Add([this](AudioBus) {
        for (SdlAudioSource* owner : owners_)
            if (owner) owner->ApplyVolume();
    });
}

// Runs on SDL's audio thread, which already holds the device's lock, so it takes none. Bytes
// become frames: 4096 bytes of 16-bit stereo are 1024 frames.
void SdlAudio::Fill(void* self, uint8_t* stream, int bytes) {
    static_cast<SdlAudio*>(self)->mixer_.Mix(reinterpret_cast<int16_t*>(stream),
                                             size_t(bytes) / (sizeof(int16_t) * SoundClip::kChannels));
}

bool SdlAudio::WorthProbing(bool driverNamed, bool soundServer, bool kernelSound, const std::string& cards) {
    if (driverNamed || soundServer) return true;
    if (!kernelSound) return false;
    // Linux writes this phrase when no card is present. An empty text lacks it too, so an
    // unreadable list still leads to a try.
    return cards.find("no soundcards") == std::string::npos;
}

std::unique_ptr<SdlAudio> SdlAudio::Open(std::string* error, const std::string& driver) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return nullptr;
    };
    const char* named = std::getenv("SDL_AUDIODRIVER");
    const bool driverNamed = (named && *named) || !driver.empty();
    // The environment beats the setting here as well: with SDL_AUDIODRIVER set, "none" does not
    // turn the sound off.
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
    // Created only once the audio system has started, because its destructor shuts that down
    // again.
    auto audio = std::unique_ptr<SdlAudio>(new SdlAudio());
    // Exactly the clip format: where the hardware differs, SDL converts after the mix.
    SDL_AudioSpec wanted{};
    wanted.freq = SoundClip::kRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = SoundClip::kChannels;
    wanted.samples = 1024;
    wanted.callback = Fill;
    // SDL keeps this bare address, so the object must stay in place until the device is closed.
    wanted.userdata = audio.get();
    audio->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
    if (audio->device_ == 0) {
        if (error) *error = std::string("Cannot open the audio device: ") + SDL_GetError();
        return nullptr; // its destructor ends the audio system again
    }
    // SDL opens a device paused; the callback starts with this call.
    SDL_PauseAudioDevice(audio->device_, 0);
    return audio;
}

SdlAudio::~SdlAudio() {
    // Closing waits for the device's thread, so nothing mixes once the clips go.
    if (device_ != 0) SDL_CloseAudioDevice(device_);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // Ends SDL altogether only if no other part of it, such as video, is still in use.
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) SDL_Quit();
}

Status SdlAudio::LoadClip(const std::string& name, std::span<const uint8_t> bytes) {
    // Decoded before anything is touched: on failure the old clip stays loaded and keeps playing.
    Result<std::shared_ptr<const SoundClip>> clip = DecodeSound(bytes);
    if (!clip) return Status::Fail("Sound '" + name + "' cannot be read: " + clip.Error());
    auto it = clips_.find(name);
    if (it != clips_.end()) {
        Lock lock(device_);
        mixer_.HaltClip(it->second.get()); // a replaced sound stops where it plays
        it->second = std::move(*clip);
    } else {
        clips_.emplace(name, std::move(*clip));
    }
    return {};
}

std::unique_ptr<AudioSource> SdlAudio::CreateSource(const std::string& clip, AudioBus bus) {
    return std::make_unique<SdlAudioSource>(*this, clip, bus);
}

std::shared_ptr<const SoundClip> SdlAudio::Clip(const std::string& name) const {
    auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

int SdlAudio::TakeChannel(AudioBus bus, SdlAudioSource* owner) {
    const auto [first, last] = GroupOf(bus);
    // Held from the search to the halt, so no clip can end in between.
    Lock lock(device_);
    int channel = mixer_.FirstFree(first, last);
    // Every channel busy: the sound that has played longest makes way.
    if (channel < 0) channel = mixer_.Oldest(first, last);
    if (channel < 0) channel = first;
    mixer_.Halt(channel);
    // The former owner is not told; it finds out when Owns turns false.
    owners_[size_t(channel)] = owner;
    return channel;
}

bool SdlAudio::Owns(int channel, const SdlAudioSource* source) const {
    return channel >= 0 && channel < static_cast<int>(owners_.size()) && owners_[size_t(channel)] == source;
}

// A source that has lost its channel must not clear the new owner's entry.
void SdlAudio::Release(int channel, const SdlAudioSource* source) {
    if (Owns(channel, source)) owners_[size_t(channel)] = nullptr;
}

void SdlAudio::Play(int channel, std::shared_ptr<const SoundClip> clip, bool loop) {
    Lock lock(device_);
    mixer_.Play(channel, std::move(clip), loop);
}

void SdlAudio::Halt(int channel) {
    Lock lock(device_);
    mixer_.Halt(channel);
}

bool SdlAudio::Playing(int channel) const {
    // Needed for reading too, since Mix clears the flag on the device's thread.
    Lock lock(device_);
    return mixer_.Playing(channel);
}

void SdlAudio::SetVolume(int channel, int volume) {
    Lock lock(device_);
    mixer_.SetVolume(channel, volume);
}

void SdlAudio::SetPanning(int channel, uint8_t left, uint8_t right) {
    Lock lock(device_);
    mixer_.SetPanning(channel, left, right);
}

} // namespace bakery
