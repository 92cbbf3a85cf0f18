/*
 * Checks a save file's integers against fixed limits and returns the first failure as a message
 * for the player. The plain ranges come first, because the experience limit depends on a level
 * already known to be valid; the star levels, found by key prefix, come last. An entry the file
 * lacks is not an error.
 */
#include "core/SaveRanges.h"

#include "bakery/OrderReceipt.h"
#include "catalog/BakedItem.h"
#include "core/Level.h"
#include "core/SessionKeys.h"
#include "platform/storage/SaveFiles.h"

namespace bakery {
namespace {

// A billion dollars leaves the cash, the jar and a day of sales far from 32-bit wrap.
constexpr int64_t kMostDollars = 1'000'000'000;

// `what` is the name used in the message; both bounds are allowed values.
struct Range {
    const char* key;
    const char* what;
    int64_t low, high;
};
// The order decides which fault is reported when a file has several. Cash may be negative, the tip
// jar may not.
constexpr Range kRanges[] = {
    {SessionKeys::MoneyDollars.key, "cash", -kMostDollars, kMostDollars},
    {SessionKeys::MoneyCents.key, "cash (cents)", 0, 99},
    {SessionKeys::TipJarDollars.key, "tip jar", 0, kMostDollars},
    {SessionKeys::TipJarCents.key, "tip jar (cents)", 0, 99},
    {SessionKeys::PlayerLevel.key, "level", 1, Level::MAX_LEVEL},
    {OrderReceipt::ORDER_NUMBER_KEY, "order number", 0, 99'999'999},
    {SessionKeys::AdsWatched.key, "number of videos watched", 0, 1'000'000},
};
constexpr int32_t kMostStars = 3;

Status OutOfRange(const std::string& what, int64_t value, int64_t low, int64_t high) {
    return Status::Fail("The file's " + what + " is out of range: " + std::to_string(value) + " (the game takes " +
                        std::to_string(low) + " to " + std::to_string(high) + ").");
}

} // namespace

Status CheckSaveRanges(const std::string& path) {
    std::vector<std::string> keys;
    for (const Range& r : kRanges) keys.emplace_back(r.key);
    // Read along with the others but kept out of the table, since its upper bound depends on the
    // level.
    keys.emplace_back(SessionKeys::Experience.key);
    Result<SaveFiles::IntegerEntries> values = SaveFiles::ReadIntegers(path, keys);
    if (!values) return Status::Fail(values.Error());
    for (const Range& r : kRanges) {
        const auto it = values->find(r.key);
        if (it != values->end() && (it->second < r.low || it->second > r.high))
            return OutOfRange(r.what, it->second, r.low, r.high);
    }
    // Experience stays short of the next level's need; the top level gathers none.
    const auto level = values->find(SessionKeys::PlayerLevel.key);
    // A missing level counts as 1. A present one passed the loop above, so it fits 32 bits and
    // lies within the game's levels.
    const int32_t at = level == values->end() ? 1 : int32_t(level->second);
    // If level 5 needed 500 experience, a save at level 4 could hold 0 to 499. The top level has
    // no next one to ask xpCap about, so only 0 passes.
    const int64_t most = at >= Level::MAX_LEVEL ? 0 : Level::xpCap(at + 1) - 1;
    if (const auto xp = values->find(SessionKeys::Experience.key);
        xp != values->end() && (xp->second < 0 || xp->second > most))
        return OutOfRange("experience at level " + std::to_string(at), xp->second, 0, most);

    Result<SaveFiles::IntegerEntries> stars = SaveFiles::ReadIntegersWithPrefix(path, BakedItem::RECIPE_LEVEL_PREFIX);
    if (!stars) return Status::Fail(stars.Error());
    const std::string prefix = BakedItem::RECIPE_LEVEL_PREFIX;
    for (const auto& [key, value] : *stars)
        if (value < 0 || value > kMostStars)
            return OutOfRange("star level of " + key.substr(prefix.size()), value, 0, kMostStars);
    return {};
}

} // namespace bakery
