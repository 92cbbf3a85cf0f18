/*
 * Holds the current audio system as a pointer it does not own, and loads clips into that system on
 * demand. PrepareClip asks the system first, then the set of failed names, and only then the asset
 * store.
 */
#include "platform/audio/AudioService.h"

#include <set>
#include <span>

#include "platform/content/AssetStore.h"
#include "platform/system/Log.h"
#include "platform/audio/AudioSystem.h"

namespace bakery {
namespace {

AudioSystem* g_audio = nullptr;
// Clips already reported, so a sound played every few seconds warns only once.
std::set<std::string, std::less<>>& Missing() {
    static std::set<std::string, std::less<>> missing;
    return missing;
}

} // namespace

AudioSystem* AudioService::Current() { return g_audio; }

void AudioService::Set(AudioSystem* audio) {
    g_audio = audio;
    Missing().clear();
}

bool AudioService::PrepareClip(const std::string& clip) {
    // Returns before anything is recorded, so a clip asked for too early is tried again later.
    if (!g_audio) return false;
    if (g_audio->HasClip(clip)) return true;
    if (Missing().count(clip)) return false;
    const std::string asset = "sounds/" + clip + ".ogg";
    auto bytes = AssetStore::Current().Read(asset);
    if (!bytes) {
        Log::Warning("Sound clip '" + clip + "' not found (" + asset + ")");
    } else if (Status loaded = g_audio->LoadClip(
                   clip, std::span(reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()));
               !loaded) {
        Log::Warning("Sound clip '" + clip + "' cannot be used: " + loaded.Error());
    } else {
        return true;
    }
    // Reached both when the asset is absent and when loading it failed.
    Missing().insert(clip);
    return false;
}

} // namespace bakery
