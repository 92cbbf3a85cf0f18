#include "online/LoadingProgress.h"

#include <algorithm>

#include "online/AssetManager.h"
#include "platform/ui/Image.h"

namespace bakery {

int LoadingProgress::Loaded() const {
    const LoadScene* s = sequence.Get();
    const AssetManager* am = AssetManager::SharedInstance();
    if (!s || !am) return 0;
    return int(std::count_if(s->bundles.begin(), s->bundles.end(),
                             [am](const std::string& name) { return am->IsBundleLoaded(name); }));
}

void LoadingProgress::Update(float dt) {
    const LoadScene* s = sequence.Get();
    if (!s || s->bundles.empty()) return;
    const int loaded = Loaded();
    if (GameObject* row = rolls.Get()) {
        // The error card says what went wrong; the rolls would only crowd it.
        const AssetManager* am = AssetManager::SharedInstance();
        const GameObject* error = am ? am->errorContainer.Get() : nullptr;
        row->SetActive(!(error && error->ActiveSelf()));
        const auto& children = row->Children();
        pop_.resize(children.size(), 0);
        for (size_t i = 0; i < children.size(); ++i) {
            Image* img = children[i]->GetComponent<Image>();
            if (!img) continue;
            const std::string& want = int(i) < loaded ? bakedSprite : doughSprite;
            if (img->sprite != want) {
                if (&want == &bakedSprite) pop_[i] = kPop;
                img->sprite = want;
            }
            if (pop_[i] > 0 || children[i]->rect.localScale.x != 1) {
                pop_[i] = std::max(0.0f, pop_[i] - dt * kPop * 4);
                children[i]->rect.localScale = {1 + pop_[i], 1 + pop_[i]};
            }
        }
    }
    if (Slider* b = bar.Get()) {
        const float target = float(loaded) / float(s->bundles.size());
        // Catches up smoothly, and never shows more than is loaded.
        shown_ = std::min(target, shown_ + dt * kBarSpeed);
        if (b->GetValue() != shown_) b->SetValue(shown_);
    }
}

} // namespace bakery
