#pragma once
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/input/NavAction.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Vec2.h"

namespace bakery {

class Component;
class Engine;
class FocusRing;
class GameObject;
class PadGlyphs;
class ScrollRect;
class Shortcut;
class UIInput;

// One focused control at a time, for a player with a keyboard or a gamepad and
// no pointer.
//
// The controls that can take focus are those of the topmost layer, and the
// pointer routing already knows which layer that is: a control is a candidate
// when a tap at one of a few points inside it would reach it (a popup's dimming
// overlay takes every tap meant for the screen below, so only the popup's
// controls remain). A control scrolled out of its view counts when the view
// itself can be reached, and the view follows the focus to it.
//
// Moves go to the nearest candidate in that direction, unless the focused
// button names a neighbour that way (Button::navUp, ...); Next and Previous
// step in reading order (rows from the top, each from the left). Submit presses
// the focused control with the pointer's own down and up at its tap point, so
// a hold repeats as a held finger does and a once-per-showing guard still holds.
// Cancel, the pages and the menu press the target of a Shortcut listing them.
//
// With a pad, badges name the buttons: A on the focus, B, LB and RB on what
// those shortcuts press. The ring shows from the first action on and goes at the next pointer move;
// while it is hidden, a move or a press only brings it back, so the player sees
// what would be pressed before anything is.
class FocusManager {
public:
    FocusManager(Engine& engine, UIInput& input) : engine_(engine), input_(input) {}
    FocusManager(const FocusManager&) = delete;
    FocusManager& operator=(const FocusManager&) = delete;

    // A key or pad button that means `action` went down (`repeat`: a held key's
    // repeat) or up. A pad button sends no repeats of its own: with `padHold`
    // a held move repeats here, in Update.
    void Press(NavAction action, bool repeat = false, bool padHold = false);
    void Release(NavAction action);
    // The pointer moved or pressed: the ring goes until the next action.
    void PointerUsed();
    // Once a frame: the d-pad's repeat, and a focus that left the screen (its
    // popup closed, a new one opened) moves to where the player can see it.
    void Update(float dt);

    struct Candidate {
        Component* handler = nullptr;
        GameObject* object = nullptr;
        Rect rect;     // in root layout units
        Vec2 tapPoint; // where a tap reaches it
        // Scrolled out of its view: the arrows reach it only from within that view.
        const Component* hiddenIn = nullptr;
    };
    // The controls that can take focus now, in reading order.
    std::vector<Candidate> Candidates() const;
    // The focused control, or null when there is none or it can no longer be reached.
    Component* Focused() const;
    GameObject* FocusedObject() const;
    // Focuses the control on `object` (or its nearest parent with one); false
    // when that cannot take focus now.
    bool SetFocus(GameObject* object);
    bool RingShown() const { return ringShown_; }
    // Shows the ring on the focus, choosing one when there is none.
    void ShowRing();

    // How long a held d-pad direction waits before it repeats, and then how often.
    static constexpr float kRepeatDelay = 0.4f;
    static constexpr float kRepeatEvery = 0.12f;

private:
    // Whether a tap could reach `handler` now, and where; `views` remembers, for
    // one look over the scene, which scroll views a tap reaches.
    using ViewCache = std::vector<std::pair<const ScrollRect*, bool>>;
    bool Reach(Component* handler, Candidate& out, ViewCache* views = nullptr) const;
    bool ViewReachable(const ScrollRect& scroll, ViewCache* views) const;
    // The focused candidate, moving the focus first when it is gone.
    bool EnsureFocus(Candidate& out);
    // The focus from before the layer that has gone, when it can be reached again.
    bool Restore(Candidate& out);
    void Focus(const Candidate& c);
    void Move(NavAction direction);
    void Step(int by);
    // The control a Shortcut listing `action` would press now: the last such
    // shortcut in drawing order with a target that can be reached.
    bool ShortcutTarget(const std::vector<Shortcut*>& shortcuts, NavAction action, Candidate& out) const;
    void PressShortcut(NavAction action);
    // The pad's badges, while a pad is what the player uses.
    void ShowGlyphs();
    void FollowFocus();

    Engine& engine_;
    UIInput& input_;
    Ref<Component> focused_;
    std::string focusedPath_;
    bool provisional_ = false; // chosen for a new layer, not by the player
    // Where the focus was before each popup took it, to go back to once it
    // closes; by path too, for a list that was built anew meanwhile.
    struct Earlier {
        Ref<Component> control;
        std::string path;
    };
    std::vector<Earlier> history_;
    Ref<FocusRing> ring_;
    Ref<PadGlyphs> glyphs_;
    struct Seen {
        uint64_t structure = 0, drawn = 0;
        Handle focus;
        bool operator==(const Seen&) const = default;
    };
    Seen glyphsSeen_; // the scene as the badges were last placed
    bool usingPad_ = false;
    bool ringShown_ = false;
    bool pressing_ = false;
    Vec2 pressPoint_;
    NavAction held_ = NavAction::None;
    bool heldRepeats_ = false;
    float heldFor_ = 0;
    float nextRepeat_ = 0;
};

} // namespace bakery
