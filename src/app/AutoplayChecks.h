#pragma once
#include <cstdint>
#include <string>
#include <vector>

namespace bakery {

// What an autoplay run holds the game to, fed from the game's own money events and
// what the scene shows. Each broken rule is kept once, with the game time it was seen.
//
// Money: the cash always equals the cash at the start plus every credit minus every
// debit the cash announced; a change made behind the event's back shows up here.
// Tips: the jar holds what its own events added and took, and whatever is taken out
// of it reaches the cash in that same frame as one credit of that amount.
// Goods: every unit that reaches the shelves came with a batch the player moved, so
// the units on the shelves at the start plus the baked units equal what is on the
// shelves plus what left them (sold or thrown away). No stock is ever negative, no popup stays up for more than a
// minute while it is being answered, and no customer waits forever.
class AutoplayChecks {
public:
    static constexpr double kPopupStuckSeconds = 60;
    static constexpr double kCustomerWaitSeconds = 600;

    void StartCash(int64_t cents);
    // One money event of the cash: what was added, negative for what was taken.
    void CashChanged(int32_t dollars, int32_t cents);
    void CashSeen(int64_t cents, double time);
    void StartTipJar(int64_t cents);
    // One money event of the tip jar: a tip in, or a collection out (negative).
    void TipJarChanged(int32_t dollars, int32_t cents);
    void TipJarSeen(int64_t cents, double time);

    // What the shelves hold when the bot takes over: a continued save's stock came
    // from batches of earlier runs.
    void StartShelves(int64_t units);
    // The player moves a batch of `units` out of an oven; the shelves may gain them.
    void BatchMoving(int32_t units);
    // The shelves' total after a change of the bakery stock.
    void ShelvesCounted(int64_t units, double time);
    void StockSeen(const std::string& where, const std::string& item, int64_t quantity, double time);
    // Whether a popup is up at `time`.
    void PopupSeen(bool open, double time);
    // The longest time any customer on screen has been waiting.
    void CustomerWait(double seconds, double time);
    void LoggedError(const std::string& text, double time);

    int64_t Credits() const { return credits_; }
    int64_t Debits() const { return debits_; }
    int64_t TipsCollected() const { return tipsCollected_; }
    int32_t TipCollections() const { return tipCollections_; }
    int64_t UnitsBaked() const { return baked_; }
    int64_t UnitsLeftShelves() const { return leftShelves_; }
    int32_t BatchesMoved() const { return batches_; }
    const std::vector<std::string>& Failures() const { return failures_; }

private:
    void Fail(const std::string& rule, const std::string& what, double time);
    bool started_ = false;
    int64_t startCash_ = 0;
    int64_t credits_ = 0;
    int64_t debits_ = 0;
    std::vector<int64_t> frameCredits_;
    bool jarStarted_ = false;
    int64_t jar_ = 0;
    int64_t tipsTaken_ = 0; // taken out of the jar this frame, not yet matched by a credit
    int64_t tipsCollected_ = 0;
    int32_t tipCollections_ = 0;
    int64_t baked_ = 0;
    int64_t leftShelves_ = 0;
    int64_t shelves_ = 0;
    int64_t startShelves_ = 0;
    int64_t movingUnits_ = 0;
    int32_t batches_ = 0;
    double popupSince_ = -1;
    std::vector<std::string> rulesBroken_;
    std::vector<std::string> failures_;
};

} // namespace bakery
