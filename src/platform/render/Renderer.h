#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Vec2.h"
#include "platform/render/LayoutMapping.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TextImage.h"
#include "platform/system/Result.h"

namespace bakery {

// Draws the frame in layout units (800 x 480, y up), letterboxed onto whatever
// the output is. Failures come back as values (a Result with the error text),
// never as a crash: a missing picture must not stop the game.
//
// A frame is BeginFrame, any number of draws, EndFrame. Everything is clipped to
// the layout area, so the bars stay black; PushClip narrows that further.
// Pictures on their way into textures, decoded on other threads while the
// caller goes on (Renderer::StartTexturesFromPngs).
class PendingTextures {
public:
    virtual ~PendingTextures() = default;
    // Whether Finish would return without waiting.
    virtual bool Ready() const = 0;
    // One result per file, as CreateTexturesFromPngs gives them, once; waits for
    // the decoding first when it is not done.
    virtual std::vector<Result<TextureHandle>> Finish() = 0;
};

class Renderer {
public:
    virtual ~Renderer() = default;

    virtual Result<TextureHandle> CreateTextureFromPng(std::span<const uint8_t> png) = 0;
    // Several pictures at once, decoded side by side on the machine's cores: one
    // result per file, in the same order. `fit`, when given, has a size for each
    // to make the picture at (shrunk by area averaging as it is decoded, or
    // enlarged by linear interpolation); a zero size keeps its own.
    virtual std::vector<Result<TextureHandle>> CreateTexturesFromPngs(std::span<const std::span<const uint8_t>> pngs,
                                                                      std::span<const PixelSize> fit = {}) = 0;
    // The same, begun now and finished later on this thread: the batch holds the
    // files meanwhile. One dropped unfinished destroys its textures.
    virtual std::unique_ptr<PendingTextures> StartTexturesFromPngs(std::vector<std::string> pngs,
                                                                   std::vector<PixelSize> fit = {}) = 0;
    // Rows top to bottom, 4 bytes per pixel in R, G, B, A order, not premultiplied.
    virtual Result<TextureHandle> CreateTextureFromPixels(int width, int height, std::span<const uint8_t> rgba) = 0;
    virtual void DestroyTexture(TextureHandle texture) = 0;
    // Zero for a handle that is not (or no longer) a texture.
    virtual PixelSize TextureSize(TextureHandle texture) const = 0;
    // One opaque white pixel, for images that have a colour but no picture; drawn
    // whole it fills its rectangle with the tint, however a clip cuts it.
    virtual TextureHandle WhiteTexture() = 0;
    // True when every pixel of the texture is fully opaque: drawn untinted it
    // hides whatever is under it.
    virtual bool TextureOpaque(TextureHandle texture) const = 0;

    // `layoutCovered`: an opaque draw of the frame will cover the whole layout, so
    // the layout need not be cleared first (the bars still are).
    virtual void BeginFrame(Color clear, bool layoutCovered = false) = 0;
    virtual void EndFrame() = 0;
    // Whether the output keeps its picture from one frame to the next, so that a
    // frame may redraw only what changed.
    virtual bool KeepsFrame() const = 0;
    // A frame that redraws only some areas of the one on the output (when it
    // KeepsFrame): each DrawArea clears its area to `clear` (unless an opaque draw
    // covers the layout) and clips the draws after it to the area, until the next
    // DrawArea or EndFrame, which shows only the areas.
    virtual void BeginPartialFrame() = 0;
    virtual void DrawArea(const PixelBox& area, Color clear, bool layoutCovered = false) = 0;
    // Counts BeginFrame calls; caches use it to know what the current frame still needs.
    virtual uint64_t FrameNumber() const = 0;

    // `source` is a part of the texture in its own pixels (y down); none means all of it.
    virtual void DrawTexture(TextureHandle texture, std::optional<PixelRect> source, const Rect& destination,
                             Color tint = Color::White(), std::optional<Fill> fill = std::nullopt) = 0;
    virtual void FillRect(const Rect& rect, Color color) = 0;
    // Text from a TextCache, placed inside `box` by `align`; `alpha` fades it.
    virtual void DrawText(const TextImage& text, const Rect& box, TextAlign align, float alpha = 1) = 0;

    // A clip inside a clip shows only their overlap; an empty overlap draws nothing.
    virtual void PushClip(const Rect& rect) = 0;
    virtual void PopClip() = 0;

    virtual PixelSize OutputSize() const = 0;
    virtual const LayoutMapping& Mapping() const = 0;

    // What has been drawn so far into the output; call before EndFrame on a window.
    virtual Status SavePng(const std::string& path) = 0;
    virtual std::optional<Rgba8> ReadPixel(int x, int y) = 0;
};

} // namespace bakery
