#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class GameObject;

// One order line's picture on the order popup or the receipt, with its marks: a
// check for a line taken (or available), a cross and strike-through for one that
// cannot be served.
class ReceiptIcon : public Component {
public:
    Ref<GameObject> objCheck;
    Ref<GameObject> objCross;
    Ref<GameObject> objLine;

    bool WantsUpdate() const override { return false; }
    // An empty sprite keeps the picture.
    void SetIcon(const std::string& sprite, bool check, bool cancel);
};

} // namespace bakery
