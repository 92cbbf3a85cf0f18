#pragma once
#include <cstdint>

// The session's table of saved values: each key spelled once, with the value a save
// without it is read as. The load, the save, the backups screen's summary and the state
// report all read this table, so a key or a default changes here or nowhere.
namespace bakery {

struct SavedInt {
    const char* key;
    int32_t fallback;
};

namespace SessionKeys {

inline constexpr SavedInt MoneyDollars{"PlayerMoneyDollars", 500};
inline constexpr SavedInt MoneyCents{"PlayerMoneyCents", 0};
inline constexpr SavedInt TipJarDollars{"PlayerTipJarDollars", 0};
inline constexpr SavedInt TipJarCents{"PlayerTipJarCents", 0};
inline constexpr SavedInt PlayerLevel{"PlayerLevel", 1};
inline constexpr SavedInt Experience{"PlayerExperience", 0};
// 1 in every store where a game was set up.
inline constexpr SavedInt NewGame{"PlayerNewGame", 0};
inline constexpr SavedInt AdsWatched{"PlayerNumberOfAdsWatched", 0};
// The id the level report service gave this player; 0 before its first answer.
inline constexpr SavedInt LevelDataUserId{"PlayerLevelDataUserID", 0};
// The layout of the save (SaveFormat.h). A save written before the key existed has
// the first layout.
inline constexpr SavedInt SaveFormatVersion{"PlayerSaveFormatVersion", 1};

// The values the session writes back whenever they change, in the order it loads them.
inline constexpr SavedInt kWrittenOnChange[] = {MoneyDollars, MoneyCents,  TipJarDollars,
                                                TipJarCents,  PlayerLevel, Experience};

} // namespace SessionKeys
} // namespace bakery
