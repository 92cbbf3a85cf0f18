#include "customization/Theme.h"

#include "platform/system/Log.h"

namespace bakery {

const std::string* Theme::GetSprite(int spriteIndex) const {
    if (sprites.empty()) return nullptr;
    const int last = int(sprites.size()) - 1;
    if (spriteIndex > last) {
        Log::Warning("SpriteIndex:" + std::to_string(spriteIndex) + " is greater than '" + themeHashName +
                     "' sprites.Count-1. Adjusting to " + std::to_string(last));
        return &sprites[size_t(last)];
    }
    // A negative index is an authoring slip; the first picture is the nearest there is.
    if (spriteIndex < 0) return &sprites.front();
    return &sprites[size_t(spriteIndex)];
}

} // namespace bakery
