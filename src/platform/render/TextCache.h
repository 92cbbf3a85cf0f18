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
    std::string font; // a name given to AddFont
    float size = 16;  // layout units
    Color color = Color::White();
    float outlineWidth = 0; // layout units; 0 = none
    Color outlineColor = Color::Black();
    float wrapWidth = 0;                           // layout units; 0 = break only at newlines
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

    // The most of a text that is drawn; the rest is dropped at a character boundary.
    // No label of the game holds more, and a text that came from a peer can then
    // never take the line wrapper's stack or the start's time.
    static constexpr std::size_t kMaxTextBytes = 4096;
    static std::string_view Bounded(std::string_view text) {
        if (text.size() <= kMaxTextBytes) return text;
        std::size_t end = kMaxTextBytes;
        while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
        return text.substr(0, end);
    }

    // At the renderer's current scale, of Bounded(text). Empty text or an unknown font
    // gives an empty image.
    virtual TextImage Prepare(const TextStyle& style, std::string_view text) = 0;

    // Rasterisations since creation: tests and the bench check that unchanged text costs none.
    virtual int RenderCount() const = 0;
    virtual std::size_t EntryCount() const = 0;
    virtual std::size_t CachedBytes() const = 0;
    virtual void SetBudget(std::size_t bytes) = 0;
    virtual void Clear() = 0;
};

} // namespace bakery
