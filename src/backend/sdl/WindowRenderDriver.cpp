/*
 * Looks for a render node, an entry whose name starts with "renderD", to choose the window's
 * renderer.
 */
#include "backend/sdl/WindowRenderDriver.h"

#include <filesystem>
#include <system_error>

namespace bakery {

WindowRenderDriver ChooseWindowRenderDriver(const std::string& deviceFolder) {
    std::error_code ec;
    for (std::filesystem::directory_iterator it(deviceFolder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().filename().string().rfind("renderD", 0) == 0) return WindowRenderDriver::Gpu;
    // A missing or unreadable folder sets ec, ends the loop and lands here too.
    return WindowRenderDriver::Software;
}

} // namespace bakery
