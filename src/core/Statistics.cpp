/*
 * Keeps running totals as integers in the preference store and rebuilds day and recipe figures
 * from the key names. Each recorder asks RecordingDay for the day, which first writes the whole
 * seconds played, and then lets Add raise the row. Tick moves the one in-memory clock that decides
 * the day for both recording and reading. Day parses the keys back into figures, LastDays strings
 * days together, and BestSellers works purely on the figures it is handed.
 */
#include "core/Statistics.h"

#include <algorithm>
#include <climits>
#include <map>

#include "core/GamePrefs.h"
#include "core/Money.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/ResettableStatics.h"

namespace bakery {

namespace {

// Played time not yet written belongs to the run that played it.
const ResetsWith kResetStatics([] { Statistics::ForgetUnsavedTime(); });

} // namespace

namespace {

// These words end the stored keys, so changing one cuts existing saves off from their figures.
// Revenue serves both a day's row and a recipe's row; the prefix tells them apart.
constexpr const char* kBatches = "Batches";
constexpr const char* kSold = "Sold";
constexpr const char* kRevenue = "Revenue";
constexpr const char* kIngredients = "IngredientSpend";
constexpr const char* kTips = "Tips";
constexpr const char* kServed = "Served";
constexpr const char* kLost = "Lost";

// Played seconds not yet written. Tied to the store they belong to: a restored or
// wiped save starts its own count.
// The written seconds are kept beside them, so a frame reads nothing from the store.
struct PendingClock {
    const PreferenceStore* store = nullptr;
    float seconds = 0;
    int saved = 0;
};

// The store is compared by address, so a change of contents inside the same store goes unnoticed
// here; ForgetUnsavedTime rereads the count regardless.
PendingClock& Clock() {
    static PendingClock clock;
    if (clock.store != &GamePrefs()) clock = {&GamePrefs(), 0, GamePrefs().GetInt(Statistics::PLAYED_SECONDS_KEY, 0)};
    return clock;
}

// Days count from 1: 599.9 seconds is still day 1, 600 is day 2.
int32_t DayAt(double playedSeconds) { return 1 + static_cast<int32_t>(playedSeconds / Statistics::DAY_SECONDS); }

// The colon after the number keeps a search for day 1 from also finding day 12.
std::string RecipePrefix(int32_t day) { return "StatsDay" + std::to_string(day) + ":Recipe:"; }

} // namespace

int32_t DayFigures::Batches() const {
    int32_t n = 0;
    for (const auto& r : recipes) n += r.batches;
    return n;
}

int32_t DayFigures::UnitsSold() const {
    int32_t n = 0;
    for (const auto& r : recipes) n += r.unitsSold;
    return n;
}

std::string Statistics::DayKey(int32_t day, const char* figure) {
    return "StatsDay" + std::to_string(day) + ":" + figure;
}

// Day takes these keys apart again, so the layout here and the parsing there must change together.
std::string Statistics::RecipeKey(int32_t day, const std::string& recipeHash, const char* figure) {
    return RecipePrefix(day) + recipeHash + ":" + figure;
}

void Statistics::ForgetUnsavedTime() { Clock() = {&GamePrefs(), 0, GamePrefs().GetInt(PLAYED_SECONDS_KEY, 0)}; }

void Statistics::Tick(float dt) {
    if (dt <= 0) return;
    PendingClock& clock = Clock();
    // Added in double, since a float can't hold every whole second of a very long game. With 590
    // saved and 9.99 pending, a step of 0.02 crosses 600: day 1 becomes day 2 and 10 seconds are
    // written.
    const int32_t dayBefore = DayAt(clock.saved + double(clock.seconds));
    clock.seconds += dt;
    // A new day is written at once: a restart must not bring back the day before.
    if (clock.seconds >= SAVE_CLOCK_EVERY || DayAt(clock.saved + double(clock.seconds)) != dayBefore) SavePlayedTime();
}

void Statistics::RideAlong() {
    if (GamePrefs().HasPendingChanges()) SavePlayedTime();
}

void Statistics::SavePlayedTime() {
    PendingClock& clock = Clock();
    const int whole = static_cast<int>(clock.seconds);
    if (whole <= 0) return;
    // The fraction stays pending, so frequent calls lose no time: 12.7 writes 12 and keeps 0.7.
    clock.seconds -= static_cast<float>(whole);
    // Summed in 64 bits so the count stops at INT_MAX instead of overflowing.
    clock.saved = std::min<int64_t>(int64_t(clock.saved) + whole, INT_MAX);
    GamePrefs().SetInt(PLAYED_SECONDS_KEY, clock.saved);
}

int32_t Statistics::CurrentDay() {
    const PendingClock& clock = Clock();
    return DayAt(clock.saved + double(clock.seconds));
}

int32_t Statistics::RecordingDay() {
    // What is written goes with the time it happened at, so the two never disagree
    // after a restart.
    SavePlayedTime();
    return CurrentDay();
}

void Statistics::Add(const std::string& key, int64_t amount) {
    PreferenceStore& prefs = GamePrefs();
    // A missing key counts as 0. The sum is held between 0 and INT_MAX, which makes the narrowing
    // below lossless.
    const int64_t sum = std::clamp<int64_t>(prefs.GetInt(key, 0) + amount, 0, INT_MAX);
    prefs.SetInt(key, static_cast<int>(sum));
}

void Statistics::RecordBatch(const std::string& recipeHash) {
    // A key with an empty hash would be skipped by Day, so none is written.
    if (recipeHash.empty()) return;
    Add(RecipeKey(RecordingDay(), recipeHash, kBatches), 1);
}

void Statistics::RecordSale(const std::string& recipeHash, int32_t units, const Money& revenue) {
    if (recipeHash.empty() || units <= 0) return;
    // Taken once, so all three rows land on the same day.
    const int32_t day = RecordingDay();
    Add(RecipeKey(day, recipeHash, kSold), units);
    Add(RecipeKey(day, recipeHash, kRevenue), revenue.TotalCents());
    // The day's total has a row of its own because Day reads it directly instead of adding up the
    // recipes.
    Add(DayKey(day, kRevenue), revenue.TotalCents());
}

void Statistics::RecordIngredientSpend(const Money& spent) {
    if (spent.TotalCents() > 0) Add(DayKey(RecordingDay(), kIngredients), spent.TotalCents());
}

void Statistics::RecordTip(const Money& tip) {
    if (tip.TotalCents() > 0) Add(DayKey(RecordingDay(), kTips), tip.TotalCents());
}

void Statistics::RecordCustomerServed() { Add(DayKey(RecordingDay(), kServed), 1); }
void Statistics::RecordCustomerLost() { Add(DayKey(RecordingDay(), kLost), 1); }

DayFigures Statistics::Day(int32_t day) {
    const PreferenceStore& prefs = GamePrefs();
    DayFigures f;
    f.day = day;
    f.revenueCents = prefs.GetInt(DayKey(day, kRevenue), 0);
    f.ingredientCents = prefs.GetInt(DayKey(day, kIngredients), 0);
    f.tipCents = prefs.GetInt(DayKey(day, kTips), 0);
    f.customersServed = prefs.GetInt(DayKey(day, kServed), 0);
    f.customersLost = prefs.GetInt(DayKey(day, kLost), 0);
    const std::string prefix = RecipePrefix(day);
    // The map sorts by hash, which gives the recipes their promised order.
    std::map<std::string, RecipeDayFigures> byRecipe;
    for (const std::string& key : prefs.KeysWithPrefix(prefix)) {
        const std::string rest = key.substr(prefix.size());
        // Split at the last colon, so a hash may contain colons itself: "a:b:Sold" gives "a:b" and
        // "Sold".
        const size_t colon = rest.rfind(':');
        if (colon == std::string::npos || colon == 0) continue;
        const std::string hash = rest.substr(0, colon), figure = rest.substr(colon + 1);
        RecipeDayFigures& r = byRecipe[hash];
        r.hashName = hash;
        const int value = prefs.GetInt(key, 0);
        if (figure == kBatches) r.batches = value;
        else if (figure == kSold) r.unitsSold = value;
        else if (figure == kRevenue) r.revenueCents = value;
    }
    for (auto& [hash, r] : byRecipe) f.recipes.push_back(std::move(r));
    return f;
}

std::vector<DayFigures> Statistics::LastDays(int32_t count) {
    std::vector<DayFigures> days;
    const int32_t last = CurrentDay();
    // On day 3 a count of 7 starts at day 1 and returns three days; a count of 0 returns none.
    for (int32_t d = std::max(1, last - count + 1); d <= last; ++d) days.push_back(Day(d));
    return days;
}

std::vector<RecipeDayFigures> Statistics::BestSellers(const std::vector<DayFigures>& days, size_t count) {
    std::map<std::string, RecipeDayFigures> total;
    for (const DayFigures& d : days)
        for (const RecipeDayFigures& r : d.recipes) {
            RecipeDayFigures& t = total[r.hashName];
            t.hashName = r.hashName;
            t.batches += r.batches;
            t.unitsSold += r.unitsSold;
            t.revenueCents += r.revenueCents;
        }
    std::vector<RecipeDayFigures> sellers;
    // Recipes that were baked but never sold are left out.
    for (auto& [hash, r] : total)
        if (r.unitsSold > 0) sellers.push_back(r);
    // The list arrives in hash order, and the stable sort keeps that order where units and revenue
    // are both equal.
    std::stable_sort(sellers.begin(), sellers.end(), [](const auto& a, const auto& b) {
        if (a.unitsSold != b.unitsSold) return a.unitsSold > b.unitsSold;
        return a.revenueCents > b.revenueCents;
    });
    if (sellers.size() > count) sellers.resize(count);
    return sellers;
}

} // namespace bakery
