/*
 * Registers the sales counter's components: the customers, the order screens with their receipt
 * icons, the complete-order button and the queue text. It follows the same scheme as the shop
 * floor's registration, pairing text names with member pointers, and RegisterBakeryTypes calls it.
 * The three order screens each register a customerOrders reference of their own, so each has to be
 * linked to the queue panel in the data.
 */
#include "bakery/BakeryTypes.h"

#include "bakery/BUTTON_CompleteOrder.h"
#include "bakery/Customer.h"
#include "bakery/GuideIndicator.h"
#include "bakery/OrderCompletePopup.h"
#include "bakery/OrderPopup.h"
#include "bakery/OrderReceipt.h"
#include "bakery/QueueText.h"
#include "bakery/ReceiptIcon.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSourceComponent.h"
#include "platform/data/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/ScrollHelpers.h"

namespace bakery {

// Adds to the registry it is given. It is already run as part of RegisterBakeryTypes, so a caller
// of that function does not need to call it as well.
void RegisterCounterTypes(TypeRegistry& registry) {
    // Only the visual parts and the two lists of looks come from data. The name, order, tip and
    // timers are set by Customer while the game runs and have no entry. An empty list of looks is
    // allowed: the figure then keeps the sprite it has.
    Register<Customer>(registry, "Customer")
        .Field("icon", &Customer::icon)
        .Field("thinkingIndicator", &Customer::thinkingIndicator)
        .Field("patienceIndicator", &Customer::patienceIndicator)
        .Field("figure", &Customer::figure)
        .Field("looksMale", &Customer::looksMale)
        .Field("looksFemale", &Customer::looksFemale)
        .Method("ButtonServeCustomer", &Customer::ButtonServeCustomer);

    Register<ReceiptIcon>(registry, "ReceiptIcon")
        .Field("objCheck", &ReceiptIcon::objCheck)
        .Field("objCross", &ReceiptIcon::objCross)
        .Field("objLine", &ReceiptIcon::objLine);

    // Four icons and four quantities fit the longest order that Customer builds: a wish and three
    // shelf lines, or fewer of those plus a snack.
    Register<OrderPopup>(registry, "OrderPopup")
        .Field("customerName", &OrderPopup::customerName)
        .Field("receiptIcon1", &OrderPopup::receiptIcon1)
        .Field("receiptIcon2", &OrderPopup::receiptIcon2)
        .Field("receiptIcon3", &OrderPopup::receiptIcon3)
        .Field("receiptIcon4", &OrderPopup::receiptIcon4)
        .Field("quantityText1", &OrderPopup::quantityText1)
        .Field("quantityText2", &OrderPopup::quantityText2)
        .Field("quantityText3", &OrderPopup::quantityText3)
        .Field("quantityText4", &OrderPopup::quantityText4)
        .Field("customerOrders", &OrderPopup::customerOrders)
        .Field("popupAnimator", &OrderPopup::popupAnimator)
        .Field("fadeAnimator", &OrderPopup::fadeAnimator)
        .Method("ButtonCancel", &OrderPopup::ButtonCancel)
        .Method("ButtonAccept", &OrderPopup::ButtonAccept)
        .Method("HidePopup", &OrderPopup::HidePopup);

    // The four icons appear again here as separate references, so the receipt is linked to its own
    // icon objects and not to the popup's. CompleteOrder is also called from code, by
    // BUTTON_CompleteOrder.
    Register<OrderReceipt>(registry, "OrderReceipt")
        .Field("customerOrders", &OrderReceipt::customerOrders)
        .Field("scrollDefault", &OrderReceipt::scrollDefault)
        .Field("objCompleteOrder", &OrderReceipt::objCompleteOrder)
        .Field("orderCompletePopup", &OrderReceipt::orderCompletePopup)
        .Field("guideFirstCustomer", &OrderReceipt::guideFirstCustomer)
        .Field("audioPrinting", &OrderReceipt::audioPrinting)
        .Field("customerInfoText", &OrderReceipt::customerInfoText)
        .Field("orderText", &OrderReceipt::orderText)
        .Field("pricesText", &OrderReceipt::pricesText)
        .Field("totalPriceText", &OrderReceipt::totalPriceText)
        .Field("receiptIcon1", &OrderReceipt::receiptIcon1)
        .Field("receiptIcon2", &OrderReceipt::receiptIcon2)
        .Field("receiptIcon3", &OrderReceipt::receiptIcon3)
        .Field("receiptIcon4", &OrderReceipt::receiptIcon4)
        .Method("CompleteOrder", &OrderReceipt::CompleteOrder)
        .Method("CancelOrder", &OrderReceipt::CancelOrder)
        .Method("PlayPrinting", &OrderReceipt::PlayPrinting)
        .Method("HideReceipt", &OrderReceipt::HideReceipt);

    // This screen has one animator field, where OrderPopup has a second one for the fade.
    Register<OrderCompletePopup>(registry, "OrderCompletePopup")
        .Field("customerName", &OrderCompletePopup::customerName)
        .Field("customerDialogue", &OrderCompletePopup::customerDialogue)
        .Field("upgradeTipJar", &OrderCompletePopup::upgradeTipJar)
        .Field("customerOrders", &OrderCompletePopup::customerOrders)
        .Field("popupAnimator", &OrderCompletePopup::popupAnimator)
        .Method("ButtonCancel", &OrderCompletePopup::ButtonCancel)
        .Method("HidePopup", &OrderCompletePopup::HidePopup);

    // DelayClose has no entry, so files can name the press alone.
    Register<BUTTON_CompleteOrder>(registry, "BUTTON_CompleteOrder")
        .Method("ButtonPress", &BUTTON_CompleteOrder::ButtonPress);

    // QueueText registers fields only; no method of it can be named from a file.
    Register<QueueText>(registry, "QueueText")
        .Field("minusOne", &QueueText::minusOne)
        .Field("customersInQueue", &QueueText::customersInQueue)
        .Field("eventZero", &QueueText::eventZero)
        .Field("eventOnePlus", &QueueText::eventOnePlus);
}

} // namespace bakery
