#pragma once
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/audio/AudioSystem.h"

namespace bakery {

// What a headless run played, for tests to read back.
struct PlayRecord {
    std::string clip;
    AudioBus bus;
    float pan;
    float volume;
    float busGain;
    double time;
};

// Audio that makes no sound and keeps a journal of every Play. Clip lengths are
// read from WAV headers (other formats play until stopped), against a clock the
// caller supplies (the game clock in a headless run).
class NullAudio final : public AudioSystem {
public:
    using Clock = std::function<double()>;
    // Without a clock, time stands at what SetTime last gave.
    explicit NullAudio(Clock clock = {});

    Status LoadClip(const std::string& name, std::span<const uint8_t> bytes) override;
    bool HasClip(const std::string& name) const override { return clips_.count(name) > 0; }
    std::unique_ptr<AudioSource> CreateSource(const std::string& clip, AudioBus bus) override;

    void SetTime(double seconds) { manualTime_ = seconds; }
    double Now() const { return clock_ ? clock_() : manualTime_; }

    const std::vector<PlayRecord>& Plays() const { return plays_; }
    int PlayCount(const std::string& clip) const;
    void ClearPlays() { plays_.clear(); }

    // For the sources.
    std::optional<double> Length(const std::string& clip) const;
    void Record(PlayRecord record) { plays_.push_back(std::move(record)); }

private:
    Clock clock_;
    double manualTime_ = 0;
    std::unordered_map<std::string, std::optional<double>> clips_;
    std::vector<PlayRecord> plays_;
};

} // namespace bakery
