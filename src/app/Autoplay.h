#pragma once
#include <array>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "app/AutoplayChecks.h"
#include "app/GameScriptHost.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Vec2.h"

namespace bakery {

class BakedItem;
class Game;
class GameController;
class GameObject;
class Scene;

// A player that never tires: it looks at what the scene shows (which objects are on
// screen, their texts, what the shelves and pantry hold) and taps, through the same
// pointer routing a finger uses, to buy ingredients, bake, move batches, buy
// upgrades and answer popups. On the shop floor it also empties the tip jar, picks
// the lemon tree and restocks the empty snack slots. A finished batch stays in its
// oven while the shelves have no free place of its kind. Meanwhile it holds the game
// to AutoplayChecks.
//
// With a journal file, every frame that changed what the player owns writes that
// state before the frame's save lands ("frame N {...}") and again once it has landed
// ("saved N"); the first state after loading is written as "loaded N {...}". A run
// killed at any moment can so be compared with the one that follows it.
class Autoplay {
public:
    struct Summary {
        double minutes = 0;
        int32_t level = 0;
        int32_t startLevel = 0;
        int64_t cashCents = 0;
        int64_t earnedCents = 0;
        int64_t spentCents = 0;
        int32_t ordersServed = 0;
        int32_t ordersLost = 0;
        int32_t batchesBaked = 0;
        int32_t upgradesBought = 0;
        int32_t themesBought = 0;
        int64_t tipsCents = 0;
        int32_t tipCollections = 0;
        int32_t snackPacksBought = 0;
        int32_t lemonHarvests = 0;
        int32_t taps = 0;
    };

    Autoplay(Game& game, double minutes, const std::string& journal);
    ~Autoplay();
    Autoplay(const Autoplay&) = delete;
    Autoplay& operator=(const Autoplay&) = delete;

    // Plays until the minutes of game time are over, or the game is closed;
    // 0 when every check held and the minutes were played.
    int Run();
    bool Stopped() const { return stopped_; }
    const Summary& Result() const { return summary_; }
    const AutoplayChecks& Checks() const { return checks_; }
    std::string SummaryText() const;

    // What the player owns, as the journal writes it: cash, tip jar, level,
    // experience, the three inventories and what each oven holds.
    static std::string OwnedState();

private:
    void Frame();
    void Observe();
    void Attach(GameController& controller);
    bool Decide();
    bool LevelUp();
    bool Tap(GameObject* object);
    bool Tap(const std::string& path) { return Tap(Find(path)); }
    GameObject* Find(const std::string& path) const;
    bool OnScreen(const std::string& path) const;
    std::string TextAt(const std::string& path) const;

    bool AnswerPopup();
    bool MoveBatch();
    bool ShopIngredient();
    bool UseCookBook();
    bool BrowseUpgrades();
    bool TendOvens();
    bool TakeOrder();
    bool Remodel();
    bool EditPrice();
    bool ServeCustomers();
    // The shop floor beside the counter (AutoplayFloor.cpp).
    bool CollectTips();
    bool PickLemons();
    bool RestockSnacks();
    bool ChooseSnack();
    bool PageShelvesTo(GameObject& object);
    bool FloorIdle() const;
    bool BatchFits(const BakedItem& item) const;
    void CountSnacks();
    void ReadLog(double now);
    // What the game's own books say: customers served and lost over every day played,
    // and the upgrades unlocked. The summary is the difference over the run.
    struct Books {
        int32_t served = 0;
        int32_t lost = 0;
        int32_t upgrades = 0;
    };
    static Books ReadBooks();
    void WatchCustomers();
    void JournalBeforeSave();
    void JournalAfterSave();

    Game& game_;
    GameScriptHost host_;
    double seconds_;
    AutoplayChecks checks_;
    Summary summary_;
    FILE* journal_ = nullptr;
    std::string journaled_;
    int64_t journaledFrame_ = -1;
    bool loadedWritten_ = false;
    bool stopped_ = false; // closed before the minutes were up

    GameController* watched_ = nullptr;
    GameController* attached_ = nullptr;
    ScopedConnection loadedListener_;
    ScopedConnection cashListener_;
    ScopedConnection shelfListener_;
    ScopedConnection jarListener_;
    ScopedConnection snackListener_;
    std::size_t logRead_ = 0;
    double nextKitchenVisit_ = 0;
    double nextCustomerTap_ = 0;
    int remodelStep_ = 0;
    int priceStep_ = 0;
    int priceEdits_ = 0;
    double nextPriceEdit_ = 240;
    size_t remodelPart_ = 0;
    double nextRemodel_ = 300;
    bool themeAsked_ = false;
    int64_t cashAtThemeAsk_ = 0;
    // Who stands at each place of the queue, and since when.
    struct Waiting {
        std::string name;
        double since = 0;
    };
    std::array<Waiting, 5> waiting_;
    int64_t cashBefore_ = 0;
    Books booksAtStart_;

    // What the bot is in the middle of.
    bool shopTried_ = false;
    int cookBookTries_ = 0; // recipes tried in this showing of the cookbook
    std::string recipeTried_;
    // How many ingredients each recipe tried lacked; the one being bought for.
    std::vector<std::pair<std::string, size_t>> lacking_;
    std::string buyingFor_;
    bool moveTried_ = false;
    double nextUpgradeVisit_ = 120;
    int upgradeSteps_ = 0;
    size_t levelUpChoices_ = 0;
    bool upgradeLooked_ = false;
    int shopVisits_ = 0;
    bool purchaseFailed_ = false;
    double nextOvenTry_ = 0;

    // The shop floor.
    double nextTipLook_ = 0;
    bool tipAsked_ = false;
    bool lemonsTapped_ = false;
    double nextLemonLook_ = 0;
    int restockPages_ = 0;
    double nextRestockLook_ = 0;
    bool snackLooked_ = false;
    bool snackAsked_ = false;
    int64_t snackUnits_ = 0;
    double nextMoveTry_ = 0;
};

} // namespace bakery
