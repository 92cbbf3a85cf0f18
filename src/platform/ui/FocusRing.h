#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Scene;

// The frame drawn round the focused control: a dark edge round a warm gold band,
// the colours of the game's buttons and bars. It is an ordinary root object of
// the scene, the last one so it is drawn over everything, and follows its target
// every frame (a scroll view or an animation may move it); it shows nothing
// while the target is missing or hidden.
class FocusRing : public Component {
public:
    // A new ring as the last root of `scene`, hidden.
    static FocusRing* Create(Scene& scene);

    Ref<GameObject> target;

    void Update(float dt) override;

    // Layout units the ring stands out round its target, and its band's width.
    static constexpr float kMargin = 3;
    static constexpr float kWidth = 7;

private:
    void ShowPieces(bool on);
    bool piecesShown_ = true;
};

} // namespace bakery
