#include "core/GamePrefs.h"

#include "platform/storage/PreferenceStore.h"

namespace bakery {

PreferenceStore& GamePrefs() {
    if (PreferenceStore* current = PreferenceStore::Current()) return *current;
    static PreferenceStore scratch("");
    return scratch;
}

} // namespace bakery
