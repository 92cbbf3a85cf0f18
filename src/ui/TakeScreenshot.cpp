/*
 * On a press of Space, writes a picture of the screen to the pictures folder and logs the outcome.
 */
#include "ui/TakeScreenshot.h"

#include <chrono>

#include "platform/system/Log.h"
#include "platform/storage/Paths.h"
#include "platform/system/Screen.h"
#include "platform/system/ScreenCapture.h"

namespace bakery {

int32_t TakeScreenshot::getEpochTimeNow() {
    using namespace std::chrono;
    const int64_t unix = duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
    // Unix time 1700000000 becomes 1699971200. The unsigned casts keep the low 32 bits.
    return int32_t(uint32_t(uint64_t(unix - 8 * 3600)));
}

// Width 1920 and stamp 5 give "Screenshot_1920_5.png"; two pictures within one second at the same
// width share a name.
std::string TakeScreenshot::FileName(int screenWidth, int32_t stamp) {
    return "Screenshot_" + std::to_string(screenWidth) + "_" + std::to_string(stamp) + ".png";
}

void TakeScreenshot::Update(float) {
    if (!Keyboard::WasPressed("Space")) return;
    Log::Info("Taking Screenshot...");
    const std::string dir = Paths::PicturesDir();
    Paths::Ensure(dir);
    const Status saved = ScreenCapture::Save(dir + "/" + FileName(Screen::Width(), getEpochTimeNow()), 3);
    if (saved) Log::Info("Screenshot Saved.");
    else Log::Warning("Screenshot failed: " + saved.Error());
}

} // namespace bakery
