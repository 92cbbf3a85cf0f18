#pragma once
#include <string>
#include <vector>

#include "platform/ads/AdvertisingService.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Image;
class Label;

// Plays one full-screen clip made of authored shots: each object of `shots` is shown
// in turn for an equal share of `seconds` (its own animator plays as it appears),
// a bar fills and a countdown label counts down. Skip ends it early. The clip
// reports how it ended exactly once and then takes itself out of the scene.
class HouseVideoPlayer : public Component {
public:
    static constexpr float MIN_SECONDS = 5;
    static constexpr float MAX_SECONDS = 15;
    // A clip that skips itself (a setting for tests) does so after this long.
    static constexpr float SELF_SKIP_AFTER = 1;

    float seconds = 8;
    std::vector<Ref<GameObject>> shots;
    Ref<Image> progressFill;
    Ref<Label> countdownText;
    // "{0}" stands for the whole seconds left.
    std::string countdownFormat = "{0}";
    bool skipsItself = false;

    Event<ShowResult> OnEnded;

    void Awake() override;
    void Update(float dt) override;
    void OnDestroy() override;

    // The run's length (brought into MIN_SECONDS..MAX_SECONDS) and whether it skips itself.
    void Configure(float clipSeconds, bool skips);
    void Skip();
    float Elapsed() const { return elapsed_; }
    // The shot on screen now (index into `shots`).
    size_t CurrentShot() const { return shot_; }

private:
    void ShowShot(size_t index);
    void Refresh();
    void End(ShowResult result);
    float elapsed_ = 0;
    size_t shot_ = 0;
    bool ended_ = false;
};

} // namespace bakery
