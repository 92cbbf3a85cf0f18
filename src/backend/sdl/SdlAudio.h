#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "backend/sdl/ChannelMixer.h"
#include "platform/runtime/Event.h"
#include "platform/audio/AudioSystem.h"

namespace bakery {

class SdlAudioSource;

// Audio on SDL's own device: clips decoded whole when loaded, summed on the
// device's thread by a ChannelMixer. The channels are split into a music group
// and a sound-effect group, and the bus levels scale every channel of their group.
class SdlAudio final : public AudioSystem {
public:
    static constexpr int kMusicChannels = 4;
    static constexpr int kEffectChannels = 28;

    // Null with the reason when no audio device can be opened (the game then runs
    // with NullAudio). `driver` names the one SDL driver to try ("none": no sound);
    // empty lets SDL_AUDIODRIVER or SDL's own order decide.
    static std::unique_ptr<SdlAudio> Open(std::string* error = nullptr, const std::string& driver = {});
    // Whether asking for a device can find one: false only when nothing names a
    // driver, no sound server listens and the kernel has no sound card (no ALSA
    // at all, or ALSA listing none). Opening ALSA's default device on such a
    // machine costs a tenth of a second before it fails. `cards` is the text of
    // /proc/asound/cards, when there is one.
    static bool WorthProbing(bool driverNamed, bool soundServer, bool kernelSound, const std::string& cards);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    Status LoadClip(const std::string& name, std::span<const uint8_t> bytes) override;
    bool HasClip(const std::string& name) const override { return clips_.count(name) > 0; }
    std::unique_ptr<AudioSource> CreateSource(const std::string& clip, AudioBus bus) override;

    // For the sources; what reaches the mixer takes the device's lock.
    std::shared_ptr<const SoundClip> Clip(const std::string& name) const;
    int TakeChannel(AudioBus bus, SdlAudioSource* owner);
    bool Owns(int channel, const SdlAudioSource* source) const;
    void Release(int channel, const SdlAudioSource* source);
    void Play(int channel, std::shared_ptr<const SoundClip> clip, bool loop);
    void Halt(int channel);
    bool Playing(int channel) const;
    void SetVolume(int channel, int volume);
    void SetPanning(int channel, uint8_t left, uint8_t right);

private:
    SdlAudio();
    static void Fill(void* self, uint8_t* stream, int bytes);
    class Lock;

    uint32_t device_ = 0;
    // Touched by the device's thread only under the lock.
    ChannelMixer mixer_;
    std::unordered_map<std::string, std::shared_ptr<const SoundClip>> clips_;
    std::vector<SdlAudioSource*> owners_; // by channel
    ScopedConnection levels_;
};

} // namespace bakery
