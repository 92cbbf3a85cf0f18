/*
 * Makes HouseVideoPlayer known to a type registry, binding five of its fields and its Skip method
 * to the text names that data uses. skipsItself is not among them, so code has to set it, for
 * instance through Configure.
 */
#include "platform/ads/AdsTypes.h"

#include "platform/ads/HouseVideoPlayer.h"
#include "platform/data/TypeBuilder.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery {

void RegisterAdsTypes(TypeRegistry& registry) {
    Register<HouseVideoPlayer>(registry, "HouseVideoPlayer")
        .Field("seconds", &HouseVideoPlayer::seconds)
        .Field("shots", &HouseVideoPlayer::shots)
        .Field("progressFill", &HouseVideoPlayer::progressFill)
        .Field("countdownText", &HouseVideoPlayer::countdownText)
        .Field("countdownFormat", &HouseVideoPlayer::countdownFormat)
        .Method("Skip", &HouseVideoPlayer::Skip);
}

} // namespace bakery
