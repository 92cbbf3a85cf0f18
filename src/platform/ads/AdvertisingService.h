#pragma once
#include <string>

#include "platform/runtime/Event.h"

namespace bakery {

// How a shown video ended.
enum class ShowResult { Failed, Skipped, Finished };

// The rewarded-video side of the platform: whether videos can be shown here, getting
// ready, and showing one for a placement. Every report arrives on the main thread,
// through the events below; a listener owns its connection.
//
// A video that is shown always ends in exactly one OnFinished, whatever happened
// (a failure to start included), so whoever paused for it can resume.
class AdvertisingService {
public:
    virtual ~AdvertisingService() = default;

    virtual bool IsSupported() const = 0;
    virtual void Initialize(const std::string& gameId) = 0;
    virtual bool IsInitialized() const = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    virtual void Show(const std::string& placementId) = 0;

    Event<const std::string&> OnReady;   // placement
    Event<const std::string&> OnStarted; // placement
    Event<const std::string&> OnError;   // message
    Event<const std::string&, ShowResult> OnFinished;

    // The run's service; null when none was installed (nothing is ever ready then).
    static AdvertisingService* Current();
    static void SetCurrent(AdvertisingService* service);
};

} // namespace bakery
