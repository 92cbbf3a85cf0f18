/*
 * Picks the store the session works on, in the order throwaway, current, then scratch, and looks
 * it up afresh at each call so that a switch takes effect at once.
 */
#include "core/GamePrefs.h"

#include <memory>

#include "platform/storage/PreferenceStore.h"

namespace bakery {
namespace {

std::unique_ptr<PreferenceStore>& Discarded() {
    static std::unique_ptr<PreferenceStore> store;
    return store;
}

} // namespace

PreferenceStore& GamePrefs() {
    if (Discarded()) return *Discarded();
    if (PreferenceStore* current = PreferenceStore::Current()) return *current;
    static PreferenceStore scratch("");
    return scratch;
}

Event<>& BeforeSavedGameWiped() {
    static Event<> event;
    return event;
}

void WipeSavedGame() {
    BeforeSavedGameWiped().Raise();
    PreferenceStore& prefs = GamePrefs();
    prefs.DeleteAll();
    prefs.Flush();
}

// A second call destroys the earlier throwaway, so a reference from GamePrefs() must not be kept
// across it or across EndDiscardedSession.
void DiscardSessionWrites() { Discarded() = std::make_unique<PreferenceStore>(""); }

void EndDiscardedSession() { Discarded().reset(); }

bool SessionWritesDiscarded() { return Discarded() != nullptr; }

} // namespace bakery
