#include "platform/ui/Label.h"

#include <utility>

namespace bakery {
namespace {

template <typename T>
bool Change(T& field, T value) {
    if (field == value) return false;
    field = std::move(value);
    return true;
}

} // namespace

void Label::SetText(std::string text) { version_ += Change(text_, std::move(text)); }
void Label::SetFont(std::string font) { version_ += Change(font_, std::move(font)); }
void Label::SetFontSize(float size) { version_ += Change(fontSize_, size); }
void Label::SetWrap(bool wrap) { version_ += Change(wrap_, wrap); }
void Label::SetShrinkToFit(bool shrink) { version_ += Change(shrinkToFit_, shrink); }
void Label::SetTextScale(float scale) { textScale_ = scale >= 1 && scale <= 2 ? scale : (scale > 2 ? 2.0f : 1.0f); }
void Label::SetOutlineColor(const Color& c) { version_ += Change(outlineColor_, c); }
void Label::SetOutline(float width) { version_ += Change(outline_, width); }

void Label::SetAlignment(HorizontalAlign h, VerticalAlign v) {
    const bool changed = Change(hAlign_, h) | Change(vAlign_, v);
    version_ += changed;
}

} // namespace bakery
