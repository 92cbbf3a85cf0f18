/*
 * Builds a bakery counter in code and gives tests short ways to put customers in front of it. Open
 * creates the object tree, wires the popup, receipt and parting panel to each other's parts, and
 * then hands the tree to the controller, so it has to run before the other helpers. A sale then
 * goes through Waiting, which fills a place by hand, and Accept, which takes that customer to an
 * open receipt. Stack and Held read the inventories afterwards to see what a sale took or gave
 * back.
 */
#pragma once
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "bakery/BUTTON_CompleteOrder.h"
#include "bakery/Customer.h"
#include "bakery/GuideIndicator.h"
#include "bakery/OrderCompletePopup.h"
#include "bakery/OrderPopup.h"
#include "bakery/OrderReceipt.h"
#include "bakery/ReceiptIcon.h"
#include "core/GamePrefs.h"
#include "kitchen/KitchenFixture.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery::test {

// The kitchen session without ovens, showing the bakery, with a counter built in code:
// a queue panel holding five customer places, the order popup, the receipt, the
// parting popup, the register's display and the showcase. Guide steps are done so
// customers come at the normal pace.
struct CounterSession : KitchenSession {
    // These pointers stay null, and the customer list empty, until Open has run.
    GameObject* queuePanel = nullptr;
    GameObject* places = nullptr;
    // Kept in creation order. A leaving customer's object moves to the end of its siblings, but
    // its index here does not change, so customers[0] is the same customer throughout a test.
    std::vector<Customer*> customers;
    OrderPopup* popup = nullptr;
    OrderReceipt* receipt = nullptr;
    OrderCompletePopup* parting = nullptr;
    GameObject* completeButton = nullptr;
    Label* registerText = nullptr;
    Image* showcaseIcon = nullptr;

    // Names count from 1 while the array counts from 0: with the stem "Quantity", out[0] is the
    // label on "Quantity1".
    static std::array<Ref<Label>, 4> Labels(GameObject* parent, const std::string& stem) {
        std::array<Ref<Label>, 4> out;
        for (int i = 0; i < 4; ++i)
            out[size_t(i)] = parent->CreateChild(stem + std::to_string(i + 1))->AddComponent<Label>();
        return out;
    }
    // Each call makes its own four icons under the given parent, so the popup and the receipt can
    // show different marks for the same order line. The check, cross and line objects are separate
    // children, which lets a test look at each mark by itself.
    static std::array<Ref<ReceiptIcon>, 4> Icons(GameObject* parent) {
        std::array<Ref<ReceiptIcon>, 4> out;
        for (int i = 0; i < 4; ++i) {
            GameObject* o = parent->CreateChild("Icon" + std::to_string(i + 1));
            o->AddComponent<Image>();
            auto* icon = o->AddComponent<ReceiptIcon>();
            icon->objCheck = o->CreateChild("Check");
            icon->objCross = o->CreateChild("Cross");
            icon->objLine = o->CreateChild("Line");
            out[size_t(i)] = icon;
        }
        return out;
    }

    // With guideDone false both guide steps are left open, for tests about the slower start of a
    // new game. The steps are set before the state changes to the bakery, so the bakery opens with
    // them already decided.
    void Open(bool guideDone = true) {
        Begin(0, 0);
        GuideIndicator::SetComplete("movetobakery", guideDone);
        GuideIndicator::SetComplete("customers", guideDone);
        MainStateController::SharedInstance()->SetState("bakery");
        GameObject* counter = scene.CreateObject("Counter");
        queuePanel = counter->CreateChild("Queue");
        places = queuePanel->CreateChild("Places");
        for (int i = 0; i < 5; ++i) {
            GameObject* place = places->CreateChild("Customer" + std::to_string(i + 1));
            // The place is switched off before it gets its Customer, so the customer's first
            // activation waits until someone really comes. Waiting depends on this when it steps
            // the engine after switching a place on.
            place->SetActive(false);
            auto* c = place->AddComponent<Customer>();
            c->icon = place->CreateChild("Icon")->AddComponent<Image>();
            c->thinkingIndicator = place->CreateChild("Thinking");
            c->patienceIndicator = place->CreateChild("Patience")->AddComponent<Image>();
            customers.push_back(c);
        }
        GameObject* p = counter->CreateChild("OrderPopup");
        popup = p->AddComponent<OrderPopup>();
        popup->customerName = p->CreateChild("Name")->AddComponent<Label>();
        auto icons = Icons(p);
        auto quantities = Labels(p, "Quantity");
        popup->receiptIcon1 = icons[0], popup->receiptIcon2 = icons[1], popup->receiptIcon3 = icons[2],
        popup->receiptIcon4 = icons[3];
        popup->quantityText1 = quantities[0], popup->quantityText2 = quantities[1],
        popup->quantityText3 = quantities[2], popup->quantityText4 = quantities[3];
        // The popup, the parting panel, the receipt and the controller all get this same panel, so
        // they agree on which queue to show or hide.
        popup->customerOrders = queuePanel;

        GameObject* done = counter->CreateChild("Parting");
        parting = done->AddComponent<OrderCompletePopup>();
        parting->customerName = done->CreateChild("Name")->AddComponent<Label>();
        parting->customerDialogue = done->CreateChild("Dialogue")->AddComponent<Label>();
        parting->customerOrders = queuePanel;

        GameObject* r = counter->CreateChild("Receipt");
        completeButton = r->CreateChild("Complete");
        completeButton->AddComponent<BUTTON_CompleteOrder>();
        receipt = r->AddComponent<OrderReceipt>();
        receipt->objCompleteOrder = completeButton;
        receipt->orderCompletePopup = parting;
        receipt->customerOrders = queuePanel;
        auto texts = Labels(r, "Text");
        receipt->customerInfoText = texts[0], receipt->orderText = texts[1], receipt->pricesText = texts[2],
        receipt->totalPriceText = texts[3];
        auto lines = Icons(r);
        receipt->receiptIcon1 = lines[0], receipt->receiptIcon2 = lines[1], receipt->receiptIcon3 = lines[2],
        receipt->receiptIcon4 = lines[3];

        registerText = counter->CreateChild("Register")->AddComponent<Label>();
        GameObject* showcase = counter->CreateChild("Showcase");
        showcaseIcon = showcase->CreateChild("Icon")->AddComponent<Image>();
        showcase->SetActive(false);

        // The controller is wired last, once the whole tree exists. It gets the panel and the row
        // of places as two separate objects: the places sit inside the panel.
        controller->customerOrders = queuePanel;
        controller->customerQueue = places;
        controller->orderPopup = p;
        controller->orderReceipt = r;
        controller->orderCompletePopup = done;
        controller->cashRegisterText = registerText;
        controller->itemShowcaseIcon = showcaseIcon;
        // The three panels are hidden only after all their fields are set. The queue stays active,
        // because a customer under a hidden parent would be kept pending instead of shown.
        p->SetActive(false);
        r->SetActive(false);
        done->SetActive(false);
        queuePanel->SetActive(true);
    }

    // A customer at the counter with exactly these lines (hash, quantity).
    Customer* Waiting(const std::vector<std::pair<std::string, int>>& lines, size_t place = 0) {
        // The index is not checked: place must be below 5, and Open must have filled the list. A
        // place may be used again, since its old order is cleared first. The tip is left as it
        // was, so a test that depends on it sets it after this call.
        Customer* c = customers[place];
        c->customerName = "Pat Doe";
        c->order.clear();
        for (const auto& [hash, quantity] : lines)
            c->order.push_back(std::make_shared<InventoryItem>(AnyItem(hash), quantity));
        c->orderActive = true;
        c->GetGameObject()->SetActive(true);
        engine.Step(0); // its first activation draws a patience; a test may then set its own
        return c;
    }

    // Served and accepted as the popup's accept button does: the receipt is open for `c`.
    void Accept(Customer* c) {
        // The order matters: serving makes `c` the current customer, accepting acts on that
        // current customer, and the popup is closed last.
        controller->ServeCustomer(c);
        controller->AcceptCustomerOrder();
        popup->ButtonCancel(true);
    }
    // No arrival checks: the places hold only the customers a test puts there.
    void NoArrivals() { controller->customerQueue = Ref<GameObject>(); }

    // Gives the first stack with this name, or null when there is none. Items spread over several
    // stacks need Held or Count for the full amount.
    std::shared_ptr<InventoryItem> Stack(InventorySystem* inv, const std::string& hash) const {
        for (const auto& s : inv->inventory)
            if (s->item && s->item->hashName == hash) return s;
        return nullptr;
    }
    // Adds both inventories, so a test need not know whether the name is a baked item or a snack.
    int Held(const std::string& hash) const { return bakeryInv->Count(hash) + snacks->Count(hash); }
};

} // namespace bakery::test
