#pragma once
#include <cstdint>
#include <string>

#include "platform/runtime/Event.h"

namespace bakery {

// The player's reading aids, kept in the save: a UI scale that enlarges the popups
// and screens as far as the window leaves room (100 to 200 %), and a text size that
// enlarges every label as far as its box leaves room.
class Accessibility {
public:
    static constexpr const char* UI_SCALE_KEY = "PlayerUiScale";
    static constexpr const char* TEXT_SIZE_KEY = "PlayerTextSize";
    static constexpr int32_t UI_SCALE_MIN = 100, UI_SCALE_MAX = 200, UI_SCALE_STEP = 25;
    static constexpr int32_t TEXT_SIZE_MIN = 100, TEXT_SIZE_MAX = 150, TEXT_SIZE_STEP = 25;

    // Percentages as saved, brought into range (a hand-edited save cannot break the screens).
    static int32_t UiScalePercent();
    static int32_t TextSizePercent();
    // One step up (+1) or down (-1), saved and applied at once.
    static void StepUiScale(int direction);
    static void StepTextSize(int direction);
    // Puts the saved text size into force and tells the scaled screens; the session
    // calls it when a save is loaded.
    static void Apply();

    // "150 %", and "Normal", "Large", "Largest".
    static std::string UiScaleText(int32_t percent);
    static std::string TextSizeText(int32_t percent);

    // Raised after either setting changed.
    static Event<>& OnChanged();
};

} // namespace bakery
