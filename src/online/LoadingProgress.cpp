/*
 * Polls the asset manager for the archives of the loading sequence and shows the count as baked
 * rolls and as a bar. Start only sets up the delayed hop; Update does the rest.
 */
#include "online/LoadingProgress.h"

#include <algorithm>
#include <memory>

#include "online/AssetManager.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"

namespace bakery {

int LoadingProgress::Loaded() const {
    const LoadScene* s = sequence.Get();
    const AssetManager* am = AssetManager::SharedInstance();
    if (!s || !am) return 0;
    return int(std::count_if(s->bundles.begin(), s->bundles.end(),
                             [am](const std::string& name) { return am->IsBundleLoaded(name); }));
}

void LoadingProgress::Start() {
    Invoke(kWaitBeforeHop, [this] {
        GameObject* row = cookies.Get();
        // A row that already has an Animator keeps it, so a second one is not attached.
        if (!row || row->GetComponent<Animator>()) return;
        auto hop = std::make_unique<Animator>();
        hop->controller = hopController;
        row->Attach(std::move(hop));
    });
}

void LoadingProgress::Update(float) {
    const LoadScene* s = sequence.Get();
    // An empty sequence must stop here, because the bar below divides by its size.
    if (!s || s->bundles.empty()) return;
    const int loaded = Loaded();
    if (GameObject* row = rolls.Get()) {
        // The error card says what went wrong; the rolls would only crowd it.
        const AssetManager* am = AssetManager::SharedInstance();
        const GameObject* error = am ? am->errorContainer.Get() : nullptr;
        row->SetActive(!(error && error->ActiveSelf()));
        // Rolls bake from the left by count, not by archive name: with 3 of 7 loaded, children 0
        // to 2 are baked and the others stay dough.
        const auto& children = row->Children();
        for (size_t i = 0; i < children.size(); ++i)
            if (Image* img = children[i]->GetComponent<Image>())
                img->sprite = int(i) < loaded ? bakedSprite : doughSprite;
    }
    if (Slider* b = bar.Get()) b->SetValue(float(loaded) / float(s->bundles.size()));
}

} // namespace bakery
