/*
 * Walks a stored game up to the current format one step at a time, then records the new number.
 */
#include "core/SaveFormat.h"

#include <string>

#include "core/SessionKeys.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

// Brings a save of format `from` to `from + 1`. A future layout change adds its case.
void StepFrom(PreferenceStore&, int32_t from) {
    switch (from) {
    default: break;
    }
}

} // namespace

bool MigrateSave(PreferenceStore& store) {
    // Without a game there is no layout to convert, so this counts as success and nothing is
    // written.
    if (store.GetInt(SessionKeys::NewGame.key, SessionKeys::NewGame.fallback) != 1) return true;
    const int32_t format = store.GetInt(SessionKeys::SaveFormatVersion.key, SessionKeys::SaveFormatVersion.fallback);
    if (format > CURRENT_SAVE_FORMAT) {
        Log::Warning("The save has format " + std::to_string(format) + ", newer than this game's " +
                     std::to_string(CURRENT_SAVE_FORMAT) + "; it is read as it is");
        return false;
    }
    if (format == CURRENT_SAVE_FORMAT) return true;
    // Each pass raises the format by one, so a stored 0 with a current format of 1 makes a single
    // pass, from 0 to 1.
    for (int32_t from = format; from < CURRENT_SAVE_FORMAT; ++from) {
        Log::Info("Bringing the save from format " + std::to_string(from) + " to " + std::to_string(from + 1));
        StepFrom(store, from);
    }
    // Written after the loop, so the number does not run ahead of the steps.
    store.SetInt(SessionKeys::SaveFormatVersion.key, CURRENT_SAVE_FORMAT);
    return true;
}

} // namespace bakery
