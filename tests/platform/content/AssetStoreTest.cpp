/*
 * Checks that AssetStore finds files by mount name plus entry path and gives nothing outside the
 * mounted folder.
 */
#include "platform/content/AssetStore.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace bakery;
namespace fs = std::filesystem;

TEST(AssetStore, ReadsMountedFoldersByArchiveAndEntryAndStaysInside) {
    const fs::path dir = fs::temp_directory_path() / ("assets-" + std::to_string(::getpid()));
    fs::create_directories(dir / "main" / "sub");
    std::ofstream(dir / "main" / "sub" / "a.json") << "{}";
    // Lies next to the mounted folder, so the ".." path below points at a file that really exists.
    std::ofstream(dir / "secret.txt") << "no";
    AssetStore store;
    ASSERT_TRUE(store.MountFolder("scenes/main", (dir / "main").string()));
    EXPECT_FALSE(store.MountFolder("missing", (dir / "nope").string()));

    EXPECT_EQ(store.Read("scenes/main/sub/a.json"), "{}");
    EXPECT_EQ(store.List("scenes/main"), std::vector<std::string>{"sub/a.json"});
    EXPECT_FALSE(store.Read("scenes/main/../secret.txt"));
    // After the mount name the rest reads "/etc/passwd", an absolute path that must not replace
    // the folder.
    EXPECT_FALSE(store.Read("scenes/main//etc/passwd"));
    EXPECT_FALSE(store.Read("scenes/other/a.json"));
    store.Unmount("scenes/main");
    EXPECT_FALSE(store.Read("scenes/main/sub/a.json"));
    fs::remove_all(dir);
}
