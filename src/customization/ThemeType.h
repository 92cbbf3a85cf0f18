#pragma once
#include <cstdint>
#include <utility>

#include "core/EnumName.h"

namespace bakery {

// The decoration part a theme group dresses. `ThemeController::ThemeType` names the
// same type. Scene files write the member names, so keep them stable.
enum class ThemeType : int32_t {
    Undefined = 0,
    Walls = 1,
    Lights = 2,
    CounterTops = 3,
    FrontPanels = 4,
};

template <>
struct EnumNames<ThemeType> {
    static constexpr std::pair<const char*, ThemeType> members[] = {
        {"Undefined", ThemeType::Undefined},     {"Walls", ThemeType::Walls},
        {"Lights", ThemeType::Lights},           {"CounterTops", ThemeType::CounterTops},
        {"FrontPanels", ThemeType::FrontPanels},
    };
};

} // namespace bakery
