#pragma once
#include "platform/runtime/Event.h"

namespace bakery {

class PreferenceStore;

// The saved game the running session reads and writes. Without a store set up (a
// tool, a bare test scene) this is an empty in-memory store, so game code never has
// to test for a missing one and nothing it writes reaches a file by accident.
PreferenceStore& GamePrefs();

// Deletes every entry of the saved game (progress, settings, identifiers) and writes
// that to disk at once. Whoever keeps part of the save in memory (the account
// session) hears it just before, through BeforeSavedGameWiped.
void WipeSavedGame();
Event<>& BeforeSavedGameWiped();

// Once the player has wiped the save, nothing of the old session may land in the new
// one: not its next autosave, not what its objects write as they close. From this call
// until EndDiscardedSession, GamePrefs() is a throwaway store that starts empty.
void DiscardSessionWrites();
void EndDiscardedSession();
bool SessionWritesDiscarded();

} // namespace bakery
