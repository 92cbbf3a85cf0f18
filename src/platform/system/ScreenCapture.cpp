#include "platform/system/ScreenCapture.h"

namespace bakery {
namespace {
ScreenCapture::Capturer& Current() {
    static ScreenCapture::Capturer c;
    return c;
}
} // namespace

void ScreenCapture::Install(Capturer capturer) { Current() = std::move(capturer); }

bool ScreenCapture::Save(const std::string& path, int scale, std::string& error) {
    if (!Current()) {
        error = "nothing draws the screen in this run";
        return false;
    }
    return Current()(path, scale, error);
}

} // namespace bakery
