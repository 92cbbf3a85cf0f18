#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "catalog/InventoryItem.h"
#include "core/Money.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class GameObject;
class Image;

// One place in the counter's queue. Idle places are hidden; Generate makes a new
// customer walk in with a name, an order built from what the shelves show and a
// tip, who then waits: the tip halves once per patience period, and a customer
// whose tip is gone waits one more period and leaves.
//
// The order lines are the customer's own copies (never inventory stacks), so nothing
// a receipt does to a line can reach the stock.
class Customer : public Component {
public:
    static constexpr float PATIENCE_AT_START = 30.0f;
    static constexpr float PATIENCE_MIN = 8.0f;
    static constexpr float PATIENCE_MAX = 24.0f;
    static constexpr float LEAVE_SECONDS = 2.0f;
    static constexpr int32_t MAX_PICKS = 250;

    std::string customerName;
    bool isMale = false;
    std::vector<std::shared_ptr<InventoryItem>> order;
    Money tip;

    // Authored.
    Ref<Image> icon;
    Ref<GameObject> thinkingIndicator;
    Ref<Image> patienceIndicator;
    // The drawn figure and the looks it may take, one picked at each arrival.
    Ref<Image> figure;
    std::vector<std::string> looksMale;
    std::vector<std::string> looksFemale;

    bool orderActive = false;
    bool isPending = false;
    float iconChangeTime = 0;
    int32_t iconIndex = 0;
    float serveTime = 0;
    float patience = PATIENCE_AT_START;

    void Awake() override;
    void Start() override { ResetTimers(); }
    void OnEnable() override;
    void Update(float dt) override;

    // The order cost less 85 % of it, the 85 % cut down to whole cents: 15 % rounded up.
    static Money TipFor(const Money& orderCost);

    void Generate();
    std::vector<std::shared_ptr<InventoryItem>> BuildOrder() const;
    Money getOrderCost() const;
    void ResetTimers();
    void ReduceTip();
    void CancelOrder();
    void FinishOrder();
    void ButtonServeCustomer();

private:
    bool OnShelf(const InventoryItem& ii) const;
    void AddShelfLines(std::vector<std::shared_ptr<InventoryItem>>& order) const;
    void Leave(bool animate);
    void ShowNextPicture();
    bool BeingServedOnScreen() const;
    void PlayVoice(const char* male, const char* female) const;
    Ref<Animator> animator_;
};

} // namespace bakery
