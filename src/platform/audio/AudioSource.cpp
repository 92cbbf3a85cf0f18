/*
 * Limits pan and volume, ignoring NaN, and calls the hooks after storing so overrides see the new
 * value.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

namespace bakery {

void AudioSource::SetPan(float pan) {
    if (std::isnan(pan)) return;
    pan_ = std::clamp(pan, -1.0f, 1.0f);
    OnPanChanged();
}

void AudioSource::SetVolume(float volume) {
    if (std::isnan(volume)) return;
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    OnVolumeChanged();
}

} // namespace bakery
