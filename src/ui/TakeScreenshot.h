#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"

namespace bakery {

// Saves a picture of the screen for the store pages when Space is pressed.
class TakeScreenshot : public Component {
public:
    void Update(float dt) override;

    // Whole seconds since 1970-01-01 08:00:00 UTC, cut to 32 bits.
    static int32_t getEpochTimeNow();
    static std::string FileName(int screenWidth, int32_t stamp);
};

} // namespace bakery
