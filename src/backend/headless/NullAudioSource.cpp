/*
 * Pretends to play by noting the start time and comparing the clock with the clip's length when
 * asked.
 */
#include "backend/headless/NullAudioSource.h"

#include "backend/headless/NullAudio.h"

namespace bakery {

void NullAudioSource::Play() {
    // An unloaded clip leaves no journal entry.
    if (!audio_.HasClip(Clip())) return;
    playing_ = true;
    started_ = audio_.Now();
    audio_.Record({Clip(), Bus(), Pan(), Volume(), audio_.Mixer().Gain(Bus()), started_});
}

bool NullAudioSource::IsPlaying() const {
    if (!playing_) return false;
    if (Loop()) return true;
    auto length = audio_.Length(Clip());
    // Nothing clears playing_ at the end; the answer is worked out anew on each call.
    return !length || audio_.Now() - started_ < *length;
}

double NullAudioSource::TimePlayed() const { return IsPlaying() ? audio_.Now() - started_ : 0; }

} // namespace bakery
