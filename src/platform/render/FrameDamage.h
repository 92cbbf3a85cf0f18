#pragma once
#include <cstddef>
#include <functional>
#include <vector>

#include "platform/render/DrawList.h"
#include "platform/render/LayoutMapping.h"
#include "platform/render/RenderTypes.h"

namespace bakery {

// Where the picture of one draw list differs from another's: the few output
// areas that a frame must redraw to turn the shown list's picture into the next
// one's. Draws are matched in order (the longest run of draws both lists share,
// each with where it shows); what is left over on either side, where it was and
// where it is now, is damaged.
//
// A draw the rasteriser samples (a picture stretched to its box) lands a little
// differently when a clip cuts into it, so such a draw is never cut: an area
// that touches it grows to hold all of it. `cutExactly` tells which draws may be
// cut at an area's edge and still give the same pixels.
class FrameDamage {
public:
    using CutTest = std::function<bool(const DrawList::Command&)>;

    FrameDamage(const LayoutMapping& mapping, CutTest cutExactly, std::size_t maxAreas = 4);

    // Both lists culled. Empty when the pictures are the same; the areas lie
    // inside the layout and do not overlap.
    std::vector<PixelBox> Between(const DrawList& shown, const DrawList& next) const;

    // The output pixels a layout rectangle may touch, with a pixel to spare.
    PixelBox Touched(const Rect& layout) const;

private:
    struct Item {
        const DrawList::Command* command;
        Rect visible;
        PixelBox box;
    };
    std::vector<Item> Items(const DrawList& list) const;
    void Merge(std::vector<PixelBox>& areas) const;
    // Grows areas over the draws that may not be cut; false when none had to grow.
    bool HoldWhole(const std::vector<Item>& next, std::vector<PixelBox>& areas) const;

    LayoutMapping mapping_;
    CutTest cutExactly_;
    std::size_t maxAreas_;
    PixelBox layout_;
};

} // namespace bakery
