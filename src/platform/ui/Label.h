#pragma once
#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace bakery {

// A line or block of text. Every property that changes the rasterised text goes
// through a setter that moves Version() (and DrawnState) on, so the renderer can keep the texture
// it made until the version differs. Tint and canvas alpha do not count: they are
// applied when the texture is drawn.
class Label : public Graphic {
public:
    enum class HorizontalAlign { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    const std::string& GetText() const { return text_; }
    void SetText(std::string text);
    const std::string& GetFont() const { return font_; }
    void SetFont(std::string font);
    float GetFontSize() const { return fontSize_; }
    void SetFontSize(float size);
    HorizontalAlign GetHorizontalAlign() const { return hAlign_; }
    VerticalAlign GetVerticalAlign() const { return vAlign_; }
    void SetAlignment(HorizontalAlign h, VerticalAlign v);
    bool GetWrap() const { return wrap_; }
    void SetWrap(bool wrap);
    const Color& GetOutlineColor() const { return outlineColor_; }
    void SetOutlineColor(const Color& c);
    // Outline thickness in layout units; 0 draws none.
    float GetOutline() const { return outline_; }
    void SetOutline(float width);

    uint32_t Version() const { return version_; }

    // Text drawn too wide (or, wrapped, too tall) for its box is drawn smaller until
    // it fits, down to half its size.
    bool GetShrinkToFit() const { return shrinkToFit_; }
    void SetShrinkToFit(bool shrink);

    // The player's text size: every label is drawn this many times its own size
    // (1 to 2), and a grown label that no longer fits its box grows only as far as
    // it fits, never below its own size.
    static float TextScale() { return textScale_; }
    static void SetTextScale(float scale);

protected:
    // The colour setter has moved DrawnState already.
    void OnColorChanged() override { ++version_; }

private:
    // Moves Version() and DrawnState's version on after a real change.
    void Moved(bool changed);

    std::string text_;
    std::string font_;
    float fontSize_ = 14;
    HorizontalAlign hAlign_ = HorizontalAlign::Left;
    VerticalAlign vAlign_ = VerticalAlign::Top;
    bool wrap_ = false;
    bool shrinkToFit_ = false;
    static inline float textScale_ = 1;
    Color outlineColor_ = Color::Black();
    float outline_ = 0;
    uint32_t version_ = 0;
};

} // namespace bakery
