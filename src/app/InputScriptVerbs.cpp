#include "app/InputScriptVerbs.h"

#include <charconv>

#include "app/ScriptRunner.h"
#include "backend/sdl/SdlKeys.h"
#include "platform/input/InputEvent.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/FocusManager.h"

namespace bakery::InputScriptVerbs {
namespace {

constexpr double kMaxHoldSeconds = 3600;

std::string At(const ScriptStep& s) { return "line " + std::to_string(s.line) + ": "; }

bool IsKeyVerb(const std::string& verb) { return verb == "key" || verb == "hold-key"; }

bool EventFor(const ScriptStep& s, bool down, InputEvent& out) {
    return IsKeyVerb(s.verb) ? KeyEventFor(s.args[0], down, out) : ButtonEventFor(s.args[0], down, out);
}

bool Seconds(const std::string& text, double& out) {
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && p == text.data() + text.size() && out >= 0 && out <= kMaxHoldSeconds;
}

void RunFor(ScriptHost& host, double seconds) {
    const double end = host.GetEngine().Clock().time + seconds - host.FrameStep() * 0.5;
    while (host.GetEngine().Clock().time < end) host.Frame();
}

std::string Described(GameObject* o) { return o ? o->Path() : std::string("nothing"); }

} // namespace

const std::vector<Verb>& All() {
    static const std::vector<Verb> verbs{{"key", 1},         {"button", 1}, {"hold-key", 2},
                                         {"hold-button", 2}, {"focus", 1},  {"expect-focus", 1}};
    return verbs;
}

bool Handles(const std::string& verb) {
    for (const Verb& v : All())
        if (verb == v.name) return true;
    return false;
}

std::string Check(const ScriptStep& s) {
    if (s.verb == "focus" || s.verb == "expect-focus") return {};
    InputEvent e;
    if (!EventFor(s, true, e))
        return s.verb + ": \"" + s.args[0] + "\" is not " + (IsKeyVerb(s.verb) ? "a key name" : "a pad button name");
    double n = 0;
    if (s.args.size() > 1 && !Seconds(s.args[1], n))
        return s.verb + ": \"" + s.args[1] + "\" is not a number of seconds from 0 to " + std::to_string(int(kMaxHoldSeconds));
    return {};
}

bool Run(const ScriptStep& s, ScriptHost& host, std::string& failure) {
    if (std::string bad = Check(s); !bad.empty()) {
        failure = At(s) + bad;
        return false;
    }
    FocusManager* focus = host.Focus();
    if (!focus) {
        failure = At(s) + s.verb + ": this run has no focus";
        return false;
    }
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
            focus->ShowRing();
            host.Frame();
            return true;
        }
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
