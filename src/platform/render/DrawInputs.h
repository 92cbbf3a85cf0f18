#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Handle.h"
#include "platform/scene/Vec2.h"

namespace bakery {

class CanvasGroup;
class GameObject;
class Image;
class Label;
class RectTransform;
class Scene;
class ScrollRect;

// Everything a recorded frame read from the scene, as it was then. Most frames of
// a game show what the last one showed; comparing these values tells so for the
// cost of a pass over a few flat lists, where recording the frame again places
// every object, looks up every picture and every text, and compares the draws.
//
// It is exact for what it holds: the scene's structure version (objects,
// components, order, active state), every walked object's rectangle, and what
// the drawer reads from each image, label, canvas group and scroll view, and the
// player's text scale. Any
// difference, however it came about, makes the frame be recorded again.
//
// Most idle checks need not even make that pass. Every field held here can only
// be changed through a setter that moves DrawnState's version when its bits
// change (RectTransform, Image, Graphic, Label and its text scale, CanvasGroup,
// ScrollRect's viewport); the structure version covers the rest. So while the scene, its
// structure version and DrawnState's version are what they were, nothing held
// here can differ, and Unchanged answers from three numbers.
class DrawInputs {
public:
    // Starts a new record of `scene` as it stands now.
    void Begin(const Scene& scene);
    void Note(const GameObject& object);
    void Note(const Image& image);
    void Note(const Label& label);
    void Note(const CanvasGroup& group);
    void Note(const ScrollRect& scroll);
    // Where the record stands, and dropping what was noted since when none of it
    // is a picture or a text: rectangles, groups and clips with nothing drawn
    // under them cannot change the frame, so an idle check need not read them.
    struct Mark {
        std::size_t objects, graphics, groups, scrolls, viewports;
    };
    Mark Here() const {
        return {objects_.size(), images_.size() + labels_.size(), groups_.size(), scrolls_.size(), viewports_.size()};
    }
    void DropIfNothingDrawn(const Mark& since);
    // Forgets the record: the next Unchanged is false.
    void Clear();

    // Whether `scene` would give the frame recorded last, read for read: at once
    // while no watched field anywhere has changed, else by Matches. A full match
    // after such a change (to something this frame never read) is remembered, so
    // the checks after it are quick again.
    bool Unchanged(const Scene& scene) const;
    // The full comparison, value by value, whatever the versions say.
    bool Matches(const Scene& scene) const;
    // How often Matches compared the record in full.
    uint64_t FullChecks() const { return fullChecks_; }
    // How many objects, images, labels, groups and scroll views the record holds.
    std::size_t Size() const {
        return objects_.size() + images_.size() + labels_.size() + groups_.size() + scrolls_.size();
    }
    std::size_t ObjectCount() const { return objects_.size(); }

private:
    // Kept as bit patterns and compared with integer xors straight from the
    // components' own fields: bit-equal inputs draw the same, and a value that
    // only compares equal (0 and -0) at worst costs one recorded frame. Nothing
    // is copied out first, so the check never waits on its own stores.
    struct RectSeen {
        const RectTransform* rect;
        uint64_t v[6]; // anchors, pivot, anchored position, size delta, scale
    };
    struct ImageSeen {
        const Image* image;
        uint32_t bits[17]; // colour, tint, fill amount, method, origin, flags, sprite version, border
    };
    struct LabelSeen {
        const Label* label;
        uint32_t version;
        uint32_t tint[4];
    };
    struct GroupSeen {
        const CanvasGroup* group;
        uint32_t alpha;
    };
    // A scroll view clips to its viewport, which may be anywhere (among the
    // objects dropped for drawing nothing too): the rectangles from the viewport
    // up to the root, viewports_[first, end), fix where the clip lies.
    struct ScrollSeen {
        const ScrollRect* scroll;
        Handle viewport; // the object it named
        std::size_t first, end;
    };
    static RectSeen SeenOf(const RectTransform& rect);

    const Scene* scene_ = nullptr;
    uint64_t structure_ = 0;
    uint32_t textScale_ = 0;     // every label's size is drawn this many times larger
    mutable uint64_t drawn_ = 0; // DrawnState's version the record is known to match
    mutable uint64_t fullChecks_ = 0;
    std::vector<RectSeen> objects_;
    std::vector<ImageSeen> images_;
    std::vector<LabelSeen> labels_;
    std::vector<GroupSeen> groups_;
    std::vector<ScrollSeen> scrolls_;
    std::vector<RectSeen> viewports_;
};

} // namespace bakery
