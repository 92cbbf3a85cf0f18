#pragma once
#include <cstdint>
#include <utility>

#include "core/EnumName.h"

namespace bakery {

// The kind of shelf slot that shows an item. The shelf `Slot` class names it as
// `Slot::SlotType` (a member alias), so both spellings mean this one type. The member
// names are part of saved keys ("PlayerPreferredSlot" + name + id): never rename them.
enum class SlotType : int32_t {
    Undefined = 0,
    Tray = 1,
    Cake = 2,
    Bread = 3,
    Fridge = 4,
    SnackBasket = 5,
};

template <>
struct EnumNames<SlotType> {
    static constexpr std::pair<const char*, SlotType> members[] = {
        {"Undefined", SlotType::Undefined}, {"Tray", SlotType::Tray},     {"Cake", SlotType::Cake},
        {"Bread", SlotType::Bread},         {"Fridge", SlotType::Fridge}, {"SnackBasket", SlotType::SnackBasket},
    };
};

constexpr const char* ToString(SlotType type) { return EnumName(type); }

} // namespace bakery
