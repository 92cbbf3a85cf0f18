/*
 * Registers Animator with its controller field and five methods that each take a single string.
 * SetBool needs two arguments, so its one-argument forms are registered in its place.
 */
#include "platform/anim/AnimationTypes.h"

#include "platform/data/TypeBuilder.h"
#include "platform/anim/Animator.h"

namespace bakery {

void RegisterAnimationTypes(TypeRegistry& registry) {
    Register<Animator>(registry, "Animator")
        .Field("controller", &Animator::controller)
        .Method("SetTrigger", &Animator::SetTrigger)
        .Method("ResetTrigger", &Animator::ResetTrigger)
        .Method("SetBoolTrue", &Animator::SetBoolTrue)
        .Method("SetBoolFalse", &Animator::SetBoolFalse)
        .Method("Play", &Animator::Play);
}

} // namespace bakery
