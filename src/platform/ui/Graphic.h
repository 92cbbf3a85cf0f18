#pragma once
#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/DrawnState.h"

namespace bakery {

// Something drawn in the UI: the shared part of images and labels. The renderer
// draws GetColor() x GetTint() with the alpha of the enclosing canvas groups; only
// graphics with raycastTarget set can be hit by the pointer.
class Graphic : public Component {
public:
    bool raycastTarget = true;

    const Color& GetColor() const { return color_; }
    void SetColor(const Color& c);
    // Set by a button's state colours; kept apart from the authored colour so
    // pressing a button never loses it.
    const Color& GetTint() const { return tint_; }
    void SetTint(const Color& c) { DrawnState::Change(tint_, c); }
    // The product of every enclosing CanvasGroup's alpha.
    float InheritedAlpha() const;
    Color DrawColor() const;

    // Drawn, not stepped; a subclass that animates itself returns true.
    bool WantsUpdate() const override { return false; }

protected:
    virtual void OnColorChanged() {}

private:
    Color color_ = Color::White();
    Color tint_ = Color::White();
};

} // namespace bakery
