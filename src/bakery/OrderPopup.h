#pragma once
#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class Customer;
class GameObject;
class Label;
class ReceiptIcon;

// What a tapped customer wants: up to four pictures, each checked when the shop has
// it in full and crossed out when not, with its quantity.
class OrderPopup : public Component {
public:
    static constexpr size_t SHOWN_LINES = 4;

    Ref<Label> customerName;
    Ref<ReceiptIcon> receiptIcon1, receiptIcon2, receiptIcon3, receiptIcon4;
    Ref<Label> quantityText1, quantityText2, quantityText3, quantityText4;
    Ref<GameObject> customerOrders;
    Ref<Animator> popupAnimator;
    Ref<Animator> fadeAnimator;
    bool suppressOrders = false;

    void OnEnable() override { suppressOrders = false; }
    void OnDisable() override;
    void Update(float dt) override;

    void NewOrder(Customer* customer);
    void ButtonCancel(bool suppress);
    // Accepting opens the receipt and closes the offer, leaving the queue away.
    void ButtonAccept();
    // The end of the exit animation.
    void HidePopup();

private:
    std::array<Ref<ReceiptIcon>*, SHOWN_LINES> Icons() {
        return {&receiptIcon1, &receiptIcon2, &receiptIcon3, &receiptIcon4};
    }
    std::array<Ref<Label>*, SHOWN_LINES> Quantities() {
        return {&quantityText1, &quantityText2, &quantityText3, &quantityText4};
    }
};

} // namespace bakery
