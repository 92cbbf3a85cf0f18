#pragma once
#include "platform/ui/LayoutGroup.h"

namespace bakery {

// Children side by side from the left.
class HorizontalLayoutGroup : public LayoutGroup {
protected:
    int Axis() const override { return 0; }
};

} // namespace bakery
