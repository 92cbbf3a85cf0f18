/*
 * Serves a rewarded video by stamping a clip template into the active scene and passing its
 * player's start and end on as service events. Show checks readiness, the forced failure, the
 * scene and the player in that order, and each refusal leaves through Fail. While a clip plays,
 * showing_ keeps IsReady false.
 */
#include "platform/ads/HouseVideoService.h"

#include "platform/ads/HouseVideoPlayer.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/system/Log.h"

namespace bakery {

HouseVideoService::HouseVideoService(HouseVideoOptions options) : options_(std::move(options)) {}

HouseVideoService::~HouseVideoService() {
    // Another service may have been installed since, and that one has to stay current.
    if (AdvertisingService::Current() == this) AdvertisingService::SetCurrent(nullptr);
}

void HouseVideoService::Initialize(const std::string& gameId) {
    if (!options_.supported) return;
    initialized_ = true;
    Log::Info("House video ready to serve game '" + gameId + "'");
}

bool HouseVideoService::IsReady(const std::string& placementId) const {
    return initialized_ && options_.ready && !showing_ && !placementId.empty() &&
           TemplateLibrary::Global().Has(options_.clipTemplate);
}

void HouseVideoService::Show(const std::string& placementId) {
    if (!IsReady(placementId)) return Fail(placementId, "no video is ready for '" + placementId + "'");
    if (options_.fails) return Fail(placementId, "the house video could not be started");
    Engine* engine = Engine::Current();
    Scene* scene = engine ? engine->ActiveScene() : nullptr;
    if (!scene) return Fail(placementId, "there is no scene to play the house video in");
    Result<GameObject*> clip = TemplateLibrary::Global().Instantiate(options_.clipTemplate, *scene);
    HouseVideoPlayer* player = clip ? (*clip)->GetComponent<HouseVideoPlayer>() : nullptr;
    if (!player) {
        // The template was stamped but carries no player, so nothing else would take the object
        // out of the scene.
        if (clip) (*clip)->Destroy();
        return Fail(placementId, "template '" + options_.clipTemplate + "' holds no HouseVideoPlayer");
    }
    player->Configure(options_.seconds, options_.skips);
    // Set before OnStarted is raised, so its listeners already find the service busy.
    showing_ = true;
    clipEnded_ = player->OnEnded.Add([this, placementId](ShowResult result) {
        showing_ = false;
        clipEnded_.Disconnect();
        OnFinished.Raise(placementId, result);
        if (IsReady(placementId)) OnReady.Raise(placementId);
    });
    OnStarted.Raise(placementId);
}

// Raises the message first and the Failed ending second, both before Show returns. A Show refused
// because a clip is already playing also lands here, so showing_ is left alone for that clip.
void HouseVideoService::Fail(const std::string& placementId, const std::string& message) {
    OnError.Raise(message);
    OnFinished.Raise(placementId, ShowResult::Failed);
}

} // namespace bakery
