#include "core/SaveFormat.h"

#include <gtest/gtest.h>

#include "core/SessionKeys.h"
#include "platform/storage/PreferenceStore.h"

using namespace bakery;

namespace {

const char* const kVersion = SessionKeys::SaveFormatVersion.key;

} // namespace

// A store without a game stays empty, a save from before the key is already the first
// layout (nothing is written), and a save from a newer build is refused, untouched.
TEST(SaveFormat, OnlyASavedGameOfAnOlderLayoutIsRewritten) {
    const struct {
        bool game;
        int version; // 0: no key
        bool ok;
        int after; // 0: still no key
    } cases[] = {
        {false, 0, true, 0},
        {true, 0, true, 0},
        {true, CURRENT_SAVE_FORMAT, true, CURRENT_SAVE_FORMAT},
        {true, CURRENT_SAVE_FORMAT + 1, false, CURRENT_SAVE_FORMAT + 1},
    };
    for (const auto& c : cases) {
        PreferenceStore store("");
        if (c.game) store.SetInt(SessionKeys::NewGame.key, 1);
        store.SetInt("PlayerMoneyDollars", 1234);
        if (c.version) store.SetInt(kVersion, c.version);
        EXPECT_EQ(MigrateSave(store), c.ok) << c.game << " " << c.version;
        EXPECT_EQ(store.HasKey(kVersion), c.after != 0) << c.game << " " << c.version;
        if (c.after) {
            EXPECT_EQ(store.GetInt(kVersion), c.after) << c.version;
        }
        EXPECT_EQ(store.GetInt("PlayerMoneyDollars"), 1234) << "no value is touched";
    }
}
