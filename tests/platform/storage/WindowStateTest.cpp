/*
 * Saves a window state to a JSON file, loads it back, then overwrites the file with bad contents
 * to check what Load falls back to.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/system/Log.h"
#include "platform/storage/WindowState.h"

namespace bakery {
namespace {

TEST(WindowState, RoundTripsAndFallsBackOnBadFiles) {
    // The process id keeps test runs going on at the same time out of each other's folder.
    auto dir = std::filesystem::temp_directory_path() / ("bakery-ws-" + std::to_string(getpid()));
    std::string path = (dir / "sub" / "window.json").string();
    const WindowState defaults{1280, 768, false};

    EXPECT_EQ(WindowState::Load(path, defaults).width, 1280); // missing file
    ASSERT_TRUE((WindowState{1024, 700, true}).Save(path));   // makes the folder too
    WindowState s = WindowState::Load(path, defaults);
    EXPECT_EQ(s.width, 1024);
    EXPECT_EQ(s.height, 700);
    EXPECT_TRUE(s.fullscreen);

    struct Case {
        const char* text;
        int width, height;
    };
    // Fields are judged one by one: a width of the wrong type takes the default 1280 while the
    // height of 500 beside it is kept. Numbers out of range go to the nearest limit instead of the
    // default, so 10 becomes kMinWidth.
    const Case cases[] = {
        {"not json", 1280, 768},
        {"[1, 2]", 1280, 768},
        {R"({"width": "wide", "height": 500})", 1280, 500},
        {R"({"width": 10, "height": -3})", WindowState::kMinWidth, WindowState::kMinHeight},
        {R"({"width": 999999, "height": 600})", WindowState::kMaxSide, 600},
    };
    Log::SetEcho(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // The stream closes at the end of the statement, so Load sees the full text. The folder
        // exists because Save made it above.
        std::ofstream(path, std::ios::trunc) << c.text;
        WindowState got = WindowState::Load(path, defaults);
        EXPECT_EQ(got.width, c.width);
        EXPECT_EQ(got.height, c.height);
    }
    Log::SetEcho(true);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace bakery
