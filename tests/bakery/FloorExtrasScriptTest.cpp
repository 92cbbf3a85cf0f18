/*
 * Runs the real program headless on a prepared save and checks what it leaves in that save.
 * FloorRun writes the starting integers in its constructor, Play runs one script against that
 * directory, and Saved and Stored then read the file back. The tests cover collecting the tip jar,
 * quitting before the collected cash arrives, turning tree lemons into juice and restocking the
 * snack fridge. Nothing is shared in memory with the program, so the save file is the only link
 * between the two sides.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/storage/PreferenceStore.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace bakery::test {
namespace {

// A saved game with the given integers, played by the real program.
struct FloorRun {
    // Must stay above `save`: members are initialized in order of declaration, and the path of the
    // save is made from this directory.
    TempDir dir;
    std::filesystem::path save = dir.Path() / "save.sqlite";

    explicit FloorRun(const std::map<std::string, int>& saved) {
        // The store is local to the constructor and flushed, so the values are in the file and the
        // store is gone before Play starts the program.
        PreferenceStore store(save.string());
        for (const auto& [key, value] : saved) store.SetInt(key, value);
        store.Flush();
    }
    ProgramRun Play(const std::string& script) const {
        // The seed is fixed so that a script meets the same random draws in each run.
        return Bakery("--headless --seed 5 --data-dir " + dir.Path().string() + " --script " + BAKERY_SOURCE_DIR +
                      "/tests/scripts/" + script);
    }
    // What the next start would read, with the defaults of a load.
    int Saved(const std::string& key, int loadDefault = 0) const {
        // Opens the file anew for each read, so a value written by the program is seen. An absent
        // key gives loadDefault, which is why the tests pass 500 for dollars.
        return PreferenceStore(save.string()).GetInt(key, loadDefault);
    }
    // The pantry units of `hash` over every stored stack of `prefix`.
    int Stored(const std::string& prefix, const std::string& hash) const {
        PreferenceStore store(save.string());
        int total = 0;
        // Slots count from 1, and a stack is two keys, such as InventoryPantry1ItemHash and
        // InventoryPantry1Quantity. Stacks past slot 60 would not be counted.
        for (int slot = 1; slot <= 60; ++slot) {
            const std::string key = prefix + std::to_string(slot);
            if (store.GetString(key + "ItemHash") == hash) total += store.GetInt(key + "Quantity", 0);
        }
        return total;
    }
};

const std::map<std::string, int> kTwelveThirtyInTheJar = {{"PlayerTipJarDollars", 12}, {"PlayerTipJarCents", 30}};

TEST(TipJarScript, TwoTapsOnTheJarPutTheTipsInTheCash) {
    FloorRun run(kTwelveThirtyInTheJar);
    const ProgramRun r = run.Play("tipjar_collect.txt");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(run.Saved("PlayerTipJarDollars"), 0);
    EXPECT_EQ(run.Saved("PlayerTipJarCents"), 0);
    // 500 and 12 dollars make 512, and the 30 cents go across unchanged.
    EXPECT_EQ(run.Saved("PlayerMoneyDollars", 500), 512);
    EXPECT_EQ(run.Saved("PlayerMoneyCents"), 30);
}

TEST(TipJarScript, QuittingBeforeTheCashArrivesKeepsTheTipsInTheJar) {
    FloorRun run(kTwelveThirtyInTheJar);
    const ProgramRun r = run.Play("tipjar_quit_early.txt");
    ASSERT_EQ(r.code, 0) << r.output;
    // Jar and cash are both as before: the tips leave the jar only when the cash arrives, so
    // quitting in between neither loses nor doubles them.
    EXPECT_EQ(run.Saved("PlayerTipJarDollars"), 12);
    EXPECT_EQ(run.Saved("PlayerTipJarCents"), 30);
    EXPECT_EQ(run.Saved("PlayerMoneyDollars", 500), 500);
    EXPECT_EQ(run.Saved("PlayerMoneyCents"), 0);
}

TEST(TreeLemonScript, LemonsFromAnEarlierRunBecomeOnePackOfJuice) {
    FloorRun run({{"PlayerTreeLemons", 1800}});
    const int before = run.Stored("InventoryPantry", "lemon_juice");
    const ProgramRun r = run.Play("lemon_tree.txt");
    ASSERT_EQ(r.code, 0) << r.output;
    // The shipped juice comes in bottles of 16 tablespoons.
    EXPECT_EQ(run.Stored("InventoryPantry", "lemon_juice") - before, 16);
    // The default of -1 tells a removed key from a stored 0, which would read back as 0 and fail.
    EXPECT_EQ(run.Saved("PlayerTreeLemons", -1), -1) << "the stored count is gone";
}

TEST(SnackScript, APackBoughtForAnEmptyFridgeSlotIsPlacedThere) {
    FloorRun run({{"PlayerUpgradesnack_fridge", 1}, {"PlayerLevel", 5}});
    const ProgramRun r = run.Play("snack_restock.txt");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(run.Stored("InventorySnacks", "bottled_water"), 12);
    // The pack of 12 costs 8 dollars: 500 less 8 is 492.
    EXPECT_EQ(run.Saved("PlayerMoneyDollars", 500), 492);
}

} // namespace
} // namespace bakery::test
