#pragma once
#include "catalog/BakedItem.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"

namespace bakery {

// A button that stands for one recipe category (the level-up popup's choices);
// pressing it runs its authored actions.
class RecipeCategoryButton : public Component {
public:
    BakedItem::Categories category = BakedItem::Categories::Undefined;
    Event<> OnPressEvent;

    bool WantsUpdate() const override { return false; }
    void ButtonPress() { OnPressEvent.Raise(); }
};

} // namespace bakery
