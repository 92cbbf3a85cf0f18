#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <string>

#include "core/PopupRequest.h"
#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/runtime/Event.h"
#include "platform/scene/Ref.h"

namespace bakery {

class Animator;
class Image;
class Label;

// The one modal message box of the main scene. Requests that arrive while a popup
// is on screen wait their turn in order. A press runs the button's action at once,
// then starts the closing animations; the end of the panel's closing animation is
// wired in the authored content to HidePopup and LoadFromQueue, so the next request
// only appears once the previous one has fully gone.
class PopupManager : public Component {
public:
    using ButtonThemes = PopupButtonTheme;
    using PopupContent = PopupRequest;

    Ref<GameObject> fullscreenOverlay;
    Ref<Animator> overlayAnimator;
    Ref<GameObject> objPopup;
    Ref<Animator> popupAnimator;
    Ref<Image> buttonL;
    Ref<Image> buttonR;
    Ref<Label> buttonTextL;
    Ref<Label> buttonTextR;
    Ref<GameObject> objTitleBar;
    Ref<Label> titleText;
    Ref<GameObject> objIcon;
    Ref<Image> iconImage;
    Ref<Label> popupText;
    // Where a message with rules or figures is drawn row by row (core/PopupTextLayout.h).
    Ref<GameObject> textLines;
    std::string boldFont;
    Color ruleColor;
    std::string normalButton;
    std::string redButton;
    std::string greenButton;
    Color normalButtonText;
    Color redButtonText;
    Color greenButtonText;

    std::deque<PopupContent> popupQueue;
    std::function<void()> currentActionL;
    std::function<void()> currentActionR;
    bool buttonPressed = false;

    static PopupManager* SharedInstance();

    void Awake() override;
    // Tells the player, once a run, when the save could not be opened.
    void Start() override;
    bool WantsUpdate() const override { return false; }

    // Queues the request on this manager. The game asks through RequestPopup
    // (core/PopupRequest.h), which finds the scene's manager; tests holding one call this.
    void Display(PopupContent request);
    void LoadFromQueue();
    void HidePopup();
    void buttonEventL();
    void buttonEventR();
    void SetButtonTheme(ButtonThemes theme, Image* image, Label* text);

private:
    ScopedConnection inventoryFull_;

    void ShowInventoryFull();
    void ButtonEvent(const std::function<void()>& action);
    void PlaceButtons(bool left, bool right);
    void LayOutText(const std::string& message, bool figures);
    // The authored places of the two buttons, read at the first showing.
    bool buttonsPlaced_ = false;
    Vec2 pairL_, pairR_;
    // The text label's authored colour, read at the first showing like the buttons' places.
    bool textColorRead_ = false;
    Color textColor_;
};

} // namespace bakery
