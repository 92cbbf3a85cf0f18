#pragma once
#include <functional>
#include <string>

namespace bakery {

// Saves what the screen shows as a PNG, at a multiple of the screen's resolution.
// The backend that draws installs the capturer; without one, capture fails.
class ScreenCapture {
public:
    using Capturer = std::function<bool(const std::string& path, int scale, std::string& error)>;
    static void Install(Capturer capturer);
    static bool Save(const std::string& path, int scale, std::string& error);
};

} // namespace bakery
