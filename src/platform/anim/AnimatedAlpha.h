#pragma once

namespace bakery {

class GameObject;

// Where an animation's alpha track lands. The one place that knows which
// component carries an object's opacity.
void SetAnimatedAlpha(GameObject& target, float alpha);

} // namespace bakery
