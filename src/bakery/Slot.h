#pragma once
#include <cstdint>
#include <string>

#include "bakery/SlotType.h"
#include "platform/scene/Component.h"

namespace bakery {

class SlotItem;
class SlotObject;

// One place on a shelf. It takes items of its `slotType`, and may prefer one item,
// which then gets it before any other. Its displayed object is its first child; the
// slot counts as occupied for as long as it has any child at all.
class Slot : public Component {
public:
    using SlotType = bakery::SlotType;
    static constexpr const char* TAG = "Slot";
    static constexpr const char* PREFERRED_KEY_PREFIX = "PlayerPreferredSlot";

    SlotType slotType = SlotType::Undefined;
    bool ignorePreferredItem = false;
    // Authored as the item's hash name and looked up when the slot is created.
    std::string preferredItemHash;
    const SlotItem* preferredItem = nullptr;
    int32_t savePreferredID = 0;
    // Set once the authored leftovers in the slot are gone.
    bool isReady = false;

    // "PlayerPreferredSlot" + type name + id, e.g. PlayerPreferredSlotSnackBasket1.
    static std::string PreferredKey(SlotType type, int32_t id);

    void Awake() override;
    void Start() override;
    void Update(float dt) override;

    bool isOccupied() const;
    // The first child's displayed object; none when empty or when that child has none.
    SlotObject* DisplayedObject() const;
    void ClearSlot();
    void InitialClearCheck();
    // The saved preferred snack of a slot with a savePreferredID; an unknown or empty
    // saved name leaves the configured one.
    void LoadPreferredItem();

private:
    void Validate() const;
};

} // namespace bakery
