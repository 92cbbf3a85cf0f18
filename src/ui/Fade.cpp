#include "ui/Fade.h"

#include <algorithm>

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace bakery {

void Fade::Awake() {
    alpha = start;
    Image* img = GetGameObject()->GetComponent<Image>();
    if (!img) img = GetGameObject()->AddComponent<Image>();
    // Over everything and stretched over the whole layout.
    img->SetColor(Color(0, 0, 0, alpha));
    img->raycastTarget = false;
    GetGameObject()->rect.SetInset(0, 0, 0, 0);
}

void Fade::Update(float dt) {
    if (tFade < 1) {
        tFade += dt / duration;
        alpha = start + (end - start) * std::min(tFade, 1.0f);
    }
    if (Image* img = GetGameObject()->GetComponent<Image>()) img->SetColor(Color(0, 0, 0, alpha));
    if (alpha <= 0) GetGameObject()->Destroy();
}

} // namespace bakery
