#pragma once

namespace bakery {

class PreferenceStore;

// The saved game the running session reads and writes. Without a store set up (a
// tool, a bare test scene) this is an empty in-memory store, so game code never has
// to test for a missing one and nothing it writes reaches a file by accident.
PreferenceStore& GamePrefs();

} // namespace bakery
