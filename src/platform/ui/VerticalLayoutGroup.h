#pragma once
#include "platform/ui/LayoutGroup.h"

namespace bakery {

// Children stacked from the top down.
class VerticalLayoutGroup : public LayoutGroup {
protected:
    int Axis() const override { return 1; }
};

} // namespace bakery
