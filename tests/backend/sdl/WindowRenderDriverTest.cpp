#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "backend/sdl/WindowRenderDriver.h"
#include "support/TempDir.h"

using namespace bakery;
using namespace bakery::test;

// A GPU is told by its render node; card nodes alone (a display controller with
// nothing to draw with) and a missing folder mean the software renderer.
TEST(WindowRenderDriver, TheGpuIsUsedOnlyWhereThereIsARenderNode) {
    const struct {
        const char* what;
        std::vector<const char*> nodes;
        bool makeFolder;
        WindowRenderDriver expected;
    } cases[] = {
        {"no device folder", {}, false, WindowRenderDriver::Software},
        {"an empty device folder", {}, true, WindowRenderDriver::Software},
        {"a display card without a render node", {"card0"}, true, WindowRenderDriver::Software},
        {"a render node", {"card0", "renderD128"}, true, WindowRenderDriver::Gpu},
        {"only a render node", {"renderD129"}, true, WindowRenderDriver::Gpu},
    };
    for (const auto& c : cases) {
        TempDir dir;
        const auto folder = dir.Path() / "dri";
        if (c.makeFolder) std::filesystem::create_directories(folder);
        for (const char* node : c.nodes) std::ofstream(folder / node) << "";
        EXPECT_EQ(ChooseWindowRenderDriver(folder.string()), c.expected) << c.what;
    }
}
