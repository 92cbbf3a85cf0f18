#pragma once
#include <string>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Image.h"

namespace bakery {

// Shows one of several pictures and moves to the next on each call, remembering
// the choice across runs.
class ImageCycle : public Component {
public:
    std::string imageID = "cycleimage1";
    Ref<Image> mainImage;
    std::vector<std::string> images;
    int index = 0;

    void Start() override;
    void CycleImage();
    std::string Key() const { return "Playerimagecycle" + imageID; }

private:
    void Show();
};

} // namespace bakery
