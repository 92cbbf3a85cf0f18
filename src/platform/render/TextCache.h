#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/scene/Color.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TextImage.h"
#include "platform/system/Result.h"

namespace bakery {

struct TextStyle {
    std::string font;      // a name given to AddFont
    float size = 16;       // layout units
    Color color = Color::White();
    float outlineWidth = 0; // layout units; 0 = none
    Color outlineColor = Color::Black();
    float wrapWidth = 0;   // layout units; 0 = break only at newlines
    HorizontalAlign align = HorizontalAlign::Left; // of the lines inside a wrapped block
};

// Turns text into textures and keeps them, so a label that did not change costs
// a lookup, not a rasterisation. Entries not used for a while are dropped once
// the textures exceed the budget; those used in the current frame never are.
class TextCache {
public:
    virtual ~TextCache() = default;

    // `ttf` is copied; the name is what TextStyle::font refers to.
    virtual Status AddFont(const std::string& name, std::span<const uint8_t> ttf) = 0;
    virtual bool HasFont(const std::string& name) const = 0;

    // At the renderer's current scale. Empty text or an unknown font gives an empty image.
    virtual TextImage Prepare(const TextStyle& style, std::string_view text) = 0;

    // Rasterisations since creation: tests and the bench check that unchanged text costs none.
    virtual int RenderCount() const = 0;
    virtual std::size_t EntryCount() const = 0;
    virtual std::size_t CachedBytes() const = 0;
    virtual void SetBudget(std::size_t bytes) = 0;
    virtual void Clear() = 0;
};

} // namespace bakery
