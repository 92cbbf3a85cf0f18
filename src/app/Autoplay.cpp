#include "app/Autoplay.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "app/AutoplayScene.h"
#include "app/Game.h"
#include "bakery/CounterPanels.h"
#include "bakery/Customer.h"
#include "catalog/BakedItem.h"
#include "catalog/Catalog.h"
#include "catalog/Inventory.h"
#include "catalog/InventorySystem.h"
#include "core/GameController.h"
#include "core/GameStateReport.h"
#include "core/Statistics.h"
#include "kitchen/Oven.h"
#include "kitchen/POPUP_FromOvenToBakery.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/Application.h"
#include "platform/system/Log.h"

namespace bakery {
using namespace autoplay;
namespace {

// A player looks, thinks and taps about five times a second.
constexpr int kFramesPerDecision = 12;
// Used when Decide found nothing to do; at the rate above, 60 frames are one second.
constexpr int kFramesIdle = 60;
// Nothing could be baked: the ovens are tried again after this long.
constexpr double kWaitForMoney = 90;
// Also how long a batch that could not be moved waits for its next try.
constexpr double kKitchenVisitEvery = 20;
// After turning an order down, the queue is left to move on for a while.
constexpr double kRefusedWait = 8;
// A look at the remodelling now and then, once the cash is past what the first
// ovens, shelves and the snack fridge cost: a new look is no use to an empty shop.
constexpr double kRemodelEvery = 600;
constexpr double kPriceEditEvery = 420;
// In cents, so 150000 is 1,500.00.
constexpr int64_t kRemodelFromCents = 150000;
constexpr double kUpgradeVisitEvery = 120;
constexpr int kUpgradesLookedAt = 12;
constexpr int kOvens = 4;
const char* const kPopup = "Main/PopupManager/Panel";
const char* const kCounter = "Main/Bakery/Counter";
constexpr int kQueuePlaces = 5;
constexpr int kOrderLines = 4;
constexpr std::size_t kLogKeeps = 10000;
constexpr float kLayoutWidth = 800;

// Words on a popup's buttons that go ahead; everything else backs out.
bool GoesAhead(const std::string& label) {
    // Labels must match whole, letter case and marks included: "GREAT" without its mark would back
    // out.
    static const char* const kAhead[] = {"YES", "OKAY", "OK", "CONTINUE", "COLLECT", "GREAT!", "BUY", "THANKS!"};
    return std::any_of(std::begin(kAhead), std::end(kAhead), [&](const char* w) { return label == w; });
}

// "x24" or "24" → 24; anything else → -1.
int32_t Count(const std::string& text) {
    // The first character after the x must be a digit, since strtol alone would take blanks or a
    // sign: "x-3" and a lone "x" both give -1.
    const size_t digits = !text.empty() && text[0] == 'x' ? 1 : 0;
    if (text.size() <= digits || text[digits] < '0' || text[digits] > '9') return -1;
    return int32_t(std::strtol(text.c_str() + digits, nullptr, 10));
}

std::string OvenPath(int i) { return "Main/Kitchen/Ovens/Oven" + std::to_string(i) + "/Container/Stand/Oven"; }

int64_t ShelfUnits() {
    // Counts units, not stacks: stacks of 24 and 6 give 30. Without a bakery inventory the sum
    // stays 0.
    int64_t units = 0;
    if (const InventorySystem* shelves = Inventory::Bakery())
        for (const auto& stack : shelves->inventory) units += stack->quantity;
    return units;
}

} // namespace

Autoplay::Autoplay(Game& game, double minutes, const std::string& journal)
    : game_(game), host_(game), seconds_(minutes * 60) {
    if (!journal.empty()) {
        journal_ = std::fopen(journal.c_str(), "w");
        if (!journal_) Log::Error("Autoplay: cannot write the journal " + journal);
        game_.AddBeforeSave([this] { JournalBeforeSave(); });
        game_.GetEngine().AddCommitHook([this] { JournalAfterSave(); });
        // A Flush within a frame (an oven starting, a purchase) writes before the
        // frame's end: the journal notes the state before that write too, or a kill
        // right after it would load a state the journal never saw.
        game_.prefs().WatchCommits([this] { JournalBeforeSave(); }, [this] { JournalAfterSave(); });
    }
    logRead_ = Log::Entries().size();
    // Started beside a bakery just built: its saved game loads in its first frame.
    if (GameController* controller = GameController::SharedInstance()) {
        watched_ = controller;
        loadedListener_ = controller->OnFinishedLoadingData.Add([this, controller] { Attach(*controller); });
    }
}

Autoplay::~Autoplay() {
    if (journal_) game_.prefs().WatchCommits({}, {});
    if (journal_) std::fclose(journal_);
}

std::string Autoplay::OwnedState() {
    nlohmann::json j;
    ReportGameState(j);
    // Stacks in the order of their places, as a load reads them back.
    if (j.contains("inventories"))
        for (auto& [name, stacks] : j["inventories"].items())
            std::sort(stacks.begin(), stacks.end(),
                      [](const nlohmann::json& a, const nlohmann::json& b) { return a["slot"] < b["slot"]; });
    nlohmann::json ovens = nlohmann::json::array();
    if (const GameController* controller = GameController::SharedInstance())
        for (const auto& ref : controller->ovens)
            if (const Oven* oven = ref.Get()) {
                const BakedItem* item = oven->BakingItem() ? oven->BakingItem() : oven->PendingItem();
                ovens.push_back(item ? item->hashName : std::string());
            }
    j["ovens"] = ovens;
    // Units sold so far, by product: with the shelves and the open receipt they add up
    // to everything ever put on sale.
    nlohmann::json sold = nlohmann::json::object();
    for (const RecipeDayFigures& r : Statistics::BestSellers(Statistics::LastDays(Statistics::CurrentDay()), SIZE_MAX))
        if (r.unitsSold > 0) sold[r.hashName] = r.unitsSold;
    j["sold"] = sold;
    // The experience of every level climbed plus the current one's, which a level-up
    // moves but never changes.
    if (const GameController* controller = GameController::SharedInstance()) {
        int64_t earned = controller->playerLevel.experience;
        for (int32_t l = 2; l <= controller->playerLevel.level; ++l) earned += Level::xpCap(l);
        j["experienceEarned"] = earned;
    }
    return j.dump();
}

// Runs before a save. The first call after loading writes a "loaded" line whatever the state;
// later calls write a "frame" line only when the state differs from the last one written.
void Autoplay::JournalBeforeSave() {
    if (!journal_ || !attached_) return;
    std::string owned = OwnedState();
    const int64_t frame = int64_t(game_.GetEngine().Clock().frame);
    if (!loadedWritten_) {
        std::fprintf(journal_, "loaded %lld %s\n", (long long)frame, owned.c_str());
        loadedWritten_ = true;
    } else if (owned != journaled_) {
        std::fprintf(journal_, "frame %lld %s\n", (long long)frame, owned.c_str());
    } else {
        // Leaves before journaledFrame_ is set, so an unchanged state gets no "saved" line of its
        // own.
        return;
    }
    // Written through to the system before the save lands: a kill cannot lose it.
    std::fflush(journal_);
    journaled_ = std::move(owned);
    journaledFrame_ = frame;
}

// Repeats the frame of the state line before it, so "frame 120" followed by "saved 120" pairs a
// state with its commit. The reset to -1 keeps a later commit silent until a new state has been
// written.
void Autoplay::JournalAfterSave() {
    if (!journal_ || journaledFrame_ < 0) return;
    std::fprintf(journal_, "saved %lld\n", (long long)journaledFrame_);
    std::fflush(journal_);
    journaledFrame_ = -1;
}

GameObject* Autoplay::Find(const std::string& path) const {
    Scene* scene = game_.GetEngine().ActiveScene();
    return scene ? scene->Find(path) : nullptr;
}

bool Autoplay::OnScreen(const std::string& path) const {
    const GameObject* o = Find(path);
    return o && o->ActiveInHierarchy();
}

// An object that is not there gives empty text, which GoesAhead turns down and Count reads as -1.
std::string Autoplay::TextAt(const std::string& path) const {
    std::string text;
    if (GameObject* o = Find(path)) const_cast<GameScriptHost&>(host_).TextOf(*o, text);
    return text;
}

// Presses at the centre of the object and lets one frame pass after the press and one after the
// release, so the game handles them apart and has reacted before the caller goes on. These two
// frames come on top of those Run counts. A missing or hidden object gives false with no frame
// passed.
bool Autoplay::Tap(GameObject* object) {
    if (!object || !object->ActiveInHierarchy()) return false;
    const Vec2 at = object->rect.WorldRect().Center();
    host_.PointerDown(at);
    Frame();
    host_.PointerUp(at);
    Frame();
    ++summary_.taps;
    if (std::getenv("AUTOPLAY_TRACE")) std::fprintf(stderr, "tap %s\n", object->Path().c_str());
    return true;
}

void Autoplay::Frame() {
    host_.Frame();
    Observe();
}

void Autoplay::Attach(GameController& controller) {
    attached_ = &controller;
    checks_.StartCash(controller.playerMoney.TotalCents());
    cashListener_ = controller.playerMoney.OnMoneyChange.Add(
        [this](int32_t d, int32_t c) { checks_.CashChanged(d, c); });
    if (InventorySystem* shelves = Inventory::Bakery()) {
        checks_.StartShelves(ShelfUnits());
        shelfListener_ = shelves->OnInventoryChange.Add(
            [this] { checks_.ShelvesCounted(ShelfUnits(), game_.GetEngine().Clock().time); });
    }
    checks_.StartTipJar(controller.tipJar.TotalCents());
    jarListener_ = controller.tipJar.OnMoneyChange.Add([this](int32_t d, int32_t c) { checks_.TipJarChanged(d, c); });
    if (InventorySystem* snacks = Inventory::Snacks()) {
        snackUnits_ = -1;
        CountSnacks();
        snackListener_ = snacks->OnInventoryChange.Add([this] { CountSnacks(); });
    }
    summary_.startLevel = controller.playerLevel.level;
    booksAtStart_ = ReadBooks();
}

void Autoplay::Observe() {
    const double now = game_.GetEngine().Clock().time;
    GameController* controller = GameController::SharedInstance();
    if (controller != watched_) {
        // A new session: its cash counts from the moment its saved game is loaded.
        cashListener_.Disconnect();
        shelfListener_.Disconnect();
        jarListener_.Disconnect();
        snackListener_.Disconnect();
        // Run makes no decisions while this is null, so the bot keeps its hands off until the new
        // controller reports its data loaded.
        attached_ = nullptr;
        watched_ = controller;
        if (controller)
            loadedListener_ = controller->OnFinishedLoadingData.Add([this, controller] { Attach(*controller); });
    }
    // Comes before the check on attached_, so errors logged while a game is still loading count
    // too.
    ReadLog(now);
    if (!attached_) return;
    const int64_t cash = controller->playerMoney.TotalCents();
    checks_.CashSeen(cash, now);
    checks_.TipJarSeen(controller->tipJar.TotalCents(), now);
    // The purchase is read off the cash: once it falls below the amount noted when Remodel tapped
    // Apply, one theme is counted and the question cleared, so it cannot count twice.
    if (themeAsked_ && cash < cashAtThemeAsk_) {
        ++summary_.themesBought;
        themeAsked_ = false;
    }
}

// Times how long the same name has stood at each queue place and reports the longest. A name seen
// first at 100 seconds and still there at 130 has waited 30.
void Autoplay::WatchCustomers() {
    const double now = game_.GetEngine().Clock().time;
    double longest = 0;
    for (int i = 1; i <= kQueuePlaces; ++i) {
        Waiting& w = waiting_[size_t(i - 1)];
        GameObject* place = Find(std::string(kCounter) + "/Queue/Places/Customer" + std::to_string(i));
        const Customer* customer = place && place->ActiveInHierarchy() ? place->GetComponent<Customer>() : nullptr;
        const std::string name = customer ? customer->customerName : std::string();
        // Any change of name restarts the place's clock, so a customer who moves up the queue is
        // timed afresh there. An emptied place is reset as well and never counts towards the
        // longest wait.
        if (name != w.name) w = {name, now};
        if (!name.empty()) longest = std::max(longest, now - w.since);
    }
    checks_.CustomerWait(longest, now);
}

void Autoplay::ReadLog(double now) {
    const std::vector<LogEntry>& entries = Log::Entries();
    // The log keeps its newer half when full.
    if (entries.size() < logRead_) logRead_ = logRead_ > kLogKeeps ? logRead_ - kLogKeeps : 0;
    for (; logRead_ < entries.size(); ++logRead_) {
        const LogEntry& e = entries[logRead_];
        if (e.level == LogLevel::Error) checks_.LoggedError(e.text, now);
    }
}

Autoplay::Books Autoplay::ReadBooks() {
    Books books;
    for (const DayFigures& day : Statistics::LastDays(Statistics::CurrentDay())) {
        books.served += day.customersServed;
        books.lost += day.customersLost;
    }
    if (const Catalog* catalog = Catalog::SharedInstance())
        for (const auto& upgrade : catalog->_upgrades) books.upgrades += upgrade->isUnlocked() ? 1 : 0;
    return books;
}

bool Autoplay::AnswerPopup() {
    if (!OnScreen(kPopup)) return false;
    const std::string left = std::string(kPopup) + "/ButtonL", right = std::string(kPopup) + "/ButtonR";
    const bool leftOn = OnScreen(left), rightOn = OnScreen(right);
    // The right button wins when both go ahead. When neither does, the right one is still taken if
    // it shows, otherwise the left.
    std::string pick;
    if (rightOn && GoesAhead(TextAt(right + "/Label"))) pick = right;
    else if (leftOn && GoesAhead(TextAt(left + "/Label"))) pick = left;
    else pick = rightOn ? right : left;
    // EDIT PRICE is not among the words that go ahead, so it is chosen only when EditPrice has
    // just tapped a stack. Step 2 tells EditPrice that the editor was asked for.
    if (priceStep_ == 1 && leftOn && TextAt(left + "/Label") == "EDIT PRICE") {
        priceStep_ = 2;
        return Tap(left);
    }
    // Noted before the tap, because the tap's own two frames may already carry out the purchase.
    if (OnScreen("Main/SnackChooser/Panel") && TextAt(pick + "/Label") == "BUY") snackAsked_ = true;
    return Tap(pick);
}

bool Autoplay::MoveBatch() {
    const std::string panel = "Main/FromOvenToBakery/Panel";
    if (!OnScreen(panel)) {
        moveTried_ = false;
        return false;
    }
    // A batch the shelves have no place for waits in its oven until a place frees up.
    const GameObject* window = Find("Main/FromOvenToBakery");
    const auto* popup = window ? window->GetComponent<POPUP_FromOvenToBakery>() : nullptr;
    const Oven* oven = popup ? popup->selectedOven.Get() : nullptr;
    const bool fits = oven && oven->BakingItem() && BatchFits(*oven->BakingItem());
    // A panel still open after Move was tapped means the move did not happen. That case and a
    // batch without room both end in Later, and TendOvens leaves ready batches alone for 20
    // seconds.
    if (moveTried_ || !fits) {
        nextMoveTry_ = game_.GetEngine().Clock().time + kKitchenVisitEvery;
        return Tap(panel + "/Later");
    }
    moveTried_ = true;
    // The number on the panel ("x24" gives 24) is handed over before the tap, since the shelves'
    // listener can fire within the tap's own frames.
    checks_.BatchMoving(Count(TextAt(panel + "/Makes")));
    return Tap(panel + "/Move");
}

bool Autoplay::ShopIngredient() {
    const std::string panel = "Main/IngredientShop/Panel";
    if (!OnScreen(panel)) {
        shopTried_ = false;
        return false;
    }
    // The shop closes itself after a purchase; still open, the money was not there.
    if (shopTried_) {
        // Tells UseCookBook to stop buying for its recipe once this shop is closed.
        purchaseFailed_ = true;
        return Tap(panel + "/Close");
    }
    shopTried_ = true;
    return Tap(panel + "/Regular/Buy");
}

// Works through the book one tap per decision. It selects the recipes in turn until one shows the
// Bake button; if none does, it goes back to the one lacking the fewest ingredients and buys for
// it. The members hold the place between calls and are cleared once the book is closed.
bool Autoplay::UseCookBook() {
    const std::string panel = "Main/CookBook/Panel";
    if (!OnScreen(panel)) {
        cookBookTries_ = 0;
        recipeTried_.clear();
        buyingFor_.clear();
        lacking_.clear();
        return false;
    }
    // Checked first because it ends both phases, the trying of recipes and the buying for one.
    if (OnScreen(panel + "/Bake")) return Tap(panel + "/Bake");
    // The chosen recipe's ingredient rows, the missing ones marked with a cross.
    std::vector<GameObject*> missing;
    if (GameObject* ingredients = Find(panel + "/Ingredients/Content"))
        for (const auto& row : ingredients->Children()) {
            GameObject* cross = Named(*row, "Cross");
            if (row->ActiveInHierarchy() && cross && cross->ActiveInHierarchy()) missing.push_back(row.get());
        }
    const double now = game_.GetEngine().Clock().time;
    // Buying for one recipe: its first missing ingredient, at most a few times.
    if (!buyingFor_.empty()) {
        // Visits one to six tap the first missing ingredient; a seventh closes the book, as does a
        // failed purchase. Empty ovens are then left alone for 90 seconds.
        if (!missing.empty() && !purchaseFailed_ && ++shopVisits_ <= 6) return Tap(missing.front());
        nextOvenTry_ = now + kWaitForMoney;
        return Tap(panel + "/Close");
    }
    // The ingredient rows now showing belong to the recipe tapped at the last decision, so its
    // count is recorded one call later, before the next recipe is chosen.
    if (!recipeTried_.empty()) lacking_.emplace_back(recipeTried_, missing.size());
    GameObject* recipes = Find(panel + "/Recipes/Content");
    std::vector<GameObject*> rows;
    if (recipes)
        for (const auto& row : recipes->Children())
            if (row->ActiveInHierarchy() && OnScreen(row->Path() + "/Title")) rows.push_back(row.get());
    // Bake what sells: the recipe with the least on the shelves, from what the pantry
    // holds. Only when none bakes from it, buy for the one that lacks the fewest
    // ingredients, so the money goes to one batch rather than to bits of several.
    std::stable_sort(rows.begin(), rows.end(), [this](GameObject* a, GameObject* b) {
        // "x0" comes before "x12". Rows that tie keep the book's order, so while the stock is
        // unchanged cookBookTries_ points to the next untried row at each call.
        return Count(TextAt(a->Path() + "/Stock/Count")) < Count(TextAt(b->Path() + "/Stock/Count"));
    });
    if (cookBookTries_ < int(rows.size())) {
        GameObject* pick = rows[size_t(cookBookTries_++)];
        recipeTried_ = pick->name;
        return Tap(pick);
    }
    GameObject* pick = nullptr;
    size_t fewest = SIZE_MAX;
    // With counts of 3, 0 and 1 the last is picked. A recipe that lacks nothing and still showed
    // no Bake button is left out, as buying ingredients cannot help it.
    for (GameObject* row : rows)
        for (const auto& [name, count] : lacking_)
            if (name == row->name && count > 0 && count < fewest) {
                fewest = count;
                pick = row;
            }
    if (!pick) {
        nextOvenTry_ = now + kWaitForMoney;
        return Tap(panel + "/Close");
    }
    buyingFor_ = pick->name;
    shopVisits_ = 0;
    purchaseFailed_ = false;
    return Tap(pick);
}

// Visits the upgrades from the kitchen, at most once in 120 seconds, and switches between tapping
// the selected upgrade and the arrow to the next. Any popup this brings up is answered by
// AnswerPopup, which Decide asks first.
bool Autoplay::BrowseUpgrades() {
    const std::string panel = "Main/Upgrades/Panel";
    const double now = game_.GetEngine().Clock().time;
    if (!OnScreen(panel)) {
        if (now < nextUpgradeVisit_ || !OnScreen("Main/Kitchen")) return false;
        nextUpgradeVisit_ = now + kUpgradeVisitEvery;
        upgradeSteps_ = 0;
        upgradeLooked_ = false;
        return Tap("Main/Kitchen/UpgradesCorner/Button");
    }
    // Steps are counted at the arrow, so twelve upgrades take 24 taps, and the next one closes the
    // screen.
    if (upgradeSteps_ >= kUpgradesLookedAt) return Tap(panel + "/Close");
    if (!upgradeLooked_) {
        upgradeLooked_ = true;
        return Tap(panel + "/Selected");
    }
    upgradeLooked_ = false;
    ++upgradeSteps_;
    return Tap(panel + "/RightArrow");
}

// Moves through remodelStep_: 1 after the menu was asked for, 2 after Remodel was tapped in it, 3
// after one part was changed, 4 once the cost has been judged. Step 0 waits for the time and the
// cash.
bool Autoplay::Remodel() {
    const std::string screen = "Main/Remodel/Screen/Panel";
    const double now = game_.GetEngine().Clock().time;
    if (remodelStep_ == 0) {
        const int64_t cash = attached_ ? attached_->playerMoney.TotalCents() : 0;
        if (now < nextRemodel_ || cash < kRemodelFromCents || OnScreen("Main/Menu/Panel")) return false;
        // Set before the menu opens, so an attempt that leads nowhere also waits 600 seconds for
        // the next.
        nextRemodel_ = now + kRemodelEvery;
        remodelStep_ = 1;
        return Tap("Main/TopBar/MoneyBar/Menu");
    }
    if (remodelStep_ == 1 && OnScreen("Main/Menu/Panel")) {
        remodelStep_ = 2;
        return Tap("Main/Menu/Panel/Remodel");
    }
    if (!OnScreen(screen)) {
        // Gone (applied, or never opened): the next look is for later.
        if (remodelStep_ >= 2 || !OnScreen("Main/Menu/Panel")) remodelStep_ = 0;
        // Returning false lets Decide go on, and it closes a menu left open.
        return false;
    }
    static const char* const kParts[] = {"Walls", "Lights", "CounterTop", "FrontPanel"};
    if (remodelStep_ == 2) {
        remodelStep_ = 3;
        // One part changes per visit: walls first, then lights, and the fifth visit comes round to
        // the walls again.
        return Tap(screen + "/" + kParts[remodelPart_++ % std::size(kParts)] + "/Next");
    }
    if (remodelStep_ == 3) {
        // A new look when it costs at most half the cash; otherwise the bakery stays as it is.
        const std::string total = TextAt(screen + "/Total/Text");
        const int64_t cost = CentsIn(total);
        const int64_t cash = attached_ ? attached_->playerMoney.TotalCents() : 0;
        // If the screen is still up at the decision after Apply, step 4 matches none of the cases
        // above and the last lines close it.
        remodelStep_ = 4;
        // With 2,000.00 in cash a look for 1,000.00 is bought and one for 1,000.01 is not. A cost
        // of zero or less leaves nothing to apply.
        if (cost > 0 && cost * 2 <= cash) {
            themeAsked_ = true;
            cashAtThemeAsk_ = cash;
            return Tap(screen + "/Apply");
        }
    }
    remodelStep_ = 0;
    return Tap(screen + "/Close");
}

// Shares priceStep_ with AnswerPopup: 1 after a stack was tapped, 2 after AnswerPopup chose EDIT
// PRICE, 3 after the price was changed.
bool Autoplay::EditPrice() {
    const std::string editor = "Main/EditPrice/Panel";
    if (OnScreen(editor)) {
        // At step 3, or when the editor opened for another reason, false lets LevelUp tap Done
        // next.
        if (priceStep_ != 2) return false;
        // One cent up or down, in turn; the editor's own Done is tapped next.
        priceStep_ = 3;
        return Tap(editor + ((priceEdits_++ % 2) ? "/Decrease" : "/Increase"));
    }
    // The editor has closed, or the tapped stack brought up no popup: the errand starts over,
    // though not before nextPriceEdit_.
    if (priceStep_ >= 2 || (priceStep_ == 1 && !OnScreen(kPopup))) priceStep_ = 0;
    const double now = game_.GetEngine().Clock().time;
    // While a receipt is out, ServeCustomers taps stacks to fill the order, so price editing keeps
    // off them.
    if (priceStep_ != 0 || now < nextPriceEdit_ || !OnScreen("Main/Bakery") ||
        OnScreen(std::string(kCounter) + "/ReceiptHolder/Receipt"))
        return false;
    GameObject* shelves = Find("Main/Bakery/Shelves/View/Content");
    std::vector<GameObject*> stacks;
    if (shelves) CollectNamed(*shelves, "SlotObject_Tray", stacks);
    for (GameObject* stack : stacks) {
        const float x = stack->rect.WorldRect().Center().x;
        // Stacks with their centre outside the layout's width are scrolled out of sight: one at
        // 860 is passed over.
        if (!stack->ActiveInHierarchy() || x < 0 || x > kLayoutWidth) continue;
        nextPriceEdit_ = now + kPriceEditEvery;
        priceStep_ = 1;
        return Tap(stack);
    }
    return false;
}

bool Autoplay::TakeOrder() {
    const std::string panel = "Main/OrderPopup/Panel";
    if (!OnScreen(panel)) return false;
    // Accepted when the shelves have any of it: the receipt sells what is there and
    // passes over the rest.
    for (int i = 1; i <= kOrderLines; ++i) {
        const std::string item = panel + "/Slot" + std::to_string(i) + "/Item";
        if (OnScreen(item) && !OnScreen(item + "/Cross")) return Tap(panel + "/Accept");
    }
    // ServeCustomers taps no customer for the next 8 seconds.
    nextCustomerTap_ = game_.GetEngine().Clock().time + kRefusedWait;
    return Tap(panel + "/NotNow");
}

bool Autoplay::ServeCustomers() {
    if (!OnScreen("Main/Bakery")) return false;
    const std::string receipt = std::string(kCounter) + "/ReceiptHolder/Receipt";
    if (OnScreen(receipt)) {
        if (OnScreen(receipt + "/Complete")) return Tap(receipt + "/Complete");
        // Ring up what the order asks for: the stacks marked on the shelves, paging to them.
        GameObject* shelves = Find("Main/Bakery/Shelves/View/Content");
        std::vector<GameObject*> marked;
        if (shelves) CollectNamed(*shelves, "Request", marked);
        for (GameObject* request : marked) {
            GameObject* stack = request->Parent();
            if (!stack) continue;
            return PageShelvesTo(*stack) || Tap(stack);
        }
        return false;
    }
    if (game_.GetEngine().Clock().time < nextCustomerTap_) return false;
    // While the queue has stepped aside for an order screen, its customers take no taps.
    GameObject* queue = Find(std::string(kCounter) + "/Queue");
    if (!queue || !CounterPanels::QueueShown(Ref<GameObject>(queue))) return false;
    for (int i = 1; i <= kQueuePlaces; ++i) {
        const std::string place = std::string(kCounter) + "/Queue/Places/Customer" + std::to_string(i);
        if (OnScreen(place)) return Tap(place + "/Figure/Body");
    }
    return false;
}

bool Autoplay::TendOvens() {
    const double now = game_.GetEngine().Clock().time;
    const bool kitchen = OnScreen("Main/Kitchen");
    // The ovens are looked after from the kitchen; between their bells the bot
    // serves on the shop floor, going back now and then to see to them.
    if (!kitchen) {
        if (now < nextKitchenVisit_) return false;
        nextKitchenVisit_ = now + kKitchenVisitEvery;
        return Tap("Main/TopBar/ToKitchen");
    }
    // False for a while after UseCookBook gave up; ready batches are still moved out in that time.
    const bool tryEmpty = now >= nextOvenTry_;
    for (int i = 1; i <= kOvens; ++i) {
        const std::string oven = OvenPath(i), bubble = oven + "/Bubble";
        if (!OnScreen(oven)) continue;
        if (OnScreen(bubble)) {
            // Moved out only once the shelves have a place for it.
            const Oven* o = Find(oven)->GetComponent<Oven>();
            const BakedItem* done = o ? o->BakingItem() : nullptr;
            // A batch still baking, or ready without room, is passed over so that the ovens after
            // it get their turn.
            if (TextAt(bubble + "/Time") == "READY!" && now >= nextMoveTry_ && done && BatchFits(*done))
                return Tap(bubble);
        } else if (tryEmpty) {
            return Tap(oven);
        }
    }
    // No oven needs anything, so the bot goes back to the shop floor.
    return Tap("Main/TopBar/ToBakery");
}

// The order is the rule here: popups and open panels are dealt with before errands on the shop
// floor and in the kitchen. EditPrice must come before LevelUp, which would tap Done on the editor
// before the price was changed.
bool Autoplay::Decide() {
    if (AnswerPopup()) return true;
    if (EditPrice()) return true;
    if (LevelUp()) return true;
    if (OnScreen("Main/Paused/Panel")) return Tap("Main/Paused/Panel/Continue");
    if (MoveBatch()) return true;
    if (OnScreen("Main/CurrentlyBaking/Panel")) return Tap("Main/CurrentlyBaking/Panel/Close");
    // Stays ahead of UseCookBook, which keeps the recipe being bought for and must not act while
    // the shop is open.
    if (ShopIngredient()) return true;
    if (UseCookBook()) return true;
    // Stays ahead of the loop below, which would close the menu that Remodel has just opened.
    if (Remodel()) return true;
    for (const char* other : {"Main/Menu/Panel", "Main/Settings/Panel"})
        if (OnScreen(other)) return Tap(std::string(other) + "/Close");
    if (ChooseSnack()) return true;
    if (TakeOrder()) return true;
    if (BrowseUpgrades()) return true;
    if (CollectTips() || PickLemons() || RestockSnacks()) return true;
    if (ServeCustomers()) return true;
    return TendOvens();
}

bool Autoplay::LevelUp() {
    // A level-up asks for a recipe category: each in turn. The new recipe it brings and
    // the price editor only need closing.
    static constexpr const char* kCategories[] = {"Cake",  "Cookie", "Muffin", "Cupcake",
                                                  "Donut", "Bread",  "Pies",   "Specialty"};
    // A level that owes no step offers no choice, only its OKAY.
    if (OnScreen("Main/LevelUp/Panel/NoStep/Okay")) return Tap("Main/LevelUp/Panel/NoStep/Okay");
    if (OnScreen("Main/LevelUp/Panel"))
        return Tap(std::string("Main/LevelUp/Panel/") + kCategories[levelUpChoices_++ % std::size(kCategories)]);
    if (OnScreen("Main/NewRecipe/Panel")) return Tap("Main/NewRecipe/Panel/Okay");
    if (OnScreen("Main/EditPrice/Panel")) return Tap("Main/EditPrice/Panel/Done");
    return false;
}

int Autoplay::Run() {
    Engine& engine = game_.GetEngine();
    const double end = engine.Clock().time + seconds_ - Game::kHeadlessStep * 0.5;
    const double start = engine.Clock().time;
    int64_t frame = 0, nextDecision = 0;
    // The bot plays its minutes to the end unless the game is closed (the window,
    // or an interrupt): then it stops before the next frame.
    while (engine.Clock().time < end) {
        if (Application::QuitRequested()) {
            stopped_ = true;
            break;
        }
        // Nothing to do: look again a second later, as a player waiting for the ovens would.
        if (++frame >= nextDecision && attached_) {
            checks_.PopupSeen(OnScreen(kPopup), engine.Clock().time);
            WatchCustomers();
            nextDecision = frame + (Decide() ? kFramesPerDecision : kFramesIdle);
        }
        Frame();
    }
    summary_.minutes = (engine.Clock().time - start) / 60;
    if (attached_) {
        summary_.level = attached_->playerLevel.level;
        summary_.cashCents = attached_->playerMoney.TotalCents();
        const Books books = ReadBooks();
        summary_.ordersServed = books.served - booksAtStart_.served;
        summary_.ordersLost = books.lost - booksAtStart_.lost;
        summary_.upgradesBought = books.upgrades - booksAtStart_.upgrades;
    }
    summary_.earnedCents = checks_.Credits();
    summary_.spentCents = checks_.Debits();
    summary_.batchesBaked = checks_.BatchesMoved();
    summary_.tipsCents = checks_.TipsCollected();
    summary_.tipCollections = checks_.TipCollections();
    if (!attached_) checks_.LoggedError("the bakery never opened", engine.Clock().time);
    return checks_.Failures().empty() && attached_ && !stopped_ ? 0 : 1;
}

std::string Autoplay::SummaryText() const {
    const Summary& s = summary_;
    char line[512];
    std::snprintf(
        line, sizeof line,
        "autoplay: %.1f game minutes, level %d (from %d), cash %s (earned %s, spent %s), orders served %d, "
        "orders lost %d, batches baked %d, upgrades bought %d, themes bought %d, tips collected %s (%d times), "
        "snack packs bought %d, lemon juice made %d, %d taps\n",
        s.minutes, s.level, s.startLevel, Money::CentsString(s.cashCents, true).c_str(),
        Money::CentsString(s.earnedCents, true).c_str(), Money::CentsString(s.spentCents, true).c_str(), s.ordersServed,
        s.ordersLost, s.batchesBaked, s.upgradesBought, s.themesBought, Money::CentsString(s.tipsCents, true).c_str(),
        s.tipCollections, s.snackPacksBought, s.lemonHarvests, s.taps);
    std::string text = line;
    for (const auto& f : checks_.Failures()) text += "autoplay: broken: " + f + "\n";
    return text;
}

} // namespace bakery
