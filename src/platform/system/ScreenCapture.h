#pragma once
#include <functional>
#include <string>

#include "platform/system/Result.h"

namespace bakery {

// Saves what the screen shows as a PNG, at a multiple of the screen's resolution.
// The backend that draws installs the capturer; without one, capture fails.
class ScreenCapture {
public:
    using Capturer = std::function<Status(const std::string& path, int scale)>;
    static void Install(Capturer capturer);
    static Status Save(const std::string& path, int scale);
};

} // namespace bakery
