/*
 * Works out the drawn colour on each request, so a changed group alpha needs no message to the
 * graphics below.
 */
#include "platform/ui/Graphic.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace bakery {

void Graphic::SetColor(const Color& c) {
    if (DrawnState::Change(color_, c)) OnColorChanged();
}

float Graphic::InheritedAlpha() const { return CanvasGroup::AlphaAt(GetGameObject()); }

Color Graphic::DrawColor() const {
    Color c = color_ * tint_;
    c.a *= InheritedAlpha();
    return c;
}

} // namespace bakery
