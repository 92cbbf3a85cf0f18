/*
 * Reads, steps and applies two percentages kept in the preferences. Reads go through Snapped, so
 * callers get a value on the step grid whatever was stored. A step that changes something is
 * written first and then applied; Apply sets the label scale before it raises the event, so
 * listeners find the new text size in force.
 */
#include "ui/Accessibility.h"

#include <algorithm>

#include "core/GamePrefs.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/ui/Label.h"

namespace bakery {

namespace {

// Clamps, then rounds to the nearest step counted from low: with 100, 200 and 25, 137 gives 125
// and 138 gives 150. The result stays within high only if high - low is a multiple of step.
int32_t Snapped(int32_t value, int32_t low, int32_t high, int32_t step) {
    const int32_t clamped = std::clamp(value, low, high);
    return low + (clamped - low + step / 2) / step * step;
}

void Step(const char* key, int direction, int32_t low, int32_t high, int32_t step) {
    const int32_t now = Snapped(GamePrefs().GetInt(key, low), low, high, step);
    const int32_t next = std::clamp(now + (direction > 0 ? step : -step), low, high);
    // At either end the clamp returns the same value, so nothing is saved and no event is raised.
    if (next == now) return;
    GamePrefs().SetInt(key, next);
    Accessibility::Apply();
}

} // namespace

int32_t Accessibility::UiScalePercent() {
    return Snapped(GamePrefs().GetInt(UI_SCALE_KEY, UI_SCALE_MIN), UI_SCALE_MIN, UI_SCALE_MAX, UI_SCALE_STEP);
}

int32_t Accessibility::TextSizePercent() {
    return Snapped(GamePrefs().GetInt(TEXT_SIZE_KEY, TEXT_SIZE_MIN), TEXT_SIZE_MIN, TEXT_SIZE_MAX, TEXT_SIZE_STEP);
}

void Accessibility::StepUiScale(int direction) {
    Step(UI_SCALE_KEY, direction, UI_SCALE_MIN, UI_SCALE_MAX, UI_SCALE_STEP);
}

void Accessibility::StepTextSize(int direction) {
    Step(TEXT_SIZE_KEY, direction, TEXT_SIZE_MIN, TEXT_SIZE_MAX, TEXT_SIZE_STEP);
}

void Accessibility::Apply() {
    Label::SetTextScale(float(TextSizePercent()) / 100.0f);
    OnChanged().Raise();
}

std::string Accessibility::UiScaleText(int32_t percent) { return std::to_string(percent) + " %"; }

std::string Accessibility::TextSizeText(int32_t percent) {
    if (percent >= TEXT_SIZE_MAX) return "Largest";
    return percent > TEXT_SIZE_MIN ? "Large" : "Normal";
}

Event<>& Accessibility::OnChanged() {
    static Event<> event;
    return event;
}

} // namespace bakery
