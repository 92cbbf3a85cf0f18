#pragma once
#include "platform/runtime/Event.h"

#include <cstdint>

namespace bakery {

// The player's level (1..MAX_LEVEL) and the experience gathered towards the next one.
// One object, owned by the game controller and shared by reference; not copyable because
// the level display's listeners belong to it.
class Level {
public:
    // `changeXP`: the experience just added, raised only when no level was gained.
    using OnExperienceChangeEvent = Event<int32_t>;
    // Raised once per AddXP however many levels it gained, after level and experience are final.
    using OnLevelChangeEvent = Event<>;

    static constexpr int32_t MAX_LEVEL = 100;
    static constexpr int32_t BASE_XP = 50;
    static constexpr float FACTOR = 0.9f;

    // Written directly when a game is loaded; that raises no event.
    int32_t level = 1;
    int32_t experience = 0;

    OnExperienceChangeEvent OnExperienceChange;
    OnLevelChangeEvent OnLevelChange;

    Level() = default;

    // Experience needed to climb from lvl - 1 to lvl.
    static int32_t xpCap(int32_t lvl);
    // Experience needed for the next level.
    int32_t xpCap() const;
    // Fill of the experience bar.
    float xpPercent() const;
    bool isMaxLevel() const;

    // Returns true when at least one level was gained. Refused (false, no event) at MAX_LEVEL;
    // experience beyond MAX_LEVEL is dropped.
    bool AddXP(int32_t xp);
};

} // namespace bakery
