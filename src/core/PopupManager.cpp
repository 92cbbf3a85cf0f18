#include "core/PopupManager.h"

#include "catalog/InventorySystem.h"
#include "platform/system/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/scene/SharedInstance.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "ui/SoundManager.h"

namespace bakery {

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (Label* l = label.Get()) l->SetText(text);
}

} // namespace

PopupManager* PopupManager::SharedInstance() { static bakery::SharedInstance<PopupManager> shared; return shared.Get(); }

void PopupManager::Awake() {
    HidePopup();
    // From creation on, like the shared instance, so a hidden manager still queues it.
    inventoryFull_ = InventorySystem::OnAnyInventoryFull().Add([this](const InventorySystem&) { ShowInventoryFull(); });
}

void PopupManager::ShowInventoryFull() {
    Display(ButtonThemes::None, ButtonThemes::Normal, "", "CLOSE", nullptr, nullptr, "Inventory Full!",
            "You don't have enough space in your inventory.", "");
}

void PopupManager::Start() {
    static bool told = false;
    PreferenceStore* store = PreferenceStore::Current();
    if (told || !store || !store->OpenFailed()) return;
    told = true;
    Display(ButtonThemes::None, ButtonThemes::Normal, "", "OK", nullptr, nullptr, "Not saved",
            "Your saved game could not be opened, so progress from now on will not be kept.", "");
}

void PopupManager::Display(ButtonThemes buttonThemeL, ButtonThemes buttonThemeR, std::string textButtonL,
                           std::string textButtonR, std::function<void()> actionButtonL,
                           std::function<void()> actionButtonR, std::string textTitle, std::string mainText,
                           std::string icon) {
    // A popup without buttons could never be closed.
    if (buttonThemeL == ButtonThemes::None && buttonThemeR == ButtonThemes::None) {
        Log::Error("Cannot display a popup with no buttons!");
        return;
    }
    popupQueue.push_back({buttonThemeL, buttonThemeR, std::move(textButtonL), std::move(textButtonR),
                          std::move(actionButtonL), std::move(actionButtonR), std::move(textTitle),
                          std::move(mainText), std::move(icon)});
    const GameObject* panel = objPopup.Get();
    if (panel && panel->ActiveSelf()) {
        Log::Info("Popup already active - adding to queue...");
        return;
    }
    LoadFromQueue();
}

void PopupManager::LoadFromQueue() {
    if (popupQueue.empty()) return;
    // Hidden now and shown again below, so its appearing animation starts over.
    SetShown(fullscreenOverlay, false);
    buttonPressed = false;
    PopupContent content = std::move(popupQueue.front());
    popupQueue.pop_front();

    SetButtonTheme(content.buttonThemeL, buttonL.Get(), buttonTextL.Get());
    SetText(buttonTextL, content.textButtonL);
    SetButtonTheme(content.buttonThemeR, buttonR.Get(), buttonTextR.Get());
    SetText(buttonTextR, content.textButtonR);
    PlaceButtons(content.buttonThemeL != ButtonThemes::None, content.buttonThemeR != ButtonThemes::None);

    if (!content.textTitle.empty()) {
        SetText(titleText, content.textTitle);
        SetShown(objTitleBar, true);
    } else {
        SetShown(objTitleBar, false);
    }

    SetText(popupText, content.mainText);
    currentActionL = std::move(content.actionButtonL);
    currentActionR = std::move(content.actionButtonR);

    Label* text = popupText.Get();
    if (content.icon.empty()) {
        SetShown(objIcon, false);
        if (text) text->GetGameObject()->rect.SetInset(70, 70, 70, 70);
    } else {
        if (Image* image = iconImage.Get()) image->sprite = content.icon;
        SetShown(objIcon, true);
        // The icon takes the left part of the panel.
        if (text) text->GetGameObject()->rect.SetInset(400, 100, 30, 80);
    }

    SetShown(fullscreenOverlay, true);
    SetShown(objPopup, true);
    if (SoundManager* sound = SoundManager::SharedInstance()) sound->PlaySound("popup");
}

void PopupManager::PlaceButtons(bool left, bool right) {
    // The authored places are the pair's; a lone button stands in the middle instead of
    // leaving half of the panel empty.
    Image* l = buttonL.Get();
    Image* r = buttonR.Get();
    if (!l || !r) return;
    if (!buttonsPlaced_) {
        pairL_ = l->GetGameObject()->rect.AnchoredPosition();
        pairR_ = r->GetGameObject()->rect.AnchoredPosition();
        buttonsPlaced_ = true;
    }
    const Vec2 middle{(pairL_.x + pairR_.x) / 2, pairR_.y};
    l->GetGameObject()->rect.SetAnchoredPosition(left && !right ? middle : pairL_);
    r->GetGameObject()->rect.SetAnchoredPosition(right && !left ? middle : pairR_);
}

void PopupManager::HidePopup() {
    SetShown(fullscreenOverlay, false);
    SetShown(objPopup, false);
    currentActionL = nullptr;
    currentActionR = nullptr;
}

void PopupManager::buttonEventL() { ButtonEvent(currentActionL); }

void PopupManager::buttonEventR() { ButtonEvent(currentActionR); }

void PopupManager::ButtonEvent(const std::function<void()>& action) {
    if (!buttonPressed) {
        buttonPressed = true;
        // A copy: the action may ask for popups or otherwise reach back into this manager.
        if (std::function<void()> run = action) run();
    }
    // A later press only sets the triggers again: a closing animation never restarts.
    if (Animator* a = popupAnimator.Get()) a->SetTrigger("Exit");
    if (Animator* a = overlayAnimator.Get()) a->SetTrigger("Exit");
}

void PopupManager::SetButtonTheme(ButtonThemes theme, Image* image, Label* text) {
    if (theme == ButtonThemes::None) {
        if (image) image->GetGameObject()->SetActive(false);
        return;
    }
    if (image) image->GetGameObject()->SetActive(true);
    const std::string* sprite = nullptr;
    const Color* colour = nullptr;
    switch (theme) {
    case ButtonThemes::Normal:
        sprite = &normalButton;
        colour = &normalButtonText;
        break;
    case ButtonThemes::Red:
        sprite = &redButton;
        colour = &redButtonText;
        break;
    case ButtonThemes::Green:
        sprite = &greenButton;
        colour = &greenButtonText;
        break;
    default:
        Log::Error("Unable to set button theme. Theme '" + std::to_string(int32_t(theme)) + "' not found!");
        return;
    }
    if (image) image->sprite = *sprite;
    if (text) text->SetColor(*colour);
}

} // namespace bakery

namespace bakery {

bool RequestPopup(PopupRequest request) {
    PopupManager* popups = PopupManager::SharedInstance();
    if (!popups) return false;
    popups->Display(request.buttonThemeL, request.buttonThemeR, std::move(request.textButtonL),
                    std::move(request.textButtonR), std::move(request.actionButtonL),
                    std::move(request.actionButtonR), std::move(request.textTitle), std::move(request.mainText),
                    std::move(request.icon));
    return true;
}

bool IsPopupShowing() {
    const PopupManager* popups = PopupManager::SharedInstance();
    const GameObject* panel = popups ? popups->objPopup.Get() : nullptr;
    return panel && panel->ActiveInHierarchy();
}

} // namespace bakery
