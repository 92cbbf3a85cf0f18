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
        tFade = duration > 0 ? tFade + dt / duration : 1;
        alpha = start + (end - start) * std::min(tFade, 1.0f);
    }
    if (Image* img = GetGameObject()->GetComponent<Image>()) img->SetColor(Color(0, 0, 0, alpha));
    // Only a finished fade may go: one that starts clear is clear before it has begun.
    if (tFade >= 1 && alpha <= 0) GetGameObject()->Destroy();
}

} // namespace bakery
