#include "ui/SoundManager.h"

#include <cmath>

#include "core/GameController.h"
#include "core/GamePrefs.h"
#include "platform/system/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/scene/SharedInstance.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/audio/AudioSystem.h"

namespace bakery {

namespace {

AudioMixer* Mixer() {
    AudioSystem* audio = AudioService::Current();
    return audio ? &audio->Mixer() : nullptr;
}

} // namespace

SoundManager* SoundManager::SharedInstance() {
    static bakery::SharedInstance<SoundManager> shared;
    return shared.Get();
}

void SoundManager::Start() { LoadVolume(); }

void SoundManager::Update(float) {
    if (GameController::isPaused && !isPaused) {
        isPaused = true;
        if (AudioMixer* mixer = Mixer()) {
            mixer->SetFloat(MUSIC_VOLUME_PARAM, PAUSED_DB);
            mixer->SetFloat(SFX_VOLUME_PARAM, PAUSED_DB);
        }
    } else if (!GameController::isPaused && isPaused) {
        isPaused = false;
        // From the store, not the mixer: the settings sliders save a second after
        // they stop, so a move just before the pause comes back as last saved.
        LoadVolume();
    }
}

bool SoundManager::PlaySound(const std::string& hashName) {
    for (const SoundLink& link : sounds) {
        if (link.hashName != hashName) continue;
        AudioSourceComponent* source = link.audioSource.Get();
        if (!source) {
            Log::Warning("Sound link '" + hashName + "' has no audio source");
            return false;
        }
        source->Play();
        return true;
    }
    Log::Warning("Unable to find sound link '" + hashName + "'");
    return false;
}

void SoundManager::SetVolume(const std::string& param, float volume) {
    AudioMixer* mixer = Mixer();
    // A slider at 0 gives minus infinity, which the mixer takes as its floor.
    if (mixer) mixer->SetFloat(param, 20.0f * std::log(volume));
}

void SoundManager::LoadVolume() {
    const PreferenceStore& prefs = GamePrefs();
    SetVolume(MUSIC_VOLUME_PARAM, prefs.GetFloat(MUSIC_VOLUME_KEY, DEFAULT_VOLUME));
    SetVolume(SFX_VOLUME_PARAM, prefs.GetFloat(SFX_VOLUME_KEY, DEFAULT_VOLUME));
}

} // namespace bakery
