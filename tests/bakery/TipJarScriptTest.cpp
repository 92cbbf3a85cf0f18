/*
 * Runs the real program headless on a prepared save and judges it by the save file it leaves
 * behind. TipJarRun writes the jar amount, Play runs one script to its end, and Saved opens the
 * file afresh, so Play has to come before Saved.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/storage/PreferenceStore.h"
#include "support/ProgramRun.h"
#include "support/TempDir.h"

namespace bakery::test {
namespace {

// A saved game with $12.30 in the tip jar, played by the real program.
struct TipJarRun {
    TempDir dir;
    std::filesystem::path save = dir.Path() / "save.sqlite";

    TipJarRun() {
        PreferenceStore store(save.string());
        store.SetInt("PlayerTipJarDollars", 12);
        store.SetInt("PlayerTipJarCents", 30);
        // Play points the program at this same folder, so the amounts must be in the file before
        // it starts.
        store.Flush();
    }
    ProgramRun Play(const std::string& script) const {
        return Bakery("--headless --seed 5 --data-dir " + dir.Path().string() + " --script " + BAKERY_SOURCE_DIR +
                      "/tests/scripts/" + script);
    }
    // What the next start would read, with the defaults of a load.
    int Saved(const std::string& key, int loadDefault = 0) const {
        return PreferenceStore(save.string()).GetInt(key, loadDefault);
    }
};

TEST(TipJarScript, TwoTapsOnTheJarPutTheTipsInTheCash) {
    TipJarRun run;
    const ProgramRun r = run.Play("tipjar_collect.txt");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(run.Saved("PlayerTipJarDollars"), 0);
    EXPECT_EQ(run.Saved("PlayerTipJarCents"), 0);
    // A key that was not written counts as the $500 of a fresh load; 500 plus the jar's 12 gives
    // 512.
    EXPECT_EQ(run.Saved("PlayerMoneyDollars", 500), 512);
    EXPECT_EQ(run.Saved("PlayerMoneyCents"), 30);
}

TEST(TipJarScript, QuittingBeforeTheCashArrivesKeepsTheTipsInTheJar) {
    TipJarRun run;
    const ProgramRun r = run.Play("tipjar_quit_early.txt");
    ASSERT_EQ(r.code, 0) << r.output;
    EXPECT_EQ(run.Saved("PlayerTipJarDollars"), 12);
    EXPECT_EQ(run.Saved("PlayerTipJarCents"), 30);
    EXPECT_EQ(run.Saved("PlayerMoneyDollars", 500), 500);
    EXPECT_EQ(run.Saved("PlayerMoneyCents"), 0);
}

} // namespace
} // namespace bakery::test
