#include "platform/anim/AnimatedAlpha.h"

#include "platform/GameObject.h"
#include "platform/anim/AnimatedAlphaValue.h"

namespace bakery {

void SetAnimatedAlpha(GameObject& target, float alpha) {
    auto* holder = target.GetComponent<AnimatedAlphaValue>();
    if (!holder) holder = target.AddComponent<AnimatedAlphaValue>();
    holder->alpha = alpha;
}

} // namespace bakery
