#pragma once
#include "platform/scene/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

// Keeps a fixed width of the scene in view, the height following the screen's shape.
class ScaleCamera : public Component {
public:
    int targetWidth = 800;
    int maxHeight = 480;
    float pixelsToUnits = 100;
    Ref<Camera> cam;

    void Awake() override;
    void Update(float dt) override;
};

// Shows the screen pixel for pixel.
class PixelPerfectCamera : public Component {
public:
    float pixelsToUnits = 100;

    void Update(float dt) override;
};

} // namespace bakery
