/*
 * Refresh fetches the last days once and draws everything from that one list: revenue and
 * customers per day, the best sellers over the same days, and the last entry as today's figures.
 * ButtonOpen runs it after making the screen active, so each opening shows current numbers.
 */
#include "ui/StatisticsScreen.h"

#include "catalog/Catalog.h"
#include "catalog/Item.h"
#include "core/Money.h"
#include "platform/anim/Animator.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Label.h"
#include "core/Statistics.h"
#include "ui/BarChart.h"

namespace bakery {

// Falls back to the hash name when there is no catalog, no such item or an item without a name, so
// the bar still gets a label.
std::string StatisticsScreen::ItemName(const std::string& hashName) {
    const Catalog* catalog = Catalog::SharedInstance();
    const Item* item = catalog ? catalog->FindFromHash<Item>(hashName) : nullptr;
    return item && !item->itemName.empty() ? item->itemName : hashName;
}

std::string StatisticsScreen::FiguresText(const DayFigures& day) {
    auto cash = [](int64_t cents) { return Money::CentsString(cents, true); };
    return "Revenue " + cash(day.revenueCents) + "\nIngredients bought " + cash(day.ingredientCents) + "\nTips " +
           cash(day.tipCents) + "\nBatches baked " + std::to_string(day.Batches()) + "\nUnits sold " +
           std::to_string(day.UnitsSold()) + "\nCustomers served " + std::to_string(day.customersServed) +
           "\nCustomers lost " + std::to_string(day.customersLost);
}

void StatisticsScreen::ButtonOpen() {
    if (GameObject* s = screen.Get()) s->SetActive(true);
    Refresh();
}

void StatisticsScreen::ButtonClose() {
    // With an active animator only the exit animation is triggered here and the screen stays on;
    // otherwise it is switched off at once.
    if (Animator* a = popupAnimator.Get(); a && a->IsActiveInHierarchy()) a->SetTrigger("Exit");
    else if (GameObject* s = screen.Get()) s->SetActive(false);
}

void StatisticsScreen::Refresh() {
    const std::vector<DayFigures> days = Statistics::LastDays(DAYS_SHOWN);
    std::vector<BarChart::Category> revenue, customers, sellers;
    for (const DayFigures& d : days) {
        const std::string name = "Day " + std::to_string(d.day);
        // The bar's length is in whole currency units, 1250 cents being 12.5, while its text is
        // made from the exact cents.
        revenue.push_back({name, {double(d.revenueCents) / 100}, {Money::CentsString(d.revenueCents, false)}});
        customers.push_back({name,
                             {double(d.customersServed), double(d.customersLost)},
                             {std::to_string(d.customersServed), std::to_string(d.customersLost)}});
    }
    for (const RecipeDayFigures& r : Statistics::BestSellers(days, BEST_SELLERS_SHOWN))
        sellers.push_back({ItemName(r.hashName), {double(r.unitsSold)}, {std::to_string(r.unitsSold) + " sold"}});
    if (BarChart* c = revenueChart.Get()) c->Show(revenue);
    if (BarChart* c = customersChart.Get()) c->Show(customers);
    if (BarChart* c = bestSellersChart.Get()) c->Show(sellers);
    // The last entry is taken as today, so the list must hold at least one day, with the newest at
    // the end.
    const DayFigures& today = days.back();
    if (Label* l = todayTitle.Get()) l->SetText("Today, day " + std::to_string(today.day));
    if (Label* l = todayFigures.Get()) l->SetText(FiguresText(today));
}

} // namespace bakery
