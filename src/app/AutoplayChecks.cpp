/*
 * Keeps its own running totals of cash, tips and shelf units from the events it is told of, and
 * compares them with the amounts the caller then reports seeing. The Start methods set the base of
 * a total, the Changed and Moving methods feed it, and the Seen and Counted methods check it.
 * CashSeen also closes a frame: it matches tips taken from the jar against the credits gathered
 * since its last check, so a frame's events must arrive before it.
 */
#include "app/AutoplayChecks.h"

#include <algorithm>
#include <cstdio>

#include "core/Money.h"

namespace bakery {
namespace {

std::string Cents(int64_t cents) { return Money::CentsString(cents, true); }

std::string At(double time) {
    char text[32];
    std::snprintf(text, sizeof text, "%.1f", time);
    return text;
}

} // namespace

void AutoplayChecks::Fail(const std::string& rule, const std::string& what, double time) {
    // One report per rule: a rule broken once stays broken for the rest of the run.
    if (std::find(rulesBroken_.begin(), rulesBroken_.end(), rule) != rulesBroken_.end()) return;
    // The rule name is the key, so checks that share one, such as the two under "goods", leave
    // only the first report.
    rulesBroken_.push_back(rule);
    failures_.push_back("at " + At(time) + " s: " + what);
}

void AutoplayChecks::StartCash(int64_t cents) {
    started_ = true;
    startCash_ = cents;
}

void AutoplayChecks::CashChanged(int32_t dollars, int32_t cents) {
    // The parts are added with their signs: -3 dollars and -50 cents make -350, which raises the
    // debits by 350.
    const int64_t change = int64_t(dollars) * 100 + cents;
    if (change >= 0) {
        credits_ += change;
        frameCredits_.push_back(change);
    } else {
        debits_ -= change;
    }
}

void AutoplayChecks::CashSeen(int64_t cents, double time) {
    if (!started_) return;
    const int64_t expected = startCash_ + credits_ - debits_;
    if (cents != expected)
        Fail("cash",
             "the cash is " + Cents(cents) + " but the start " + Cents(startCash_) + " plus " + Cents(credits_) +
                 " earned minus " + Cents(debits_) + " spent makes " + Cents(expected),
             time);
    // One credit has to equal the whole sum taken since the last check: 300 and 200 taken need a
    // single 500.
    if (tipsTaken_ > 0 && std::find(frameCredits_.begin(), frameCredits_.end(), tipsTaken_) == frameCredits_.end())
        Fail("tips", Cents(tipsTaken_) + " left the tip jar but the cash was not credited with it", time);
    tipsTaken_ = 0;
    frameCredits_.clear();
}

void AutoplayChecks::StartTipJar(int64_t cents) {
    jarStarted_ = true;
    jar_ = cents;
}

void AutoplayChecks::TipJarChanged(int32_t dollars, int32_t cents) {
    const int64_t change = int64_t(dollars) * 100 + cents;
    jar_ += change;
    if (change < 0) {
        tipsTaken_ -= change;
        tipsCollected_ -= change;
        ++tipCollections_;
    }
}

void AutoplayChecks::TipJarSeen(int64_t cents, double time) {
    if (!jarStarted_) return;
    if (cents < 0 || cents != jar_)
        Fail("tip jar", "the tip jar holds " + Cents(cents) + " but its tips and collections make " + Cents(jar_),
             time);
    // Reported once; from here on the jar is measured from what it holds.
    jar_ = cents;
}

void AutoplayChecks::StartShelves(int64_t units) {
    startShelves_ = units;
    shelves_ = units;
}

void AutoplayChecks::BatchMoving(int32_t units) {
    // One batch is moved at a time; one that did not fit stays in its oven.
    movingUnits_ = std::max(units, 0);
}

void AutoplayChecks::ShelvesCounted(int64_t units, double time) {
    const int64_t change = units - shelves_;
    shelves_ = units;
    if (change < 0) {
        leftShelves_ -= change;
        return;
    }
    if (change > movingUnits_) {
        Fail("goods",
             std::to_string(change) + " units reached the shelves but only " + std::to_string(movingUnits_) +
                 " were moved out of the ovens",
             time);
        // Lifts the allowance to what arrived, so the subtraction below ends at 0 instead of going
        // negative.
        movingUnits_ = change;
    }
    movingUnits_ -= change;
    baked_ += change;
    if (change > 0) ++batches_;
    // With 20 units at the start, a batch of 12 counted as 32 gives 20 + 12 = 32 + 0. A later
    // count of 29 returns above with 3 left, which keeps 32 = 29 + 3.
    if (startShelves_ + baked_ != shelves_ + leftShelves_)
        Fail("goods",
             std::to_string(startShelves_) + " units at the start and " + std::to_string(baked_) + " baked but " +
                 std::to_string(shelves_) + " on the shelves and " + std::to_string(leftShelves_) +
                 " sold or thrown away",
             time);
}

void AutoplayChecks::StockSeen(const std::string& where, const std::string& item, int64_t quantity, double time) {
    // Place and item are part of the rule, so each pair can be reported once.
    if (quantity < 0)
        Fail("stock " + where + " " + item, "the " + where + " holds " + std::to_string(quantity) + " of " + item,
             time);
}

void AutoplayChecks::PopupSeen(bool open, double time) {
    if (!open) {
        popupSince_ = -1;
        return;
    }
    // Below zero means no popup was up; only the first sighting sets the start, so repeated calls
    // measure one unbroken stretch.
    if (popupSince_ < 0) popupSince_ = time;
    if (time - popupSince_ > kPopupStuckSeconds)
        Fail("popup", "a popup has stayed up for " + At(time - popupSince_) + " s while being answered", time);
}

void AutoplayChecks::CustomerWait(double seconds, double time) {
    if (seconds > kCustomerWaitSeconds) Fail("customer", "a customer has been waiting for " + At(seconds) + " s", time);
}

void AutoplayChecks::LoggedError(const std::string& text, double time) {
    Fail("log", "the game logged an error: " + text, time);
}

} // namespace bakery
