#pragma once
#include <string>

#include "platform/runtime/Event.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Ref.h"
#include "platform/ui/PressHandler.h"

namespace bakery {

class Label;

// A single-line text entry. A tap focuses it (through UIInput); the keyboard then
// arrives as InsertText / Backspace / Submit. The text is shown by the child
// label set in textComponent; `placeholder` is shown while the text is empty.
class InputField : public Component, public PressHandler {
public:
    // Most characters (not bytes: names may hold accented letters); 0 = no limit.
    int characterLimit = 0;
    bool interactable = true;
    // Shows a dot for each character instead of the text (passwords).
    bool hideText = false;
    Ref<Label> textComponent;
    Ref<GameObject> placeholder;
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onSubmit;

    const std::string& GetText() const { return text_; }
    // Cut to the limit; raises onValueChanged when the text differs.
    void SetText(std::string text);

    bool IsFocused() const { return focused_; }
    void Focus();
    void Unfocus() { focused_ = false; }

    // Appends typed text (control characters dropped), up to the limit.
    void InsertText(const std::string& typed);
    // Removes the last character.
    void Backspace();
    // Raises onSubmit with the text and ends the focus, as the Return key does.
    void Submit();

    bool WantsUpdate() const override { return false; } // driven by UIInput
    void Awake() override { Refresh(); }
    void OnDisable() override { focused_ = false; }

    bool AcceptsPress() const override;

private:
    void Refresh();
    std::string text_;
    bool focused_ = false;
};

} // namespace bakery
