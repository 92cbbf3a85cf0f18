#pragma once
#include <cstdint>
#include <string>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "core/Level.h"
#include "core/Money.h"
#include "core/PendingGrants.h"
#include "core/SessionKeys.h"
#include "platform/runtime/Coroutine.h"
#include "platform/scene/Component.h"
#include "platform/runtime/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Customer;
class Image;
class InventoryItem;
class Label;
class Oven;
class POPUP_CurrentlyBaking;
class POPUP_FromOvenToBakery;
class POPUP_IngredientShop;
class POPUP_NewRecipe;
class RedeemCode;
class SlotManager;
class SnackManager;
enum class ShowResult;
class UI_Level;

// The main scene's session: the player's cash, tip jar, level and experience, the
// shared constants, start-up (a saved game or a new one) and saving.
//
// One class over several files in this folder, one concern each: GameController.cpp
// (creation, shared instance), GameControllerSession.cpp (load, new game, save),
// GameControllerOnline.cpp (showing and hiding: the save listeners, the redeem-code
// answers, the level report), GameControllerFrameLoop.cpp (the frame step),
// GameControllerRewards.cpp (the delayed rewards and the shared popups),
// GameControllerBakery.cpp (taps on the shelves), GameControllerPriceEditing.cpp (the
// price editor by product name), GameControllerSpeedUp.cpp (the advertised oven
// speed-up), GameControllerCounter.cpp (the sales counter and the customer arrivals of
// the frame step). Its authored fields are all registered in CoreTypes.cpp; the texts
// of numbers and durations are in TextFormat.h.
class GameController : public Component {
public:
    using OnFinishedLoadingDataEvent = Event<>;

    static constexpr int32_t STARTING_CASH = SessionKeys::MoneyDollars.fallback;
    static constexpr int32_t BEYOND_MAX_LEVEL_RECIPE_COST = 250;
    static constexpr float MARKUP_1STAR = 0.4f;
    static constexpr float MARKUP_2STAR = 0.6f;
    static constexpr float MARKUP_3STAR = 0.8f;
    static constexpr float MAX_PRICE_ADJUSTMENT = 0.2f;
    static constexpr float NEG_MAX_PRICE_ADJUSTMENT = 0.3f;
    static constexpr float TIP_PERCENT = 0.15f;
    static constexpr int32_t BAKING_REDUCTION_SECONDS = 120;
    static constexpr int32_t BAKING_EXTRA_REDUCTION_IF_NO_ADS = 30;
    static constexpr float CUSTOMER_FREQUENCY_BASETIME = 10.0f;
    static constexpr float CUSTOMER_FREQUENCY_BASETIME_RUSHHOUR = 2.0f;
    static constexpr float RUSH_HOUR_LENGTH = 120.0f;
    static constexpr float TIME_BETWEEN_RUSH_HOURS = 300.0f;
    static constexpr float AUTO_SAVE_EVERY = 10.0f;
    static constexpr std::string_view STATE_BAKERY = "bakery";
    static constexpr std::string_view STATE_KITCHEN = "kitchen";
    static constexpr std::string_view DATA_PREFIX_PLAYER = "Player";
    static constexpr std::string_view DATA_PREFIX_INVENTORY = "Inventory";

    // Fixed for a build.
    static constexpr bool BLOCK_ADS = false;
    static constexpr bool SEND_LEVEL_DATA_TO_SERVER = false;

    // Set while an advertisement plays.
    static inline bool isPaused = false;

    Money playerMoney;
    Money tipJar;
    Level playerLevel;
    // Rewards earned and still on their way (GameControllerInFlight.cpp).
    PendingGrants pendingGrants;

    float customerFrequencyTimer = 10.0f;
    float secondTimer = 0;
    float saveTimer = 10.0f;
    bool rushHour = false;
    float rushHourTimer = 150.0f;
    int32_t customersInQueue = 0;
    int32_t numberOfAdsWatched = 0;
    // The advertising service's rewarded placement, and the game's identifier with
    // it (a setting, taken at start when not authored).
    std::string myPlacementId = "rewardedVideo";
    std::string gameId;

    OnFinishedLoadingDataEvent OnFinishedLoadingData;

    // Scene objects set by the authored scene. The rush-hour banner is the parent of
    // the object carrying `rushHourText`.
    Ref<GameObject> objFirstOvenDoorwayTop;
    Ref<GameObject> objFirstOvenDoorwayBottom;
    Ref<GameObject> objSecondOvenDoorwayTop;
    Ref<GameObject> objSecondOvenDoorwayBottom;
    Ref<GameObject> customerOrders;
    Ref<GameObject> customerQueue;
    Ref<GameObject> orderReceipt;
    Ref<GameObject> orderPopup;
    Ref<GameObject> orderCompletePopup;
    Ref<GameObject> objPaused;
    Ref<GameObject> rushHourText;
    Ref<GameObject> objRecipeCatchUp;
    Ref<GameObject> objSpeedUpOvensButton;
    Ref<GameObject> objTV_NoInternet;
    Ref<GameObject> objTV_NoAds;
    // The four ovens the doorway objects follow, and every oven in tick order.
    Ref<Oven> firstOvenTop;
    Ref<Oven> secondOvenTop;
    Ref<Oven> firstOvenBottom;
    Ref<Oven> secondOvenBottom;
    std::vector<Ref<Oven>> ovens;
    // The popups an oven opens.
    Ref<GameObject> cookBook;
    Ref<POPUP_CurrentlyBaking> currentlyBaking;
    Ref<POPUP_FromOvenToBakery> fromOvenToBakery;
    Ref<POPUP_IngredientShop> ingredientShop;
    // Hash names of the membership upgrades that open the wholesale packages.
    std::string goldMembershipUpgrade;
    std::string platinumMembershipUpgrade;
    // Floating reward displays, hidden again by their own animations.
    Ref<GameObject> objMoneyIncrease;
    Ref<Label> moneyIncreaseText;
    Ref<GameObject> objXPIncrease;
    Ref<Label> xpIncreaseText;
    Ref<RedeemCode> redeemCode;
    // The level display and its new-recipe popup (progression/).
    Ref<UI_Level> uiLevel;
    Ref<POPUP_NewRecipe> popupNewRecipe;
    // The sales counter (GameControllerCounter.cpp): the customer being served (kept
    // after the sale until the next one), the register's display and the showcase.
    Ref<Customer> servingCustomer;
    Ref<Label> cashRegisterText;
    Ref<Image> itemShowcaseIcon;

    // The shop floor's shelves (GameControllerBakery.cpp). `selectedItem` is the stack
    // of the open details popup or price editor.
    Ref<SlotManager> bakerySlotManager;
    // The snack chooser the restock buttons open.
    Ref<SnackManager> snackManager;
    Ref<GameObject> popupEditItemPrice;
    std::shared_ptr<InventoryItem> selectedItem;
    // Rings a tapped stack up for the open order, true when it took it; unset, the
    // order receipt is asked.
    std::function<bool(const std::shared_ptr<InventoryItem>&)> orderReceiptTakes;
    // Set by the price editor: fills it in for the stack once it is shown.
    std::function<void(const std::shared_ptr<InventoryItem>&)> priceEditorInit;

    static GameController* SharedInstance();

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update(float dt) override;

    void LoadData();
    // At load: what a stopped game had in flight reaches the player (its rewards) or
    // goes back to the shelves (the goods of a receipt left open).
    void SettleInFlight();
    void SetupNewGame();
    void UnlockedRecipeCountCheck();
    void SaveData();
    void TriggerSave() { saveTimer = 0; }
    void Print(const std::string& msg);

    // Frame step helpers.
    void CheckCustomersUI();
    void StartRushHour();
    void StopRushHour();
    void DelayMakeSureRushHourStopped();
    void BakeryOnEnable();
    void UnPause();
    int32_t NumberOfActiveOvens() const;
    // The rush-hour banner's line for `secondsLeft` of a running rush hour.
    static std::string RushHourLabel(float secondsLeft);

    // The main screen now shown ("bakery", "kitchen"), empty without one.
    static std::string CurrentStateName();
    // Enters the screen now shown once more, so every enabler of it runs again (after an
    // upgrade changed what they show).
    static void EnterStateAgain();

    // Rewards and shared popups.
    static constexpr float MONEY_REWARD_DELAY = 1.3f;
    static constexpr float XP_DISPLAY_DELAY = 0.2f;
    static constexpr float XP_REWARD_DELAY = 1.6f;
    void DisplayMoneyIncrease(const Money& money);
    void DelayGiveMoney(const Money& money);
    // The tip jar's collection: after the money delay `collected` leaves the jar and
    // reaches the cash in one step, saved at once; then `landed` runs.
    void DelayGiveTips(const Money& collected, std::function<void()> landed);
    void DisplayXPIncrease(int32_t xp);
    void DelayGiveExperience(int32_t xp);
    void DelayUpdateGuide(float time);
    void PopupNotEnoughMoney(const Money& cost, const std::string& endText);
    void ButtonMoneyUI();
    void ButtonMainMenu();
    static std::string NetWorthText();
    static std::string VersionText();

    // The sales counter.
    void ServeCustomer(Customer* customer);
    Customer* getCurrentlyServingCustomer() const;
    void AcceptCustomerOrder();
    void SetCashRegisterDisplay(const InventoryItem& ii);
    void SetCashRegisterDisplay(const std::string& text);
    void ClearCashRegisterDisplay();
    void DisplayItemShowcase(const InventoryItem& ii);
    // The open receipt takes a tapped stack for its order.
    bool ReceiptTakes(const std::shared_ptr<InventoryItem>& ii);
    // A tapped shelf stack: false when the open order took it, true otherwise (the
    // details popup opened, or nothing could be done with it).
    bool BakeryItemSelected(const std::shared_ptr<InventoryItem>& ii);
    void ClearSelectedItem() { selectedItem.reset(); }
    void EditItemPrice();
    void EditItemPriceComplete(bool priceChanged);
    // The details popup's text for `count` units selling at `price` each.
    static std::string ItemDetailsText(int32_t count, const Money& price);

    // GameControllerPriceEditing.cpp: selects the bakery stack of a
    // product and opens the price editor for it.
    void EditItemPriceHash(const std::string& hashName);

    // GameControllerSpeedUp.cpp: the oven speed-up by rewarded video.
    void TriggerSpeedUpOvens();
    void TouchTV();
    void AdWatchingPart2();
    void AdWatchingPart3();
    void ConfirmWatchAd();
    void FinishedWatchingAd();
    void BypassAd();
    void HideAdsProblemMessage();
    // Once a second, before the ovens advance: the button or the TV's notice.
    void RefreshSpeedUpOffer();
    void SetUpAdvertising();
    void HandleAdvertisementFinished(const std::string& placementId, ShowResult result);

    // GameControllerOnline.cpp: the redeem-code answers and the level report.
    void HandleRedeemCodeServerResponse(const std::string& response);
    void SubmitLevelData();
    static std::string URL_LEVEL_DATA();

private:
    // GameControllerSession.cpp: the saved values written as they change.
    void SaveOnChange();
    bool WriteSavedValues();
    ScopedConnection tipsSaved_;
    ScopedConnection experienceSaved_;
    void StepRushHour(float dt);
    void StepOvens(float dt);
    void StepCustomers(float dt);
    Task WWW_SubmitLevelData();
    ScopedConnection redeemListener_;
    ScopedConnection levelReportListener_;
    ScopedConnection adFinished_;
    ScopedConnection adError_;
};

} // namespace bakery
