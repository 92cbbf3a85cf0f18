#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace bakery {

// Lets data show and hide the object it sits on (a button that opens a panel binds
// to the panel's switch).
class ObjectSwitch : public Component {
public:
    bool WantsUpdate() const override { return false; }
    void Show() { GetGameObject()->SetActive(true); }
    void Hide() { GetGameObject()->SetActive(false); }
    void SetActive(bool on) { GetGameObject()->SetActive(on); }
    void Toggle() { GetGameObject()->SetActive(!GetGameObject()->ActiveSelf()); }
};

} // namespace bakery
