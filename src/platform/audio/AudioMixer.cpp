/*
 * Keeps the two bus levels within floor and ceiling, announces real changes, and converts decibels
 * to a linear factor.
 */
#include "platform/audio/AudioMixer.h"

#include <algorithm>
#include <cmath>

namespace bakery {

float AudioMixer::DecibelsToGain(float decibels) {
    // At the floor the formula would still give 0.0001, so silence needs its own case; the negated
    // test also sends NaN here.
    if (!(decibels > kFloorDb)) return 0;
    return std::pow(10.0f, std::min(decibels, kCeilingDb) / 20.0f);
}

bool AudioMixer::SetFloat(std::string_view name, float decibels) {
    if (std::isnan(decibels)) return false;
    float* level = name == kMusicVolume ? &music_ : name == kSoundEffectsVolume ? &effects_ : nullptr;
    if (!level) return false;
    float clamped = std::clamp(decibels, kFloorDb, kCeilingDb);
    if (clamped == *level) return true;
    *level = clamped;
    // Raised after storing, so listeners read the new level.
    changed.Raise(level == &music_ ? AudioBus::Music : AudioBus::SoundEffects);
    return true;
}

bool AudioMixer::GetFloat(std::string_view name, float& decibels) const {
    if (name == kMusicVolume) decibels = music_;
    else if (name == kSoundEffectsVolume) decibels = effects_;
    else return false;
    return true;
}

} // namespace bakery
