#pragma once
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

struct AspectRatioToScale {
    float aspectratio = 1.5f;
    float scale = 0.8f;
};

// Scales an object to suit the screen's shape, from the entry nearest its aspect ratio.
class RescaleForAspectRatio : public Component {
public:
    std::vector<AspectRatioToScale> aspectRatios{
        {1.25f, 0.75f}, {1.3333334f, 0.8f}, {1.5f, 0.9f}, {1.6f, 0.95f}, {1.7777778f, 1.0f}};

    void Start() override { rescale(); }
    void rescale();
};

// Hides one object on screens wider (or narrower) than a given shape.
class HideOnAspectRatio : public Component {
public:
    float aspectRatio = 1.3333334f;
    bool hideIfGreater = true;
    Ref<GameObject> objToHide;

    void Start() override;
};

} // namespace bakery
