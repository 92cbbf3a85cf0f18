#include "ui/SoundManager.h"

#include "platform/Log.h"
#include "platform/SharedInstance.h"

namespace bakery {
namespace {
SharedInstance<SoundManager>& Shared() {
    static SharedInstance<SoundManager> shared;
    return shared;
}
} // namespace

SoundManager* SoundManager::SharedInstance() { return Shared().Get(); }

bool SoundManager::PlaySound(const std::string& hashName) {
    for (const SoundLink& link : sounds) {
        if (link.hashName != hashName) continue;
        // The source itself is added with the audio layer's component.
        return true;
    }
    Log::Warning("Unable to find sound link '" + hashName + "'");
    return false;
}

} // namespace bakery
