/*
 * At Start both components compare the main camera's aspect, or the screen's when there is no main
 * camera, with authored shapes: one picks a scale, the other hides an object.
 */
#include "ui/RescaleForAspectRatio.h"

#include <cmath>

#include "platform/scene/Camera.h"
#include "platform/system/Screen.h"

namespace bakery {
namespace {
float MainAspect() {
    if (Camera* c = Camera::Main()) return c->Aspect();
    return float(Screen::Width()) / float(Screen::Height());
}
} // namespace

void RescaleForAspectRatio::rescale() {
    // An entry 1 or more away from the aspect is ignored, leaving the scale at 1. With the default
    // table, 1.57 is nearest to 1.6 and gives 0.95.
    float scale = 1, best = 1;
    const float aspect = MainAspect();
    for (const auto& e : aspectRatios) {
        const float d = std::fabs(e.aspectratio - aspect);
        if (d < best) {
            best = d;
            scale = e.scale;
        }
    }
    GetGameObject()->rect.SetLocalScale({scale, scale});
}

void HideOnAspectRatio::Start() {
    GameObject* o = objToHide.Get();
    if (!o) return;
    const float aspect = MainAspect();
    if (hideIfGreater ? aspect > aspectRatio + 0.1f : aspect < aspectRatio - 0.1f) o->SetActive(false);
}

} // namespace bakery
