#pragma once
#include <functional>

#include "platform/system/Result.h"

namespace bakery {

// Starts the running scene again so that the restore the backups hold pending is
// applied between the scenes, when no object of the old game is left to write its
// values over the new ones. `applied` runs then, with the outcome, on the new store.
// False when the scene cannot restart: the pending restore is then cancelled.
bool RestartForPendingRestore(std::function<void(const Status&)> applied = {});

} // namespace bakery
