/*
 * Keeps a pool of badge objects under one root and matches it to the list given to Show: child i
 * displays entry i, missing badges are created, and surplus ones are hidden for later reuse.
 * Children of the root must therefore be badges only. Create stretches the root over the layout,
 * and badges are anchored to its bottom left corner, so world coordinates can serve directly as
 * anchored positions.
 */
#include "platform/ui/PadGlyphs.h"

#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery {
namespace {

GameObject* MakeBadge(GameObject& root) {
    GameObject* o = root.CreateChild("Badge");
    o->rect.SetAnchorMin({0, 0});
    o->rect.SetAnchorMax({0, 0});
    o->rect.SetSizeDelta({PadGlyphs::kSize, PadGlyphs::kSize});
    auto* image = o->AddComponent<Image>();
    image->sprite = "pad_glyph";
    // Neither the badge nor its text takes the pointer, so a press goes to the control underneath.
    image->raycastTarget = false;
    GameObject* text = o->CreateChild("Label");
    text->rect.SetAnchorMin({0, 0});
    text->rect.SetAnchorMax({1, 1});
    text->rect.SetSizeDelta({0, 0});
    auto* label = text->AddComponent<Label>();
    label->SetFont("DejaVuSans-Bold");
    label->SetFontSize(12);
    label->SetColor(Color{1.0f, 0.97f, 0.93f, 1});
    label->SetAlignment(Label::HorizontalAlign::Center, Label::VerticalAlign::Middle);
    label->raycastTarget = false;
    return o;
}

} // namespace

PadGlyphs* PadGlyphs::Create(Scene& scene) {
    GameObject* o = scene.CreateObject("PadGlyphs");
    // Over the whole layout, so a badge's place is a layout point.
    o->rect.SetInset(0, 0, 0, 0);
    return o->AddComponent<PadGlyphs>();
}

void PadGlyphs::Show(const std::vector<Badge>& badges) {
    GameObject& root = *GetGameObject();
    while (root.ChildCount() < badges.size()) MakeBadge(root);
    for (size_t i = 0; i < root.ChildCount(); ++i) {
        GameObject* badge = root.Child(i);
        const bool used = i < badges.size() && badges[i].on;
        if (used) {
            Rect r = badges[i].on->rect.WorldRect();
            // A mirrored control has a negative size; x 100 with width -40 becomes x 60 with width
            // 40, so the corner used below is the visible right one.
            if (r.w < 0) r.x += r.w, r.w = -r.w;
            if (r.h < 0) r.y += r.h, r.h = -r.h;
            // Half over the corner, so it reads as the control's and hides little of it.
            badge->rect.SetAnchoredPosition({r.x + r.w - kSize * 0.2f, r.y + r.h - kSize * 0.2f});
            if (auto* label = badge->GetComponentInChildren<Label>(true); label && label->GetText() != badges[i].text)
                label->SetText(badges[i].text);
        }
        if (badge->ActiveSelf() != used) badge->SetActive(used);
    }
}

} // namespace bakery
