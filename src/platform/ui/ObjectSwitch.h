#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

namespace bakery {

// Lets data show and hide the object it sits on (a button that opens a panel binds
// to the panel's switch).
class ObjectSwitch : public Component {
public:
    bool WantsUpdate() const override { return false; }
    void Show() { gameObject()->SetActive(true); }
    void Hide() { gameObject()->SetActive(false); }
    void SetActive(bool on) { gameObject()->SetActive(on); }
    void Toggle() { gameObject()->SetActive(!gameObject()->ActiveSelf()); }
};

} // namespace bakery
