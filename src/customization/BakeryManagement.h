#pragma once
#include "core/Money.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Label;
struct ThemeGroup;

// The remodelling screen: steps through the themes of the four decoration parts on the
// shared theme controller's preview indexes, prices the changes and applies them.
class BakeryManagement : public Component {
public:
    static constexpr const char* TOTAL_COST_PREFIX = "TOTAL REMODEL EXPENSE: ";

    Ref<Label> wallCountText;
    Ref<Label> lightCountText;
    Ref<Label> counterTopCountText;
    Ref<Label> frontPanelCountText;
    Ref<Label> totalCostText;
    Event<> exitEvent; // leaving the screen
    Money totalCost;

    bool WantsUpdate() const override { return false; }
    void Start() override;
    void OnEnable() override;

    void ButtonNext_Wall(bool increment);
    void ButtonNext_Light(bool increment);
    void ButtonNext_CounterTop(bool increment);
    void ButtonNext_FrontPanel(bool increment);
    void ButtonReset();
    void ButtonSave();
    void ApplySave();
    void Exit() { exitEvent.Raise(); }

    void SetPreviewIndexValues();
    void UpdateDisplay();
    void SetIndexNumberTexts();
    void UpdateTotalCost();

private:
    void Step(ThemeGroup* group, bool increment);
    // Some part would change, whatever it costs.
    bool AnyChange() const;
};

} // namespace bakery
