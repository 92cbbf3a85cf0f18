#pragma once
#include <cstdint>
#include <string>

#include "platform/runtime/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class GameObject;

// A first-time player's marker next to the control to use next, and the store of
// completed guide steps ("PlayerGuide" + step, 1 = complete, forever).
class GuideIndicator : public Component {
public:
    static constexpr const char* TAG = "Guide";
    static constexpr const char* KEY_PREFIX = "PlayerGuide";

    std::string hashName;
    std::string requiredHash;
    int32_t requiredLevel = 1;
    bool active = true;
    float delayTime = 0;
    Event<> delayEvent;
    Ref<GameObject> content;
    float timer = 0;
    bool activeTimer = false;

    static std::string GuideKey(const std::string& hash) { return KEY_PREFIX + hash; }
    static bool isComplete(const std::string& hash);
    // A step the game looks at every frame: its saved key is made once, not at each look.
    class Step {
    public:
        explicit Step(const std::string& hash) : key_(GuideKey(hash)) {}
        bool Complete() const;

    private:
        std::string key_;
    };
    static void SetComplete(const std::string& hash, bool unlock);
    static void UpdateAllIndicators();

    void Awake() override;
    void OnEnable() override { Init(); }
    void Update(float dt) override;

    void Init();
    void TriggerComplete() { TriggerComplete(hashName); }
    void TriggerComplete(const std::string& hash);
    void TriggerCompleteIf(const std::string& ifhash);
    void UpdateIndicators() { UpdateAllIndicators(); }
};

} // namespace bakery
