#pragma once
#include <cstdint>

namespace bakery {

class PreferenceStore;

// The layout of the saved game. Every save is brought to CURRENT_SAVE_FORMAT in one place,
// MigrateSave, before the main scene reads anything from it: at start and again after a
// restored or imported backup. A change of layout (a key renamed, a value stored another
// way) raises CURRENT_SAVE_FORMAT and adds its step there; none has been needed yet.
inline constexpr int32_t CURRENT_SAVE_FORMAT = 1;

// Runs the steps from the store's format up to the current one and records the current
// one. A store without a game is left untouched. False when the save is newer than this
// build knows (it is then left as it is, and read as well as it can be).
bool MigrateSave(PreferenceStore& store);

} // namespace bakery
