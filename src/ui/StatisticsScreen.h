#pragma once
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class BarChart;
class Label;
struct DayFigures;

// The menu's statistics screen: revenue per game day as bars, the best sellers of
// those days, customers served against those lost, and today's figures in words.
class StatisticsScreen : public Component {
public:
    static constexpr int DAYS_SHOWN = 7;
    static constexpr size_t BEST_SELLERS_SHOWN = 4;

    Ref<GameObject> screen;
    Ref<Animator> popupAnimator;
    Ref<BarChart> revenueChart;
    Ref<BarChart> bestSellersChart;
    Ref<BarChart> customersChart;
    Ref<Label> todayTitle;
    Ref<Label> todayFigures;

    bool WantsUpdate() const override { return false; }

    void ButtonOpen();
    void ButtonClose();
    // Draws the books as they stand.
    void Refresh();

    // "Revenue $12.50\nIngredients $3.00\n..." for one day.
    static std::string FiguresText(const DayFigures& day);
    // The catalog's name of an item, or its hash name when the catalog has none.
    static std::string ItemName(const std::string& hashName);
};

} // namespace bakery
