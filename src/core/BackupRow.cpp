/*
 * Writes ready-made texts into one list row. A target the scene left unassigned is skipped on its
 * own, and the others are still updated.
 */
#include "core/BackupRow.h"

#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"

namespace bakery {

void BackupRow::Show(const std::string& date, const std::string& level, const std::string& cash, bool selected) {
    if (Label* l = dateText.Get()) l->SetText(date);
    if (Label* l = levelText.Get()) l->SetText(level);
    if (Label* l = cashText.Get()) l->SetText(cash);
    if (GameObject* marker = selectedMarker.Get()) marker->SetActive(selected);
}

} // namespace bakery
