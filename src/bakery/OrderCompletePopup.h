#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/Money.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class Customer;
class GameObject;
class Label;

// The served customer's parting words. It closes by itself sooner the longer the
// queue is, and on the way out the tip goes into the tip jar when the bakery has one.
class OrderCompletePopup : public Component {
public:
    static constexpr float LONGEST_SECONDS = 3.0f;
    static constexpr float SECONDS_PER_CUSTOMER = 0.5f;
    static constexpr float TIP_AT_SECONDS_LEFT = 1.0f;

    Ref<Label> customerName;
    Ref<Label> customerDialogue;
    // Hash name of the tip-jar upgrade.
    std::string upgradeTipJar = "tip_jar";
    Ref<GameObject> customerOrders;
    Ref<Animator> popupAnimator;

    Money pendingTip;
    float timer = 0;
    bool isClosing = false;
    bool givenTip = false;

    static const std::vector<std::string>& ThankYouLines();
    static const std::vector<std::string>& ComplaintLines();

    void OnDisable() override;
    void Update(float dt) override;

    void NewOrder(const Customer* customer, const Money& tip, int32_t numberItemsCollected);
    void GiveTip();
    void ButtonCancel();
    // The end of the exit animation.
    void HidePopup();

private:
    bool JarOwned() const;
    // The game controller's pending grant of `pendingTip`, 0 without one.
    uint32_t tipGrant_ = 0;
};

} // namespace bakery
