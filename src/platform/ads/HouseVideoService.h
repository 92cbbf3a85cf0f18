#pragma once
#include <string>

#include "platform/ads/AdvertisingService.h"
#include "platform/runtime/Event.h"

namespace bakery {

class HouseVideoPlayer;

// What a run's settings say about the house video; testers force its outcomes here.
struct HouseVideoOptions {
    bool supported = true;
    // False: never ready (the kitchen then explains why on its TV).
    bool ready = true;
    // True: every show fails to start.
    bool fails = false;
    // True: every clip is skipped a second after it starts.
    bool skips = false;
    float seconds = 8;
    // The template the clip is stamped from; the video is ready only once it is loaded.
    std::string clipTemplate = "HouseVideo";
};

// Rewarded videos of our own, played locally: a clip stamped from a template into the
// running scene, on top of everything. Nothing goes over the network.
class HouseVideoService : public AdvertisingService {
public:
    explicit HouseVideoService(HouseVideoOptions options = {});
    ~HouseVideoService() override;

    bool IsSupported() const override { return options_.supported; }
    void Initialize(const std::string& gameId) override;
    bool IsInitialized() const override { return initialized_; }
    bool IsReady(const std::string& placementId) const override;
    void Show(const std::string& placementId) override;

    bool IsShowing() const { return showing_; }
    const HouseVideoOptions& Options() const { return options_; }

private:
    void Fail(const std::string& placementId, const std::string& message);
    HouseVideoOptions options_;
    bool initialized_ = false;
    bool showing_ = false;
    ScopedConnection clipEnded_;
};

} // namespace bakery
