#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Label;

// The signed-in player's landing screen: greets them and leads into the bakery or
// signs them out.
class AccountHome : public Component {
public:
    Ref<Label> welcomeText;
    std::string gameScene = "Main";

    bool WantsUpdate() const override { return false; }
    void Start() override;
    void ButtonPlay();
    void ButtonSignOut();
};

} // namespace bakery
