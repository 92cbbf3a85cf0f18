#pragma once
#include "platform/scene/Vec2.h"

namespace bakery {

class GameObject;
class Scene;

// The element a pointer at `layoutPoint` lands on: the topmost active object
// with a graphic that takes the pointer (later siblings over earlier ones,
// children over parents), outside of canvas groups that let it through and
// inside the views of the scroll views around it. Null when there is none.
GameObject* TopmostHit(const Scene& scene, Vec2 layoutPoint);

} // namespace bakery
