/*
 * Records a frame's draws as commands, works out which of them can be seen, and hands those to a
 * renderer. The Add and clip calls append in paint order; Cull then walks the list from last to
 * first, setting each command's hidden flag and coverage_, and Replay, HiddenCount and CoveredArea
 * read the flags. Visible rectangles are not stored but worked out anew from the commands, one per
 * command at the same index. Cull belongs after the last append, because a command added later
 * starts as not hidden.
 */
#include "platform/render/DrawList.h"

#include <algorithm>

#include "platform/render/RectMath.h"
#include "platform/render/Renderer.h"

namespace bakery {
namespace {

// A few of the largest opaque draws hide almost everything that is hidden at all
// (backgrounds, panels, a popup's card); checking against only these keeps the
// cull linear in the number of draws.
constexpr std::size_t kOccluders = 6;

// Fully opaque as the renderer rounds it: 255 of 255.
bool Solid(float alpha) { return alpha >= 254.5f / 255.0f; }

// The bottom of the clip stack, from -1e9 to 1e9 on both axes, so a draw with no clip pushed
// around it goes through the same Overlap as the others.
constexpr Rect kEverything{-1e9f, -1e9f, 2e9f, 2e9f};

// What of each command can show: its rectangle inside every clip around it.
// Clips themselves get an empty area.
std::vector<Rect> VisibleIn(const std::vector<DrawList::Command>& commands) {
    std::vector<Rect> visible(commands.size());
    std::vector<Rect> clips{kEverything};
    for (std::size_t i = 0; i < commands.size(); ++i) {
        const DrawList::Command& c = commands[i];
        switch (c.kind) {
        // Each entry is already cut by the one below it, so the top alone stands for all open
        // clips: 0..100 and then 50..150 leaves 50..100.
        case DrawList::Kind::PushClip: clips.push_back(Overlap(clips.back(), Positive(c.rect))); break;
        case DrawList::Kind::PopClip:
            // The first entry stays even when pops outnumber pushes, so clips.back() has something
            // to return.
            if (clips.size() > 1) clips.pop_back();
            break;
        case DrawList::Kind::Text:
            // Long text runs out of its box; where it lands is what counts.
            visible[i] = Overlap(clips.back(), c.text.PlacedIn(c.rect, c.align));
            break;
        default: visible[i] = Overlap(clips.back(), Positive(c.rect));
        }
    }
    return visible;
}

} // namespace

// Compares only what the kind uses. The hidden flag is left out, so a culled list can still equal
// the same list before its Cull.
bool DrawList::Command::operator==(const Command& o) const {
    if (kind != o.kind || !(rect == o.rect)) return false;
    switch (kind) {
    case Kind::Texture:
        if (fill.has_value() != o.fill.has_value()) return false;
        if (fill && (fill->method != o.fill->method || fill->amount != o.fill->amount ||
                     fill->origin != o.fill->origin || fill->clockwise != o.fill->clockwise))
            return false;
        return texture == o.texture && color == o.color;
    case Kind::Rect: return color == o.color;
    case Kind::Text:
        return text.texture == o.text.texture && text.pixels == o.text.pixels && text.scale == o.text.scale &&
               align == o.align && alpha == o.alpha;
    case Kind::PushClip:
    case Kind::PopClip: return true;
    }
    return true;
}

void DrawList::AddTexture(TextureHandle texture, const Rect& destination, Color tint, std::optional<Fill> fill) {
    Command c;
    c.kind = Kind::Texture;
    c.texture = texture;
    c.rect = destination;
    c.color = tint;
    c.fill = fill;
    commands_.push_back(c);
}

void DrawList::AddRect(const Rect& rect, Color color) {
    Command c;
    c.kind = Kind::Rect;
    c.rect = rect;
    c.color = color;
    commands_.push_back(c);
}

void DrawList::AddText(const TextImage& text, const Rect& box, TextAlign align, float alpha) {
    Command c;
    c.kind = Kind::Text;
    c.text = text;
    c.rect = box;
    c.align = align;
    c.alpha = alpha;
    commands_.push_back(c);
}

void DrawList::PushClip(const Rect& rect) {
    Command c;
    c.kind = Kind::PushClip;
    c.rect = rect;
    commands_.push_back(c);
}

void DrawList::PopClip() {
    Command c;
    c.kind = Kind::PopClip;
    commands_.push_back(c);
}

void DrawList::Cull(const OpaqueTest& opaque, float slack) {
    const std::vector<Rect> visible = VisibleIn(commands_);
    // `cover` is shrunk by the slack, since edges may round inwards by a pixel; a
    // draw of exactly the same rectangle rounds the same way and is hidden too.
    struct Occluder {
        Rect exact, cover;
        float Area() const { return exact.w * exact.h; }
    };
    std::vector<Occluder> occluders;
    coverage_ = {};
    // Later commands paint over earlier ones, so going backwards means occluders holds only draws
    // that lie above the current one.
    for (std::size_t i = commands_.size(); i-- > 0;) {
        Command& c = commands_[i];
        c.hidden = false;
        // Clips are not marked hidden, which keeps pushes and pops paired in Replay.
        if (c.kind == Kind::PushClip || c.kind == Kind::PopClip) continue;
        const Rect& area = visible[i];
        if (IsEmpty(area) || std::any_of(occluders.begin(), occluders.end(),
                                         [&](const Occluder& o) { return area == o.exact || Inside(area, o.cover); })) {
            c.hidden = true;
            continue;
        }
        // Text does not count as solid, and neither does a texture with a fill below 1, which is
        // only partly drawn. The opaque test is asked last, once the cheaper checks have passed.
        const bool solid = (c.kind == Kind::Rect && Solid(c.color.a)) ||
                           (c.kind == Kind::Texture && Solid(c.color.a) && (!c.fill || c.fill->amount >= 1) &&
                            opaque(c.texture));
        if (!solid) continue;
        // Keeps the largest single area, not a union: two solid halves side by side leave only one
        // half covered.
        if (area.w * area.h > coverage_.w * coverage_.h) coverage_ = area;
        // With slack 1, an area of 100 x 50 at 0, 0 gets a cover of 98 x 48 at 1, 1, so a smaller
        // draw flush with its edge stays visible.
        const Occluder o{area, {area.x + slack, area.y + slack, area.w - 2 * slack, area.h - 2 * slack}};
        if (occluders.size() < kOccluders) {
            occluders.push_back(o);
            continue;
        }
        auto smallest = std::min_element(occluders.begin(), occluders.end(),
                                         [](const Occluder& a, const Occluder& b) { return a.Area() < b.Area(); });
        // Forgetting the smallest occluder can only leave a covered draw in the list; it does not
        // hide one that shows.
        if (smallest->Area() < o.Area()) *smallest = o;
    }
}

void DrawList::Replay(Renderer& renderer, const AreaTest& shows) const {
    std::vector<Rect> visible;
    if (shows) visible = VisibleRects();
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        if (c.hidden) continue;
        // Clips pass whatever the filter says, because the draws it lets through still need them.
        if (shows && c.kind != Kind::PushClip && c.kind != Kind::PopClip && !shows(visible[i])) continue;
        switch (c.kind) {
        case Kind::Texture: renderer.DrawTexture(c.texture, std::nullopt, c.rect, c.color, c.fill); break;
        case Kind::Rect: renderer.FillRect(c.rect, c.color); break;
        case Kind::Text: renderer.DrawText(c.text, c.rect, c.align, c.alpha); break;
        case Kind::PushClip: renderer.PushClip(c.rect); break;
        case Kind::PopClip: renderer.PopClip(); break;
        }
    }
}

std::size_t DrawList::HiddenCount() const {
    return static_cast<std::size_t>(std::count_if(commands_.begin(), commands_.end(), [](const Command& c) {
        return c.hidden && c.kind != Kind::PushClip && c.kind != Kind::PopClip;
    }));
}

std::vector<Rect> DrawList::VisibleRects() const { return VisibleIn(commands_); }

// Overlaps count once per draw: two visible draws over the same 100 x 100 give 20000. Before Cull
// no draw is hidden, so all are summed.
float DrawList::CoveredArea() const {
    const std::vector<Rect> visible = VisibleIn(commands_);
    float area = 0;
    for (std::size_t i = 0; i < commands_.size(); ++i)
        if (!commands_[i].hidden) area += visible[i].w * visible[i].h;
    return area;
}

} // namespace bakery
