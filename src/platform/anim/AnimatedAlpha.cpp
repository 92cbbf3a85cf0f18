#include "platform/anim/AnimatedAlpha.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace bakery {

// Animated fades act on the object's canvas group, so they cover its whole
// subtree; an object without one gets one on its first animated fade.
void SetAnimatedAlpha(GameObject& target, float alpha) {
    auto* group = target.GetComponent<CanvasGroup>();
    if (!group) group = target.AddComponent<CanvasGroup>();
    group->SetAlpha(alpha);
}

} // namespace bakery
