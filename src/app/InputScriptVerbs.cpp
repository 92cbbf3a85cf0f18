/*
 * Plays script steps by keyboard, pad and focus, and reports a failure as a message that starts
 * with the step's place in the script. Run puts the step through Check, asks the host for its
 * focus manager, then either works on the focus or sends a down event, lets frames pass and sends
 * the up event. The walk-focus step sends real Tab or d-pad presses and watches where the focus
 * lands. Arguments are indexed without a size test, so a step must already hold as many words as
 * the verb table gives.
 */
#include "app/InputScriptVerbs.h"

#include <algorithm>
#include <charconv>

#include "app/ScriptRunner.h"
#include "backend/sdl/SdlKeys.h"
#include "platform/input/InputEvent.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FocusManager.h"

namespace bakery::InputScriptVerbs {
namespace {

// Bounds how long one step can run: at 60 frames a second an hour is already 216000 frames.
constexpr double kMaxHoldSeconds = 3600;

std::string At(const ScriptStep& s) { return "line " + std::to_string(s.line) + ": "; }

bool IsKeyVerb(const std::string& verb) { return verb == "key" || verb == "hold-key"; }

bool EventFor(const ScriptStep& s, bool down, InputEvent& out) {
    return IsKeyVerb(s.verb) ? KeyEventFor(s.args[0], down, out) : ButtonEventFor(s.args[0], down, out);
}

// The whole text must be the number: "1.5s" stops at the s and is refused. The range test also
// turns away "nan", which fails both comparisons.
bool Seconds(const std::string& text, double& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= 0 && out <= kMaxHoldSeconds;
}

void RunFor(ScriptHost& host, double seconds) {
    // Ending half a step early keeps rounding in the clock from adding a frame. At 1/60 a step,
    // 0.05 seconds ends at about 0.042, so the loop stops after the third frame, at 0.05. Zero
    // seconds runs no frame.
    const double end = host.GetEngine().Clock().time + seconds - host.FrameStep() * 0.5;
    while (host.GetEngine().Clock().time < end) host.Frame();
}

std::string Described(const GameObject* o) { return o ? o->Path() : std::string("nothing"); }

// An object counts as within itself, and a null object is within nothing.
bool IsWithin(const GameObject* o, const GameObject* ancestor) {
    for (; o; o = o->Parent())
        if (o == ancestor) return true;
    return false;
}

// One press and release, as a player's.
void Tap(ScriptHost& host, InputEvent down) {
    // The release copies the press and changes only its type, so key, button and modifiers match.
    // Each event gets a frame of its own.
    InputEvent up = down;
    up.type = down.type == InputEventType::KeyDown ? InputEventType::KeyUp : InputEventType::ButtonUp;
    host.Send(down);
    host.Frame();
    host.Send(up);
    host.Frame();
}

// Tab goes round every control of the layer once, and Shift+Tab back the same way.
std::string WalkWithKeys(ScriptHost& host, FocusManager& focus, const std::vector<const GameObject*>& all) {
    InputEvent tab, back;
    KeyEventFor("Tab", true, tab);
    KeyEventFor("Shift+Tab", true, back);
    // Holds the start and then the focus after each Tab, one entry more than there are controls:
    // A, B, C, A for three.
    std::vector<const GameObject*> seen{focus.FocusedObject()};
    for (size_t i = 0; i < all.size(); ++i) {
        Tap(host, tab);
        seen.push_back(focus.FocusedObject());
    }
    if (seen.back() != seen.front())
        return "Tab went round to " + Described(seen.back()) + ", not back to " + Described(seen.front());
    for (const GameObject* o : all)
        if (std::find(seen.begin(), seen.end(), o) == seen.end()) return "Tab never reached " + o->Path();
    // Skips the last entry, where the focus already is, and expects the others in reverse: C, B, A
    // in that example. The decrement inside the test lets the unsigned index stop after 0.
    for (size_t i = all.size(); i-- > 0;) {
        Tap(host, back);
        if (focus.FocusedObject() != seen[i])
            return "Shift+Tab went to " + Described(focus.FocusedObject()) + ", not back to " + Described(seen[i]);
    }
    return {};
}

// From the focus, the d-pad's moves reach every control of the layer, but for
// those scrolled out of a view that shows none of its controls: the view's own
// scroll buttons bring them in.
std::string WalkWithPad(ScriptHost& host, FocusManager& focus, const std::vector<FocusManager::Candidate>& candidates) {
    // Views that hide some controls but show at least one other. A view may be listed several
    // times, which does no harm as the list is only searched.
    std::vector<const Component*> shownViews;
    for (const auto& c : candidates)
        if (!c.hiddenIn)
            for (const auto& v : candidates)
                if (v.hiddenIn && IsWithin(c.object, v.hiddenIn->GetGameObject())) shownViews.push_back(v.hiddenIn);
    // The controls that must be reached. If a view shows rows 1 to 3 and hides 4 to 9, all nine
    // count; if it shows none of them, none of its rows do.
    std::vector<const GameObject*> all;
    for (const auto& c : candidates)
        if (!c.hiddenIn || std::find(shownViews.begin(), shownViews.end(), c.hiddenIn) != shownViews.end())
            all.push_back(c.object);
    std::vector<const GameObject*> reached{focus.FocusedObject()}, todo = reached;
    while (!todo.empty()) {
        const GameObject* from = todo.back();
        todo.pop_back();
        for (const char* b : {"dpup", "dpdown", "dpleft", "dpright"}) {
            // The previous tap may have moved the focus, so each direction starts again from the
            // same object.
            focus.SetFocus(const_cast<GameObject*>(from));
            InputEvent e;
            ButtonEventFor(b, true, e);
            Tap(host, e);
            const GameObject* to = focus.FocusedObject();
            // Only an object not seen before is queued, so each is tried once and the search ends
            // even though moves lead back and forth.
            if (to && std::find(reached.begin(), reached.end(), to) == reached.end()) {
                reached.push_back(to);
                todo.push_back(to);
            }
        }
    }
    for (const GameObject* o : all)
        if (std::find(reached.begin(), reached.end(), o) == reached.end())
            return "the d-pad never reached " + o->Path();
    return {};
}

// Every control the focus can reach lies within PATH (the layer on top), and the
// keys or the pad reach each of them.
bool WalkFocus(const ScriptStep& s, ScriptHost& host, FocusManager& focus, std::string& failure) {
    Scene* scene = host.GetEngine().ActiveScene();
    const GameObject* layer = scene ? scene->Find(s.args[0]) : nullptr;
    if (!layer) {
        failure = At(s) + "walk-focus " + s.args[0] + ": no such object";
        return false;
    }
    focus.ShowRing();
    std::vector<const GameObject*> all;
    const std::vector<FocusManager::Candidate> candidates = focus.Candidates();
    for (const auto& c : candidates) {
        // A single candidate outside the layer fails the step, even if the walk itself would
        // succeed.
        if (!IsWithin(c.object, layer)) {
            failure = At(s) + "walk-focus " + s.args[0] + ": " + c.object->Path() + " can take the focus too";
            return false;
        }
        all.push_back(c.object);
    }
    // Without this an empty layer would pass the keys walk, which would have no control to miss.
    if (all.empty()) {
        failure = At(s) + "walk-focus " + s.args[0] + ": nothing there can take the focus";
        return false;
    }
    const std::string bad = s.args[1] == "keys" ? WalkWithKeys(host, focus, all) : WalkWithPad(host, focus, candidates);
    if (!bad.empty()) failure = At(s) + "walk-focus " + s.args[0] + ": " + bad;
    return bad.empty();
}

} // namespace

const std::vector<Verb>& All() {
    // A new verb needs its row here, which Handles reads, and its handling in Check and Run.
    // EventFor takes a verb that is not a key verb for a pad button.
    static const std::vector<Verb> verbs{{"key", 1},   {"button", 1},       {"hold-key", 2},  {"hold-button", 2},
                                         {"focus", 1}, {"expect-focus", 1}, {"walk-focus", 2}};
    return verbs;
}

bool Handles(const std::string& verb) {
    for (const Verb& v : All())
        if (verb == v.name) return true;
    return false;
}

std::string Check(const ScriptStep& s) {
    // A path can only be looked up in a live scene, so Run reports a missing object.
    if (s.verb == "focus" || s.verb == "expect-focus") return {};
    if (s.verb == "walk-focus") return s.args[1] == "keys" || s.args[1] == "pad" ? "" : "walk-focus takes keys or pad";
    InputEvent e;
    if (!EventFor(s, true, e))
        return s.verb + ": \"" + s.args[0] + "\" is not " + (IsKeyVerb(s.verb) ? "a key name" : "a pad button name");
    double n = 0;
    if (s.args.size() > 1 && !Seconds(s.args[1], n))
        return s.verb + ": \"" + s.args[1] + "\" is not a number of seconds from 0 to " +
               std::to_string(int(kMaxHoldSeconds));
    return {};
}

bool Run(const ScriptStep& s, ScriptHost& host, std::string& failure) {
    // Checking again here lets the code below ignore the results of EventFor and Seconds, since
    // names and seconds are known to convert.
    if (std::string bad = Check(s); !bad.empty()) {
        failure = At(s) + bad;
        return false;
    }
    FocusManager* focus = host.Focus();
    // Applies to the key and button verbs as well, though they send events without using the focus
    // manager.
    if (!focus) {
        failure = At(s) + s.verb + ": this run has no focus";
        return false;
    }
    if (s.verb == "walk-focus") return WalkFocus(s, host, *focus, failure);
    if (s.verb == "focus" || s.verb == "expect-focus") {
        Scene* scene = host.GetEngine().ActiveScene();
        GameObject* o = scene ? scene->Find(s.args[0]) : nullptr;
        if (!o) {
            failure = At(s) + s.verb + " " + s.args[0] + ": no such object; the focus is on " +
                      Described(focus->FocusedObject());
            return false;
        }
        if (s.verb == "focus") {
            if (!focus->SetFocus(o)) {
                failure = At(s) + "focus " + s.args[0] + ": nothing there can take the focus now";
                return false;
            }
            // The frame lets the game act on the new focus before the next step.
            focus->ShowRing();
            host.Frame();
            return true;
        }
        // Only the very object counts; focus on its child or parent fails.
        if (focus->FocusedObject() != o) {
            failure = At(s) + "expect-focus " + s.args[0] + ": the focus is on " + Described(focus->FocusedObject());
            return false;
        }
        return true;
    }
    InputEvent down, up;
    EventFor(s, true, down);
    EventFor(s, false, up);
    host.Send(down);
    // A plain key or button stays down for one frame; a hold of 0.5 seconds lasts 30 frames at
    // 1/60 a step.
    if (s.args.size() > 1) {
        double seconds = 0;
        Seconds(s.args[1], seconds);
        RunFor(host, seconds);
    } else {
        host.Frame();
    }
    host.Send(up);
    host.Frame();
    return true;
}

} // namespace bakery::InputScriptVerbs
