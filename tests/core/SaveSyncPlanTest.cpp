/*
 * Checks which step SaveSync::Plan picks from a machine's local sync state and the account's
 * newest snapshot, which is nullopt when the account holds no copy.
 */
#include "core/SaveSync.h"

#include <gtest/gtest.h>

using namespace bakery;

TEST(SaveSyncPlan, TheAccountMovingOnAsksAndOnlyAGameTheAccountHasNotSeenGoesUp) {
    using Step = SaveSync::Step;
    const AccountSnapshot seven{7, 3600, 5, 120000, 0};
    const AccountSnapshot eight{8, 1200, 2, 50000, 0};
    struct Case {
        const char* what;
        LocalSyncState local;
        std::optional<AccountSnapshot> newest;
        Step step;
    };
    // A row is in step when the second local number equals the snapshot's first, 7 and 7; then
    // 3700 beside 3600, or a set flag, uploads. Behind at 7 against 8, it asks, and 9000 against
    // 1200 shows that more play does not decide it.
    const Case cases[] = {
        {"the account holds nothing", {600, 0, 0, false}, std::nullopt, Step::Upload},
        {"copy removed by the maker", {600, 7, 600, false}, std::nullopt, Step::Upload},
        {"in step, nothing played", {3600, 7, 3600, false}, seven, Step::Nothing},
        {"in step, played since", {3700, 7, 3600, false}, seven, Step::Upload},
        {"in step, a copy still owed", {3600, 7, 3600, true}, seven, Step::Upload},
        {"another machine sent one, none here", {3600, 7, 3600, false}, eight, Step::Ask},
        {"both played since", {5000, 7, 3600, false}, eight, Step::Ask},
        {"a machine that never matched it", {100, 0, 0, false}, seven, Step::Ask},
        {"the account's has less play", {9000, 0, 0, false}, eight, Step::Ask},
    };
    for (const Case& c : cases) EXPECT_EQ(SaveSync::Plan(c.local, c.newest), c.step) << c.what;
}
