/*
 * Passes the name on to the shared sound manager, and logs a warning when there is none.
 */
#include "ui/SoundPlay.h"

#include "platform/system/Log.h"
#include "ui/SoundManager.h"

namespace bakery {

void SoundPlay::Play(const std::string& hashname) {
    if (SoundManager* manager = SoundManager::SharedInstance()) manager->PlaySound(hashname);
    else Log::Warning("Unable to play sound '" + hashname + "': no sound manager in the scene");
}

} // namespace bakery
