/*
 * Runs the message box: requests enter a queue, and one at a time is copied into the panel's
 * buttons, title, text and icon. Display queues a request and shows it at once if the panel is
 * inactive. Otherwise it waits until LoadFromQueue is called again after HidePopup. The free
 * functions at the end find the shared manager and go through Display, so they share the same
 * queue.
 */
#include "core/PopupManager.h"

#include <vector>

#include "catalog/InventorySystem.h"
#include "core/PopupTextLayout.h"
#include "platform/system/Log.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/scene/SharedInstance.h"
#include "platform/system/ResettableStatics.h"
#include "platform/anim/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ShowHide.h"
#include "ui/SoundManager.h"

namespace bakery {

namespace {

// The save that could not be opened is told once a run, not at each scene start.
bool toldNotSaved = false;
const ResetsWith kResetTold([] { toldNotSaved = false; });

} // namespace

PopupManager* PopupManager::SharedInstance() {
    // Qualified with the namespace because the plain name would find this method instead of the
    // template.
    static bakery::SharedInstance<PopupManager> shared;
    return shared.Get();
}

// Starts from a hidden panel, so the first Display finds it inactive and shows its request
// directly. The handler captures this, so its connection is held in a member of the manager.
void PopupManager::Awake() {
    HidePopup();
    // From creation on, like the shared instance, so a hidden manager still queues it.
    inventoryFull_ = InventorySystem::OnAnyInventoryFull().Add([this](const InventorySystem&) { ShowInventoryFull(); });
}

void PopupManager::ShowInventoryFull() {
    Display({.buttonThemeR = ButtonThemes::Normal,
             .textButtonR = "CLOSE",
             .textTitle = "Inventory Full!",
             .mainText = "You don't have enough space in your inventory."});
}

void PopupManager::Start() {
    PreferenceStore* store = PreferenceStore::Current();
    // The flag is set further down, past this check, so a scene without a store or with a healthy
    // one does not use up the one telling.
    if (toldNotSaved || !store || !store->OpenFailed()) return;
    toldNotSaved = true;
    Display({.buttonThemeR = ButtonThemes::Normal,
             .textButtonR = "OK",
             .textTitle = "Not saved",
             .mainText = "Your saved game could not be opened, so progress from now on will not be kept."});
}

void PopupManager::Display(PopupContent request) {
    // A popup without buttons could never be closed.
    if (request.buttonThemeL == ButtonThemes::None && request.buttonThemeR == ButtonThemes::None) {
        Log::Error("Cannot display a popup with no buttons!");
        return;
    }
    // Queued even when the panel is free, so that LoadFromQueue is the one place that fills the
    // panel and requests keep their order.
    popupQueue.push_back(std::move(request));
    const GameObject* panel = objPopup.Get();
    // ActiveSelf is the panel's own switch: a panel that is on beneath a hidden parent still
    // counts as busy here.
    if (panel && panel->ActiveSelf()) {
        Log::Info("Popup already active - adding to queue...");
        return;
    }
    LoadFromQueue();
}

void PopupManager::LoadFromQueue() {
    // An empty queue is the normal case after the last popup has closed.
    if (popupQueue.empty()) return;
    // Hidden now and shown again below, so its appearing animation starts over.
    SetShown(fullscreenOverlay, false);
    // Arms the buttons again; ButtonEvent leaves this true after a press.
    buttonPressed = false;
    PopupContent content = std::move(popupQueue.front());
    popupQueue.pop_front();

    SetButtonTheme(content.buttonThemeL, buttonL.Get(), buttonTextL.Get());
    SetText(buttonTextL, content.textButtonL);
    SetButtonTheme(content.buttonThemeR, buttonR.Get(), buttonTextR.Get());
    SetText(buttonTextR, content.textButtonR);
    // Comes after the themes have shown or hidden the buttons and uses the same None test, so a
    // lone visible button is the one moved to the middle.
    PlaceButtons(content.buttonThemeL != ButtonThemes::None, content.buttonThemeR != ButtonThemes::None);

    if (!content.textTitle.empty()) {
        SetText(titleText, content.textTitle);
        SetShown(objTitleBar, true);
    } else {
        SetShown(objTitleBar, false);
    }

    SetText(popupText, content.mainText);
    // Assigned even when empty, so a button without an action cannot run the one of the previous
    // popup.
    currentActionL = std::move(content.actionButtonL);
    currentActionR = std::move(content.actionButtonR);

    // The text ends above the button row, which stands inside the panel's dashed frame.
    constexpr float kTextBottom = 116;
    Label* text = popupText.Get();
    if (content.icon.empty()) {
        SetShown(objIcon, false);
        if (text) text->GetGameObject()->rect.SetInset(70, kTextBottom, 70, 70);
    } else {
        if (Image* image = iconImage.Get()) image->sprite = content.icon;
        SetShown(objIcon, true);
        // The icon takes the left part of the panel.
        if (text) text->GetGameObject()->rect.SetInset(400, kTextBottom, 60, 80);
    }
    // Has to follow the insets above, because the rows are laid out in the text label's current
    // size.
    LayOutText(content.mainText, content.figures);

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
    // Read once, before anything is moved: a later reading could take the middle, set for a lone
    // button, as an authored place.
    if (!buttonsPlaced_) {
        pairL_ = l->GetGameObject()->rect.AnchoredPosition();
        pairR_ = r->GetGameObject()->rect.AnchoredPosition();
        buttonsPlaced_ = true;
    }
    // With the pair at x = -100 and x = 140 a lone button stands at x = 20, at the right button's
    // height.
    const Vec2 middle{(pairL_.x + pairR_.x) / 2, pairR_.y};
    l->GetGameObject()->rect.SetAnchoredPosition(left && !right ? middle : pairL_);
    r->GetGameObject()->rect.SetAnchoredPosition(right && !left ? middle : pairR_);
}

void PopupManager::LayOutText(const std::string& message, bool figures) {
    Label* text = popupText.Get();
    GameObject* lines = textLines.Get();
    if (!text || !lines) return;
    // The authored colour must be read before the first message with rows sets the label's alpha
    // to 0; read later, it could be the transparent one and plain messages would stay invisible.
    if (!textColorRead_) {
        textColor_ = text->GetColor();
        textColorRead_ = true;
    }
    const std::vector<PopupTextLayout::Row> rows = PopupTextLayout::Rows(message, figures);
    // A plain message is drawn by the label itself, so rows left by an earlier popup are removed
    // and the label gets its colour back.
    if (!PopupTextLayout::NeedsRows(rows)) {
        PopupTextLayout::Clear(*lines);
        text->SetColor(textColor_);
        return;
    }
    // The label keeps the message but is not drawn: its rows are.
    text->SetColor(textColor_.WithAlpha(0));
    PopupTextLayout::Build(*lines, rows,
                           {.font = text->GetFont(),
                            .boldFont = boldFont.empty() ? text->GetFont() : boldFont,
                            .fontSize = text->GetFontSize(),
                            .text = textColor_,
                            .rule = ruleColor},
                           text->GetGameObject()->rect.Size());
}

// Leaves the queue alone: waiting requests stay there until LoadFromQueue is called. Dropping the
// actions also frees whatever their closures hold.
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
        // Set before the action runs, so a press that arrives from inside it cannot run an action
        // again. A popup requested by the action finds the panel still active and is queued behind
        // this one.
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
    // An earlier popup may have hidden this button, so it is switched on again each time it has a
    // theme.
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
        // Reached by a number outside the enum, such as 7. Returning here keeps the null sprite
        // and colour pointers from being dereferenced; the button stays visible with its previous
        // look.
        Log::Error("Unable to set button theme. Theme '" + std::to_string(int32_t(theme)) + "' not found!");
        return;
    }
    if (image) image->sprite = *sprite;
    if (text) text->SetColor(*colour);
}

} // namespace bakery

namespace bakery {

// True means that a manager was found and handed the request, not that the popup is on screen: it
// may be waiting behind another.
bool RequestPopup(PopupRequest request) {
    PopupManager* popups = PopupManager::SharedInstance();
    if (!popups) {
        Log::Warning("No popup manager in the scene: the popup \"" +
                     (request.textTitle.empty() ? request.mainText : request.textTitle) + "\" is not shown");
        return false;
    }
    popups->Display(std::move(request));
    return true;
}

// Having a right button alone, this popup shows it in the middle of the panel.
bool PopupMessage(const std::string& title, const std::string& text, const std::string& icon) {
    return RequestPopup({.buttonThemeR = PopupButtonTheme::Normal,
                         .textButtonR = "OKAY",
                         .textTitle = title,
                         .mainText = text,
                         .icon = icon});
}

// NO has no action and so just closes. An empty onYes makes YES do the same.
bool PopupConfirm(const std::string& title, const std::string& text, std::function<void()> onYes) {
    return RequestPopup({.buttonThemeL = PopupButtonTheme::Red,
                         .buttonThemeR = PopupButtonTheme::Green,
                         .textButtonL = "NO",
                         .textButtonR = "YES",
                         .actionButtonR = std::move(onYes),
                         .textTitle = title,
                         .mainText = text});
}

bool IsPopupShowing() {
    const PopupManager* popups = PopupManager::SharedInstance();
    const GameObject* panel = popups ? popups->objPopup.Get() : nullptr;
    // Unlike the test in Display, this asks whether the panel is really visible, parents included.
    // It stays true during the closing animation, until HidePopup switches the panel off.
    return panel && panel->ActiveInHierarchy();
}

} // namespace bakery
