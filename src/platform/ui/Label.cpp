/*
 * Stores a label's text properties and moves its version on only when a value really differs, so
 * setting the same text again costs no new texture. The text scale is shared by every label and
 * moves DrawnState alone.
 */
#include "platform/ui/Label.h"
#include "platform/system/ResettableStatics.h"

#include <utility>

namespace bakery {
namespace {

// The text scale is the player's setting of a run.
const ResetsWith kResetStatics([] { Label::SetTextScale(1); });

} // namespace

namespace {

template <typename T>
bool Change(T& field, T value) {
    // The comparison must come before the move, which empties `value`; a NaN float never equals
    // itself and counts as a change.
    if (field == value) return false;
    field = std::move(value);
    return true;
}

} // namespace

void Label::Moved(bool changed) {
    if (!changed) return;
    ++version_;
    DrawnState::Touch();
}

void Label::SetText(std::string text) { Moved(Change(text_, std::move(text))); }
void Label::SetFont(std::string font) { Moved(Change(font_, std::move(font))); }
void Label::SetFontSize(float size) { Moved(Change(fontSize_, size)); }
void Label::SetWrap(bool wrap) { Moved(Change(wrap_, wrap)); }
void Label::SetShrinkToFit(bool shrink) { Moved(Change(shrinkToFit_, shrink)); }
void Label::SetTextScale(float scale) {
    // Held within 1 to 2: 0.5 becomes 1 and 2.5 becomes 2, while NaN fails both comparisons and
    // becomes 1.
    DrawnState::Change(textScale_, scale >= 1 && scale <= 2 ? scale : (scale > 2 ? 2.0f : 1.0f));
}
void Label::SetOutlineColor(const Color& c) { Moved(Change(outlineColor_, c)); }
void Label::SetOutline(float width) { Moved(Change(outline_, width)); }

void Label::SetAlignment(HorizontalAlign h, VerticalAlign v) {
    // Both are stored, whichever of them changed.
    const bool horizontal = Change(hAlign_, h);
    const bool vertical = Change(vAlign_, v);
    Moved(horizontal || vertical);
}

} // namespace bakery
