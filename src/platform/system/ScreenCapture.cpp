/*
 * Passes each save to the single installed function, whose result is returned unchanged; an empty
 * function counts as none installed.
 */
#include "platform/system/ScreenCapture.h"

namespace bakery {
namespace {
ScreenCapture::Capturer& Current() {
    static ScreenCapture::Capturer c;
    return c;
}
} // namespace

void ScreenCapture::Install(Capturer capturer) { Current() = std::move(capturer); }

Status ScreenCapture::Save(const std::string& path, int scale) {
    if (!Current()) return Status::Fail("nothing draws the screen in this run");
    return Current()(path, scale);
}

} // namespace bakery
