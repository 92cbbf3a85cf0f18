#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Vec2.h"

namespace bakery {

class CanvasGroup;
class GameObject;
class Image;
class Label;
class Scene;
class ScrollRect;

// Everything a recorded frame read from the scene, as it was then. Most frames of
// a game show what the last one showed; comparing these values tells so for the
// cost of a pass over a few flat lists, where recording the frame again places
// every object, looks up every picture and every text, and compares the draws.
//
// It is exact for what it holds: the scene's structure version (objects,
// components, order, active state), every walked object's rectangle, and what
// the drawer reads from each image, label, canvas group and scroll view. Any
// difference, however it came about, makes the frame be recorded again.
class DrawInputs {
public:
    // Starts a new record of `scene` as it stands now.
    void Begin(const Scene& scene);
    void Note(const GameObject& object);
    void Note(const Image& image);
    void Note(const Label& label);
    void Note(const CanvasGroup& group);
    void Note(const ScrollRect& scroll, const Rect& clip);
    // Forgets the record: the next Unchanged is false.
    void Clear();

    // Whether `scene` would give the frame recorded last, read for read.
    bool Unchanged(const Scene& scene) const;

private:
    struct ObjectSeen {
        const GameObject* object;
        Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta, localScale;
    };
    struct ImageSeen {
        const Image* image;
        Color color, tint;
        float fillAmount;
        int fillMethod, fillOrigin;
        bool fillClockwise, preserveAspect;
        std::string sprite;
    };
    struct LabelSeen {
        const Label* label;
        uint32_t version;
        Color tint;
    };
    struct GroupSeen {
        const CanvasGroup* group;
        float alpha;
    };
    struct ScrollSeen {
        const ScrollRect* scroll;
        Rect clip;
    };

    const Scene* scene_ = nullptr;
    uint64_t structure_ = 0;
    std::vector<ObjectSeen> objects_;
    std::vector<ImageSeen> images_;
    std::vector<LabelSeen> labels_;
    std::vector<GroupSeen> groups_;
    std::vector<ScrollSeen> scrolls_;
};

} // namespace bakery
