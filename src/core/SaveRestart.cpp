#include "core/SaveRestart.h"

#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/storage/SaveBackups.h"

namespace bakery {

bool RestartForPendingRestore(std::function<void(const Status&)> applied) {
    Engine* engine = Engine::Current();
    Scene* leaving = engine ? engine->ActiveScene() : nullptr;
    if (!leaving || !engine->LoadScene(leaving->Name())) {
        if (SaveBackups* backups = SaveBackups::Current()) backups->CancelRestore();
        return false;
    }
    // A switch that failed leaves the old scene running with the old game's values, so
    // then the save stays as it is.
    engine->AtNextSceneChange([engine, leaving, applied = std::move(applied)] {
        SaveBackups* backups = SaveBackups::Current();
        if (!backups) return;
        if (engine->ActiveScene() == leaving) {
            backups->CancelRestore();
            return;
        }
        const Status outcome = backups->ApplyPendingRestore();
        if (applied) applied(outcome);
    });
    return true;
}

} // namespace bakery
