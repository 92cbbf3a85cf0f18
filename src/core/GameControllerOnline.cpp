/*
 * Connects the controller to the game's server in both directions. Answers to redeemed codes come
 * in through a listener that gives the reward, asks for a save and tells the player, while a
 * gained level starts a coroutine that posts a report and keeps the id the server assigns.
 * OnEnable makes these connections and OnDisable drops them, together with the two save listeners
 * that SaveOnChange sets up.
 */
#include "core/GameController.h"

#include "core/GamePrefs.h"
#include "core/PopupRequest.h"
#include "online/LevelReport.h"
#include "online/RedeemCode.h"
#include "platform/net/HttpClient.h"
#include "platform/runtime/AwaitRequest.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

void ShowMessage(const std::string& title, const std::string& text) {
    RequestPopup(
        {.buttonThemeR = PopupButtonTheme::Normal, .textButtonR = "CLOSE", .textTitle = title, .mainText = text});
}

} // namespace

void GameController::OnEnable() {
    SaveOnChange();
    if (RedeemCode* redeem = redeemCode.Get())
        redeemListener_ = redeem->OnServerResponse.Add(
            [this](const std::string& r) { HandleRedeemCodeServerResponse(r); });
    // AddXP raises this event once per call, so a reward worth several levels sends one report,
    // with the final level.
    if (SEND_LEVEL_DATA_TO_SERVER) levelReportListener_ = playerLevel.OnLevelChange.Add([this] { SubmitLevelData(); });
}

void GameController::OnDisable() {
    tipsSaved_.Disconnect();
    experienceSaved_.Disconnect();
    redeemListener_.Disconnect();
    levelReportListener_.Disconnect();
}

// The reply is matched as a whole word, so "ADD_MONEY_1000" can't be taken for "ADD_MONEY_10000"
// and the order of the table doesn't matter. Anything unknown, an empty reply included, ends at
// the invalid code message.
void GameController::HandleRedeemCodeServerResponse(const std::string& response) {
    const struct {
        const char* word;
        int32_t dollars;
        const char* text;
    } money[] = {{"ADD_MONEY_10000", 10000, "\nYou received $10,000\n"},
                 {"ADD_MONEY_1000", 1000, "\nYou received $1,000\n"},
                 {"ADD_MONEY_100", 100, "\nYou received $100\n"}};
    for (const auto& m : money) {
        if (response != m.word) continue;
        playerMoney.addMoney(m.dollars, 0);
        TriggerSave();
        ShowMessage("Money Received!", m.text);
        return;
    }
    if (response == "LEVEL_UP") {
        if (playerLevel.isMaxLevel()) {
            // The code is spent on the server either way; say so rather than stay silent.
            ShowMessage("Top Level Reached", "\nYou are already at the highest level,\nso nothing could be given.\n");
            return;
        }
        // Giving the full cost of the next level gains it and keeps the experience already
        // gathered: at level 1 with 30, xpCap(2) is 100, and 130 - 100 leaves level 2 with 30.
        playerLevel.AddXP(Level::xpCap(playerLevel.level + 1));
        TriggerSave();
    } else if (response == "ERROR") {
        ShowMessage("No Internet?", "\nError! Unable to process that code.\n");
    } else if (response == "USED") {
        ShowMessage("Already Redeemed", "\nThat code has already been redeemed!\n");
    } else {
        ShowMessage("Invalid Code", "\nThat code was not recognized!\n");
    }
}

std::string GameController::URL_LEVEL_DATA() {
    return Settings::Current().serverUrl + "/scripts/dovetide/leveldata.php";
}

void GameController::SubmitLevelData() { StartCoroutine(WWW_SubmitLevelData()); }

Task GameController::WWW_SubmitLevelData() {
    HttpClient* http = HttpClient::Current();
    if (!http) co_return;
    // Kept in a local so that the reply can be compared with the id this report really carried.
    const int32_t sentId = GamePrefs().GetInt(SessionKeys::LevelDataUserId.key, SessionKeys::LevelDataUserId.fallback);
    RequestHandle request = http->PostForm(URL_LEVEL_DATA(), LevelReport::Form(sentId, playerLevel.level, playerMoney));
    const HttpResponse response = co_await AwaitRequest{request};
    request = {};
    if (response.isNetworkError || response.isHttpError) {
        Log::Info("Error Response: " + response.error);
        co_return;
    }
    const int32_t id = LevelReport::ParseId(response.body);
    // Zero or less counts as a refusal and leaves the stored id alone. A new id, say 42, is stored
    // and sent with the next report, where a reply of 42 then means plain success.
    if (id <= 0) {
        Log::Info("Level report failed [ " + response.body + " ]");
    } else if (id == sentId) {
        Log::Info("Level report successful! [ " + response.body + " ]");
    } else {
        Log::Info("Level report submitted and gave you ID [ " + response.body + " ]");
        GamePrefs().SetInt(SessionKeys::LevelDataUserId.key, id);
    }
}

} // namespace bakery
