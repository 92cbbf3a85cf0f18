#pragma once
#include "catalog/BakedItem.h"
#include "platform/scene/Ref.h"

namespace bakery {

class TabButton;

// Which category a cookbook tab filters by.
struct TabConnection {
    Ref<TabButton> tabButton;
    BakedItem::Categories category = BakedItem::Categories::Undefined;
};

} // namespace bakery
