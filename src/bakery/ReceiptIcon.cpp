/*
 * Swaps an order line's picture and sets its marks; cancel outranks check, so with both true the
 * cross and line show without the check.
 */
#include "bakery/ReceiptIcon.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/ShowHide.h"

namespace bakery {
namespace {} // namespace

void ReceiptIcon::SetIcon(const std::string& sprite, bool check, bool cancel) {
    if (!sprite.empty())
        if (Image* picture = GetGameObject()->GetComponent<Image>()) picture->sprite = sprite;
    SetShown(objCross, cancel);
    SetShown(objLine, cancel);
    SetShown(objCheck, check && !cancel);
}

} // namespace bakery
