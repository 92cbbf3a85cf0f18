#include "ui/ImageCycle.h"

#include "core/GamePrefs.h"
#include "platform/storage/PreferenceStore.h"

namespace bakery {

void ImageCycle::Start() {
    index = GamePrefs().GetInt(Key(), 0);
    // The list may have become shorter since the choice was saved.
    if (index < 0 || index >= int(images.size())) index = 0;
    Show();
}

void ImageCycle::CycleImage() {
    if (images.empty()) return;
    index = index + 1 >= int(images.size()) ? 0 : index + 1;
    GamePrefs().SetInt(Key(), index);
    Show();
}

void ImageCycle::Show() {
    if (Image* img = mainImage.Get(); img && index < int(images.size())) img->sprite = images[size_t(index)];
}

} // namespace bakery
