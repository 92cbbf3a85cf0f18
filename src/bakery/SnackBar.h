#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Image;
class Label;
class SnackItem;

// One card of the snack chooser: a snack as locked or available with its pack price,
// and the tap that explains it or offers a pack.
class SnackBar : public Component {
public:
    std::string BG_AVAILABLE;
    std::string BG_LOCKED;
    Color colorAvailableLight, colorAvailableDark;
    Color colorLockedLight, colorLockedDark;
    Ref<Image> background;
    Ref<Image> icon;
    Ref<Label> titleText;
    Ref<Label> descText;
    Ref<Label> levelRequiredText;
    Ref<Label> completeText;
    Ref<Label> availableText;
    Ref<Label> unlockText;

    const SnackItem* selectedSnackItem = nullptr;

    bool WantsUpdate() const override { return false; }

    void Init(const SnackItem* snack);
    void ButtonPress();
    void ConfirmRestock();

    // "Pack of 12" and the like, as the card and the offer write it.
    static std::string PackText(const SnackItem& snack);

private:
    // Buys one pack of `snack` for the chooser's slot, once per showing `showing`.
    static void Buy(const SnackItem* snack, uint32_t showing);
};

} // namespace bakery
