/*
 * Remembers which clips were loaded and how long each lasts, and counts plays from the journal.
 * Sources are handed this object, whose Length and Record are there for them.
 */
#include "backend/headless/NullAudio.h"

#include <algorithm>

#include "backend/headless/NullAudioSource.h"
#include "platform/audio/WavInfo.h"

namespace bakery {

NullAudio::NullAudio(Clock clock) : clock_(std::move(clock)) {}

Status NullAudio::LoadClip(const std::string& name, std::span<const uint8_t> bytes) {
    if (bytes.empty()) return Status::Fail("Sound '" + name + "' is empty");
    std::optional<double> length;
    // Bytes that do not read as WAV still load, only without a length. Loading a name again
    // replaces its entry.
    if (auto wav = WavInfo::Read(bytes)) length = wav->Seconds();
    clips_[name] = length;
    return {};
}

std::unique_ptr<AudioSource> NullAudio::CreateSource(const std::string& clip, AudioBus bus) {
    return std::make_unique<NullAudioSource>(*this, clip, bus);
}

int NullAudio::PlayCount(const std::string& clip) const {
    return static_cast<int>(
        std::count_if(plays_.begin(), plays_.end(), [&](const PlayRecord& r) { return r.clip == clip; }));
}

// Empty both for an unknown clip and for one of unknown length; HasClip tells them apart.
std::optional<double> NullAudio::Length(const std::string& clip) const {
    auto it = clips_.find(clip);
    return it == clips_.end() ? std::nullopt : it->second;
}

} // namespace bakery
