#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Image;

// The lemon tree of the shop: while it is on screen it ripens, and after thirty
// counted minutes tapping it turns its lemons into one regular pack of lemon juice
// in the pantry. The growth is shared by every tree and lasts for the run of the
// game; the saved count only tells a new run whether the lemons were already there.
class TreeLemon : public Component {
public:
    static constexpr const char* DATA_KEY = "TreeLemons";
    static constexpr int32_t SECONDS_TO_LEMONS = 1800;
    static constexpr float SECONDS_PER_COUNT = 60;
    static constexpr const char* LEMON_JUICE = "lemon_juice";

    std::string treeNormal;
    std::string treeLemons;
    Ref<Image> treeImage;

    // Summed in double: a float sum of 1/60 s steps falls short of 60 and would make
    // every counted minute a frame late, thirty minutes half a second.
    static inline double timer = 0;
    static inline int32_t timeCount = 0;
    static inline bool hasLemons = false;

    // "PlayerTreeLemons".
    static std::string DataKey();
    // The growth as a new run of the game starts it.
    static void ResetGrowth();

    void Awake() override;
    void OnEnable() override;
    void Update(float dt) override;

    // Only a tree bearing lemons gives anything; it stays bearing them while the
    // pantry cannot take the juice.
    void CollectLemons();

private:
    void ShowPicture();
};

} // namespace bakery
