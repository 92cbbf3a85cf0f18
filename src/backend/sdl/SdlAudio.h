#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/runtime/Event.h"
#include "platform/audio/AudioSystem.h"

struct Mix_Chunk;

namespace bakery {

class SdlAudioSource;

// Audio on SDL_mixer. The mixer's channels are split into a music group and a
// sound-effect group, and the bus levels scale every channel of their group.
class SdlAudio final : public AudioSystem {
public:
    static constexpr int kMusicChannels = 4;
    static constexpr int kEffectChannels = 28;

    // Null with the reason when no audio device can be opened (the game then runs
    // with NullAudio).
    static std::unique_ptr<SdlAudio> Open(std::string* error = nullptr);
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    Status LoadClip(const std::string& name, std::span<const uint8_t> bytes) override;
    bool HasClip(const std::string& name) const override { return clips_.count(name) > 0; }
    std::unique_ptr<AudioSource> CreateSource(const std::string& clip, AudioBus bus) override;

    // For the sources.
    Mix_Chunk* Chunk(const std::string& name) const;
    int TakeChannel(AudioBus bus, SdlAudioSource* owner);
    bool Owns(int channel, const SdlAudioSource* source) const;
    void Release(int channel, const SdlAudioSource* source);

private:
    SdlAudio();

    std::unordered_map<std::string, Mix_Chunk*> clips_;
    std::vector<SdlAudioSource*> owners_; // by channel
    ScopedConnection levels_;
};

} // namespace bakery
