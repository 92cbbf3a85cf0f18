#pragma once
#include <cstdint>
#include <string>
#include <utility>

#include "core/EnumName.h"
#include "core/Money.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class InventorySystem;

// Holds the scene's three inventories and gives everyone static access to them.
class Inventory : public Component {
public:
    enum class InventoryType : int32_t { Undefined = 0, Bakery = 1, Pantry = 2, Snacks = 3 };
    static const char* ToString(InventoryType type);

    Ref<InventorySystem> _bakery;
    Ref<InventorySystem> _pantry;
    Ref<InventorySystem> _snacks;

    static Inventory* SharedInstance();
    // Null while the scene has no inventory controller or the inventory is not set.
    static InventorySystem* Bakery();
    static InventorySystem* Pantry();
    static InventorySystem* Snacks();
    static InventorySystem* GetInventoryFromType(InventoryType type);

    static std::string DataPrefixTag() { return "Inventory"; }

    void LoadInventories();
    Money GetInventoriesValue() const;
    void DeleteInventories();
};

template <>
struct EnumNames<Inventory::InventoryType> {
    using InventoryType = Inventory::InventoryType;
    static constexpr std::pair<const char*, InventoryType> members[] = {
        {"Undefined", InventoryType::Undefined},
        {"Bakery", InventoryType::Bakery},
        {"Pantry", InventoryType::Pantry},
        {"Snacks", InventoryType::Snacks},
    };
};

} // namespace bakery
