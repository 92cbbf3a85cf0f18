#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Money.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class AudioSourceComponent;
class Customer;
class GameObject;
class GuideIndicator;
class InventoryItem;
class Label;
class OrderCompletePopup;
class ReceiptIcon;
class ScrollDefault;

// The receipt of the order being filled. Each tap on a wanted shelf stack moves one
// whole order line from the bakery into the order; snacks are taken as soon as the
// receipt lists them, just before it is drawn. Completing pays the lines taken; cancelling gives them back.
//
// Goods are never created or lost here: a line is charged for exactly what was taken
// out of stock, a completed order can no longer be cancelled or added to, and a
// cancel that an inventory cannot take back keeps the receipt open with those goods.
class OrderReceipt : public Component {
public:
    static constexpr float HEIGHT_1_ITEM = 560;
    static constexpr float HEIGHT_2_ITEMS = 620;
    static constexpr float HEIGHT_3_ITEMS = 685;
    static constexpr float HEIGHT_4_ITEMS = 762;
    static constexpr size_t SHOWN_LINES = 4;
    static constexpr const char* ORDER_NUMBER_KEY = "PlayerOrderNumber";

    Ref<GameObject> customerOrders;
    Ref<ScrollDefault> scrollDefault;
    Ref<GameObject> objCompleteOrder;
    Ref<OrderCompletePopup> orderCompletePopup;
    Ref<GuideIndicator> guideFirstCustomer;
    Ref<AudioSourceComponent> audioPrinting;
    Ref<Label> customerInfoText, orderText, pricesText, totalPriceText;
    Ref<ReceiptIcon> receiptIcon1, receiptIcon2, receiptIcon3, receiptIcon4;

    int32_t orderNumber = 1;
    Ref<Customer> currentCustomer;
    Money moneyTotal;
    bool CollectedItem1 = false, CollectedItem2 = false, CollectedItem3 = false, CollectedItem4 = false;
    bool OrderReady = false;
    bool OrderFinalized = false;
    int32_t numberOfItemsCollected = 0;

    void Awake() override;
    void Update(float dt) override;

    void NewOrder(Customer* customer);
    // Takes the snacks the order can have now, then draws the receipt.
    void UpdateOrder();
    void SetReceiptSize(int32_t numberOfOrders);
    bool BakeryItemSelected(const std::shared_ptr<InventoryItem>& inventoryItem);
    void CompleteOrder();
    void ConfirmCompleteOrder();
    void CloseOrder();
    void CancelOrder();
    void ConfirmCancelOrder();
    void PlayPrinting();
    // The end of the exit animation.
    void HideReceipt();

    // "00000042".
    static std::string OrderNumberText(int32_t number);

private:
    std::array<bool*, SHOWN_LINES> Collected() {
        return {&CollectedItem1, &CollectedItem2, &CollectedItem3, &CollectedItem4};
    }
    std::array<Ref<ReceiptIcon>*, SHOWN_LINES> Icons() {
        return {&receiptIcon1, &receiptIcon2, &receiptIcon3, &receiptIcon4};
    }
    bool* CollectedAt(size_t position) { return position < SHOWN_LINES ? Collected()[position] : nullptr; }
    bool TakeSnack(InventoryItem& line);
    // Snacks are taken off their shelf as soon as the receipt lists them; baked lines
    // wait for a tap on their stack.
    void TakeSnacks();
    // The receipt as the lines and the stock stand; changes neither.
    void DrawReceipt();
    Money TakenTotal();
    // The taken lines into the save, in the frame they change.
    void SaveTaken();
    // Each taken line of the order with what it costs the customer.
    void ForEachTaken(const std::function<void(const InventoryItem&, const Money&)>& visit);
    // The books: what this order sold, its tip and one more customer served.
    void RecordSale(const Money& tip);
    void ShowCompleteButton(bool shown);
    void FollowShelfHome(float dt);
};

} // namespace bakery
