#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bakery {

class Money;
class PreferenceStore;

// What one recipe did on one game day.
struct RecipeDayFigures {
    std::string hashName;
    int32_t batches = 0;
    int32_t unitsSold = 0;
    int64_t revenueCents = 0;
};

// One game day of the bakery's books.
struct DayFigures {
    int32_t day = 0;
    int64_t revenueCents = 0;
    int64_t ingredientCents = 0;
    int64_t tipCents = 0;
    int32_t customersServed = 0;
    int32_t customersLost = 0;
    std::vector<RecipeDayFigures> recipes; // ordered by hash name
    int32_t Batches() const;
    int32_t UnitsSold() const;
};

// The bakery's books: per game day and per recipe, written into the save the moment
// something happens (a batch goes into an oven, ingredients are bought, an order is
// paid, a customer walks out), each figure in a key of its own so a day costs a few
// rows and nothing is rewritten that did not change.
//
// A game day is DAY_SECONDS of play. The played time is kept in memory: it goes into
// the save along with any other write (an extra row of a write that happens anyway),
// at a new day, at a clean exit, and on an idle screen once every SAVE_CLOCK_EVERY
// seconds, so the frame step costs an addition and an idle game hardly writes.
class Statistics {
public:
    static constexpr float DAY_SECONDS = 600.0f;
    static constexpr float SAVE_CLOCK_EVERY = 60.0f;
    static constexpr const char* PLAYED_SECONDS_KEY = "StatsPlayedSeconds";

    // The game controller's frame step.
    static void Tick(float dt);
    // 1 for the first ten minutes of a new game.
    static int32_t CurrentDay();
    // Just before the frame's save: the played time joins a write already pending.
    static void RideAlong();
    // Writes the whole seconds played so far (the program is closing).
    static void SavePlayedTime();
    // Drops the played time not yet written (a new session, a test starting afresh).
    static void ForgetUnsavedTime();

    static void RecordBatch(const std::string& recipeHash);
    static void RecordSale(const std::string& recipeHash, int32_t units, const Money& revenue);
    static void RecordIngredientSpend(const Money& spent);
    static void RecordTip(const Money& tip);
    static void RecordCustomerServed();
    static void RecordCustomerLost();

    static DayFigures Day(int32_t day);
    // The newest `count` days up to the current one, oldest first; days before the
    // first are left out.
    static std::vector<DayFigures> LastDays(int32_t count);
    // Recipes by units sold over `days` (most first, then by revenue, then by name).
    static std::vector<RecipeDayFigures> BestSellers(const std::vector<DayFigures>& days, size_t count);

    static std::string DayKey(int32_t day, const char* figure);
    static std::string RecipeKey(int32_t day, const std::string& recipeHash, const char* figure);

private:
    static void Add(const std::string& key, int64_t amount);
    static int32_t RecordingDay();
};

} // namespace bakery
