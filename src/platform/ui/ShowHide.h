#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Label.h"

// Show, hide and text for references an authored scene may leave unset: a missing
// object is skipped, never an error. A component stands for the object that carries it.
namespace bakery {

inline void SetShown(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

inline void SetShown(Component* component, bool shown) {
    if (component) component->GetGameObject()->SetActive(shown);
}

inline void SetShown(const Ref<GameObject>& object, bool shown) { SetShown(object.Get(), shown); }

template <class C>
void SetShown(const Ref<C>& component, bool shown) {
    SetShown(static_cast<Component*>(component.Get()), shown);
}

// Shown and all its parents too.
inline bool OnScreen(const Ref<GameObject>& object) {
    const GameObject* o = object.Get();
    return o && o->ActiveInHierarchy();
}

inline void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->SetText(text);
}

} // namespace bakery
