#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"

namespace bakery {

class LoadScene;

// How far the loading scene has come: one roll per archive of its sequence, baked
// once that archive is in, and a bar at the share of them that is in. Only shows;
// the sequence never waits for it.
//
// It changes the screen only when an archive lands: without a GPU every changed
// frame is drawn whole, on the thread that also reads the archives. So the cookies
// only start hopping once the wait has grown long enough to need it.
class LoadingProgress : public Component {
public:
    Ref<LoadScene> sequence;
    // One child per archive, left to right, each with an Image; hidden while the
    // error card is up.
    Ref<GameObject> rolls;
    Ref<Slider> bar;
    // Gets an Animator playing `hopController` after `kWaitBeforeHop` seconds.
    Ref<GameObject> cookies;
    std::string hopController = "start_cookies";
    std::string bakedSprite = "start/roll_baked";
    std::string doughSprite = "start/roll_dough";

    static constexpr float kWaitBeforeHop = 1.0f;

    // Archives of the sequence already loaded.
    int Loaded() const;

    void Start() override;
    void Update(float dt) override;
};

} // namespace bakery
