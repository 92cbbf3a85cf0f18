/*
 * Swaps an order line's picture and toggles its marks, with cancel overriding check: when both are
 * true, the cross and line show but the check does not.
 */
#include "bakery/ReceiptIcon.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"

namespace bakery {
namespace {

void Show(const Ref<GameObject>& ref, bool shown) {
    if (GameObject* o = ref.Get()) o->SetActive(shown);
}

} // namespace

void ReceiptIcon::SetIcon(const std::string& sprite, bool check, bool cancel) {
    if (!sprite.empty())
        if (Image* picture = GetGameObject()->GetComponent<Image>()) picture->sprite = sprite;
    Show(objCross, cancel);
    Show(objLine, cancel);
    Show(objCheck, check && !cancel);
}

} // namespace bakery
