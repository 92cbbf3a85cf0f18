/*
 * Plays a clip against its own clock: Update adds the frame time, picks the shot for that moment
 * and redraws the bar and label. A clip can end by time, by a skip or by being destroyed, and
 * ended_ lets only the first of these raise OnEnded.
 */
#include "platform/ads/HouseVideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

namespace bakery {

void HouseVideoPlayer::Awake() {
    // The authored length is clamped before Refresh divides by it, so the divisor is at least
    // MIN_SECONDS.
    seconds = std::clamp(seconds, MIN_SECONDS, MAX_SECONDS);
    ShowShot(0);
    Refresh();
}

void HouseVideoPlayer::Update(float dt) {
    if (ended_) return;
    elapsed_ += dt;
    if (skipsItself && elapsed_ >= SELF_SKIP_AFTER) {
        End(ShowResult::Skipped);
        return;
    }
    if (elapsed_ >= seconds) {
        End(ShowResult::Finished);
        return;
    }
    if (!shots.empty()) {
        // With 4 shots over 8 seconds, 5 seconds in gives 5 / 8 * 4 = 2.5, so shot 2. The min
        // keeps rounding near the end from passing the last shot.
        const size_t index = std::min(shots.size() - 1, size_t(elapsed_ / seconds * float(shots.size())));
        if (index != shot_) ShowShot(index);
    }
    Refresh();
}

void HouseVideoPlayer::OnDestroy() {
    // Taken away with its scene before the end: whoever waits for it must still hear.
    if (!ended_) {
        ended_ = true;
        OnEnded.Raise(ShowResult::Failed);
    }
}

void HouseVideoPlayer::Configure(float clipSeconds, bool skips) {
    seconds = std::clamp(clipSeconds, MIN_SECONDS, MAX_SECONDS);
    skipsItself = skips;
    Refresh();
}

void HouseVideoPlayer::Skip() {
    if (!ended_) End(ShowResult::Skipped);
}

void HouseVideoPlayer::ShowShot(size_t index) {
    shot_ = index;
    for (size_t i = 0; i < shots.size(); ++i)
        if (GameObject* shot = shots[i].Get()) shot->SetActive(i == index);
}

void HouseVideoPlayer::Refresh() {
    if (Image* bar = progressFill.Get()) bar->SetFillAmount(std::clamp(elapsed_ / seconds, 0.0f, 1.0f));
    if (Label* label = countdownText.Get()) {
        // Rounding up makes 7.2 seconds left read as 8, and the max keeps a running clip from
        // showing 0.
        const int left = std::max(1, int(std::ceil(seconds - elapsed_)));
        std::string text = countdownFormat;
        if (const size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, std::to_string(left));
        label->SetText(text);
    }
}

void HouseVideoPlayer::End(ShowResult result) {
    // Set before Destroy, so that OnDestroy does not report a second ending as Failed.
    ended_ = true;
    GetGameObject()->Destroy();
    OnEnded.Raise(result);
}

} // namespace bakery
