#pragma once
#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class AudioSourceComponent;
class BakedItem;
class Button;
class Image;
class Label;

inline std::string OvenItemKey(int32_t id) { return "PlayerOven" + std::to_string(id) + "Item"; }
inline std::string OvenTimeKey(int32_t id) { return "PlayerOven" + std::to_string(id) + "Time"; }

// One oven of the kitchen: bakes one batch of one product, counting its bake time
// down once a second from the frame loop and saving what is left as it goes.
// Empty -> (StartBaking, 1 s later) baking -> (ticks) ready -> (moved into the
// bakery inventory) empty. A ready batch stays in the oven, keys and all, until
// the bakery inventory has taken it.
class Oven : public Component {
public:
    static constexpr float START_DELAY = 1.0f;
    static constexpr double START_SOUND_LIMIT = 13.5;

    int32_t ovenID = 0;
    Ref<AudioSourceComponent> audioOvenStart;
    Ref<AudioSourceComponent> audioOvenLoop;
    Ref<AudioSourceComponent> audioOvenEnd;
    Ref<Animator> ovenLight;
    Ref<Animator> UIBubble;
    Ref<Image> uiBubbleIcon;
    Ref<Label> uiBubbleText;
    Ref<Button> buttonOvenDoor;

    bool isAvailable() const { return itemBaking_ == nullptr; }
    bool isDoneBaking() const { return itemBaking_ && timeRemaining_ <= 0; }
    bool isBaking() const { return itemBaking_ && timeRemaining_ > 0; }
    // A speed-up brings a batch to its last SPEED_UP_SECONDS; one already there, or
    // ready, gains nothing from it.
    static constexpr int32_t SPEED_UP_SECONDS = 4;
    bool canBeSpedUp() const { return itemBaking_ && timeRemaining_ > SPEED_UP_SECONDS; }
    bool isOvenLocked() const;
    const BakedItem* BakingItem() const { return itemBaking_; }
    int32_t TimeRemaining() const { return timeRemaining_; }
    // A batch is due to go in (the second of StartBaking has not passed yet).
    bool isStartPending() const { return pendingItem_ != nullptr; }
    // The batch going in once the start delay is over, if any.
    const BakedItem* PendingItem() const { return pendingItem_; }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    bool WantsUpdate() const override { return false; }

    void LoadOvenData();
    void Init();
    void UpdateSecond();
    std::string GetBubbleText() const;
    void UpdateUI();
    void SpeedUpOven();
    void SelectOven();
    void OpenPopup();
    // False (and nothing happens) when the oven is busy or a batch is already due:
    // the caller takes the ingredients only on true.
    bool StartBaking(const BakedItem* bakedItem);
    void TrashBatch();
    void ResetOven();
    // The ready batch went into the bakery inventory: the oven is free again.
    void BatchMoved();
    void SaveOvenData();
    void ClearOvenData();

private:
    void PutBatchIn();
    void Empty();
    const BakedItem* itemBaking_ = nullptr;
    const BakedItem* pendingItem_ = nullptr;
    int32_t timeRemaining_ = 0;
};

} // namespace bakery
