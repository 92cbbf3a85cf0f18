#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class GameObject;
class ScrollRect;

// Says that a vertical list goes on below what its view shows: `hint` is on screen
// while some of the content lies under the view's bottom edge, and goes once the
// player has scrolled to the end (or the content fits).
class ScrollMoreHint : public Component {
public:
    Ref<ScrollRect> scrollRect;
    Ref<GameObject> hint;

    void Update(float dt) override;
    // True while content lies below the view, by more than half a layout unit.
    static bool MoreBelow(const ScrollRect& scroll);
};

} // namespace bakery
