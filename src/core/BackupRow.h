#pragma once
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

#include <string>

namespace bakery {

class Label;

// One line of the backups list: when the game was saved, its level and its cash. The
// marker shows the line the player picked.
class BackupRow : public Component {
public:
    Ref<Label> dateText;
    Ref<Label> levelText;
    Ref<Label> cashText;
    Ref<GameObject> selectedMarker;

    bool WantsUpdate() const override { return false; }

    void Show(const std::string& date, const std::string& level, const std::string& cash, bool selected);
};

} // namespace bakery
