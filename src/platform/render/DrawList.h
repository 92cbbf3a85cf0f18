#pragma once
#include <cstddef>
#include <functional>
#include <optional>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Vec2.h"
#include "platform/render/RectMath.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/TextImage.h"

namespace bakery {

class Renderer;

// One frame's draws, written down before any of them is made. Building it is a
// walk over the scene; making it is the rasteriser's work, which is what costs.
// Keeping the list lets a frame equal to the last one be skipped and lets draws
// hidden under opaque ones be left out.
class DrawList {
public:
    enum class Kind { Texture, Rect, Text, PushClip, PopClip };

    struct Command {
        Kind kind = Kind::Texture;
        TextureHandle texture;
        Rect rect;   // destination, or the clip
        Color color; // tint, fill colour
        std::optional<Fill> fill;
        TextImage text;
        TextAlign align;
        float alpha = 1;
        // Set by Cull: nothing of it would be seen.
        bool hidden = false;
        bool operator==(const Command& o) const;
    };

    void Clear() { commands_.clear(); }
    void AddTexture(TextureHandle texture, const Rect& destination, Color tint, std::optional<Fill> fill);
    void AddRect(const Rect& rect, Color color);
    void AddText(const TextImage& text, const Rect& box, TextAlign align, float alpha);
    void PushClip(const Rect& rect);
    void PopClip();

    // Marks hidden every draw that an opaque draw above it covers completely.
    // `opaque` tells whether a texture has no transparent pixel; `slack` (layout
    // units, about one output pixel) keeps rounded clip edges from showing what
    // was left out.
    using OpaqueTest = std::function<bool(TextureHandle)>;
    void Cull(const OpaqueTest& opaque, float slack);

    // After Cull: whether a visible opaque draw covers the whole of `area`.
    bool Covers(const Rect& area) const { return coverage_.w > 0 && Inside(area, coverage_); }

    // Makes the draws not hidden, into a frame already begun; with `shows`, only
    // those it is true for, given where they show.
    using AreaTest = std::function<bool(const Rect&)>;
    void Replay(Renderer& renderer, const AreaTest& shows = {}) const;

    bool operator==(const DrawList& o) const { return commands_ == o.commands_; }
    const std::vector<Command>& Commands() const { return commands_; }
    std::size_t Size() const { return commands_.size(); }
    std::size_t HiddenCount() const;
    // What of each command can show (layout units): its rectangle, or where its
    // text lands, inside every clip around it; empty for the clips themselves.
    std::vector<Rect> VisibleRects() const;
    // Layout area the visible draws cover, each clipped; 800 x 480 is one screen.
    float CoveredArea() const;

private:
    std::vector<Command> commands_;
    Rect coverage_; // the largest visible opaque draw, as drawn
};

} // namespace bakery
