/*
 * Both components set half the visible height, in scene units, from the current screen size on
 * every update, so a resized window is followed.
 */
#include "ui/ScaleCamera.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/system/Screen.h"

namespace bakery {

void ScaleCamera::Awake() { cam = Ref<Camera>(GetGameObject()->GetComponent<Camera>()); }

void ScaleCamera::Update(float) {
    Camera* c = cam.Get();
    if (!c) return;
    const float aspect = float(Screen::Width()) / float(Screen::Height());
    const int h = int(std::nearbyint(float(targetWidth) / aspect));
    // With the defaults, a 1600 by 1000 screen has aspect 1.6 and h 500, capped to 480: 480 / 100
    // * 0.5 = 2.4.
    c->orthographicSize = float(std::min(maxHeight, h)) / pixelsToUnits * 0.5f;
}

void PixelPerfectCamera::Update(float) {
    if (auto* c = GetGameObject()->GetComponent<Camera>())
        c->orthographicSize = float(Screen::Height()) / pixelsToUnits * 0.5f;
}

} // namespace bakery
