#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"

namespace bakery {

class LoadScene;

// How far the loading scene has come: one roll per archive of its sequence, baked
// once that archive is in, and a bar that fills with them. Only shows; the
// sequence never waits for it.
class LoadingProgress : public Component {
public:
    Ref<LoadScene> sequence;
    // One child per archive, left to right, each with an Image; hidden while the
    // error card is up.
    Ref<GameObject> rolls;
    Ref<Slider> bar;
    std::string bakedSprite = "start/roll_baked";
    std::string doughSprite = "start/roll_dough";

    // How fast the bar catches up with the archives, in whole bars per second.
    static constexpr float kBarSpeed = 2.5f;
    // A roll that has just baked pops up this much and settles in a quarter second.
    static constexpr float kPop = 0.35f;

    // Archives of the sequence already loaded.
    int Loaded() const;

    void Update(float dt) override;

private:
    float shown_ = 0;
    std::vector<float> pop_;
};

} // namespace bakery
