/*
 * Edits UTF-8 text by whole code points. InsertText and Backspace build the new string and hand it
 * to SetText, which alone applies the limit, stores the text, refreshes the display and then
 * raises onValueChanged.
 */
#include "platform/ui/InputField.h"

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Label.h"

namespace bakery {
namespace {

// Continuation bytes have the form 10xxxxxx, so counting the other bytes counts characters: "é" is
// C3 A9, two bytes but one character.
bool IsContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Byte length of the first `chars` UTF-8 characters of `s`.
size_t PrefixBytes(const std::string& s, size_t chars) {
    size_t i = 0;
    while (i < s.size() && chars > 0) {
        ++i;
        while (i < s.size() && IsContinuation(static_cast<unsigned char>(s[i]))) ++i;
        --chars;
    }
    return i;
}

size_t CharCount(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += !IsContinuation(c);
    return n;
}

} // namespace

void InputField::SetText(std::string text) {
    if (characterLimit > 0 && CharCount(text) > size_t(characterLimit))
        text.resize(PrefixBytes(text, size_t(characterLimit)));
    // Compared after the cut, so typing into a full field raises no event.
    if (text == text_) return;
    text_ = std::move(text);
    Refresh();
    onValueChanged.Raise(text_);
}

void InputField::Focus() {
    if (AcceptsPress()) focused_ = true;
}

void InputField::InsertText(const std::string& typed) {
    std::string clean;
    clean.reserve(typed.size());
    // The cast matters where char is signed: bytes of accented letters would be negative and
    // dropped as control characters.
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) clean += c;
    if (clean.empty()) return;
    SetText(text_ + clean);
}

void InputField::Backspace() {
    if (text_.empty()) return;
    // Steps back to the character's first byte: in "aé" end goes from 2 to 1, leaving "a".
    size_t end = text_.size() - 1;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(text_[end]))) --end;
    SetText(text_.substr(0, end));
}

void InputField::Submit() {
    // Focus ends before the event, so a handler can call Focus again and keep it.
    focused_ = false;
    onSubmit.Raise(text_);
}

bool InputField::AcceptsPress() const {
    return interactable && IsActiveInHierarchy() && CanvasGroup::InteractableAt(GetGameObject());
}

void InputField::Refresh() {
    if (Label* label = textComponent.Get()) {
        if (!hideText) {
            label->SetText(text_);
        } else {
            // One dot per character, not per byte.
            std::string dots;
            for (unsigned char c : text_)
                if ((c & 0xC0) != 0x80) dots += "\u2022";
            label->SetText(dots);
        }
    }
    if (GameObject* p = placeholder.Get()) p->SetActive(text_.empty());
}

} // namespace bakery
