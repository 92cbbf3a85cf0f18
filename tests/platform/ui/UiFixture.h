#pragma once
#include "support/EngineFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/UIInput.h"

namespace bakery::test {

// An engine with a pointer router and helpers to place boxes by their
// bottom-left corner inside the parent (root layout units for roots).
struct UiTest : EngineTest {
    UIInput input{engine};

    GameObject* Box(const char* name, GameObject* parent, Rect r) {
        GameObject* o = parent ? parent->CreateChild(name) : scene.CreateObject(name);
        o->rect.SetAnchorMin({0, 0});
        o->rect.SetAnchorMax({0, 0});
        o->rect.SetPivot({0, 0});
        o->rect.SetAnchoredPosition({r.x, r.y});
        o->rect.SetSizeDelta({r.w, r.h});
        return o;
    }
    GameObject* ImageBox(const char* name, GameObject* parent, Rect r) {
        GameObject* o = Box(name, parent, r);
        o->AddComponent<Image>();
        return o;
    }
    Button* ButtonBox(const char* name, GameObject* parent, Rect r, int* clicks) {
        GameObject* o = ImageBox(name, parent, r);
        auto* b = o->AddComponent<Button>();
        keep.push_back(b->onClick.Add([clicks] { ++*clicks; }));
        return b;
    }
    // Frames of 1/60 s while the pointer moves in equal steps from `from` to `to`.
    void DragOverFrames(Vec2 from, Vec2 to, int frames) {
        input.PointerDown(from);
        for (int i = 1; i <= frames; ++i) {
            const float t = float(i) / float(frames);
            input.PointerMove(from + (to - from) * t);
            engine.Step(1.0f / 60);
        }
        input.PointerUp(to);
    }

    std::vector<ScopedConnection> keep;
};

} // namespace bakery::test
