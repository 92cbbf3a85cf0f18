/*
 * Gives each script verb its behaviour and lists them in one table, which ties a name to the kinds
 * of its words, the function that runs it and, for some, a check at parse time. A step's words
 * arrive in args in the table's order, so a function indexes them without testing how many there
 * are. The functions drive the game through the runner's host, look objects up by path in the step
 * that uses them, and report trouble by returning false with `failure` set. Checks on what the
 * game shows come from script_checks, and the key, pad and focus steps go to InputScriptVerbs.
 */
#include "app/ScriptVerbs.h"

#include <cstdio>

#include "app/InputScriptVerbs.h"
#include "app/ScriptChecks.h"
#include "app/ScriptRunner.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"

namespace bakery {
namespace {

using A = ScriptArg;
using namespace script_checks;

Vec2 Centre(GameObject& o) { return o.rect.WorldRect().Center(); }

// The pointer verbs: each presses and releases at the centre of an element on screen.
bool Tap(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    GameObject* o = r.ResolveShown(s, s.args[0], failure);
    if (!o) return false;
    // Taken once, before any frame runs: the press may move the element or end it, and the release
    // still lands where the press did without touching `o` again.
    const Vec2 at = Centre(*o);
    r.Host().PointerDown(at);
    r.Host().Frame();
    r.Host().PointerUp(at);
    r.Host().Frame();
    return true;
}

bool Press(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    GameObject* o = r.ResolveShown(s, s.args[0], failure);
    if (!o) return false;
    // The pointer stays down after this step, so the steps that follow play with it held until one
    // of them lifts it.
    r.Host().PointerDown(Centre(*o));
    r.Host().Frame();
    return true;
}

bool Release(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    GameObject* o = r.ResolveShown(s, s.args[0], failure);
    if (!o) return false;
    // The element named here need not be the one pressed. Naming another lets go at its centre,
    // with no PointerMove on the way.
    r.Host().PointerUp(Centre(*o));
    r.Host().Frame();
    return true;
}

bool Hold(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    GameObject* o = r.ResolveShown(s, s.args[0], failure);
    if (!o) return false;
    const Vec2 at = Centre(*o);
    r.Host().PointerDown(at);
    r.Wait(s.Number(1));
    r.Host().PointerUp(at);
    r.Host().Frame();
    return true;
}

bool Drag(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    GameObject* o = r.ResolveShown(s, s.args[0], failure);
    if (!o) return false;
    const Vec2 at = Centre(*o);
    const float dx = float(s.Number(1)), dy = float(s.Number(2));
    // Spread over frames, as a finger would move.
    constexpr int kSteps = 10;
    r.Host().PointerDown(at);
    r.Host().Frame();
    // The count starts at 1 because the press already covers the starting point. With dx 50 the
    // moves land 5, 10 and so on up to 50 units along, so the release comes where the last move
    // left the pointer. A drag takes 12 frames: one for the press, ten for the moves, one for the
    // release.
    for (int i = 1; i <= kSteps; ++i) {
        r.Host().PointerMove({at.x + dx * i / kSteps, at.y + dy * i / kSteps});
        r.Host().Frame();
    }
    r.Host().PointerUp({at.x + dx, at.y + dy});
    r.Host().Frame();
    return true;
}

bool Type(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    // Resolve rather than ResolveShown: the field does not have to be on screen to be typed into.
    GameObject* o = r.Resolve(s, s.args[0], failure);
    if (!o) return false;
    if (!r.Host().TypeInto(*o, s.args[1])) return ScriptRunner::Fail(s, s.args[0] + ": no input field there", failure);
    r.Host().Frame();
    return true;
}

bool Wait(ScriptRunner& r, const ScriptStep& s, std::string&) {
    r.Wait(s.Number(0));
    return true;
}

bool Frames(ScriptRunner& r, const ScriptStep& s, std::string&) {
    // The parse has held the number to a whole one of at most a day's frames, so the cast drops
    // nothing and the loop ends. 0 runs no frame.
    for (long i = 0, n = long(s.Number(0)); i < n; ++i) r.Host().Frame();
    return true;
}

bool SwitchScene(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    // Asked first, so that a misspelt name fails this step with its line instead of reaching
    // LoadScene.
    if (!r.Host().GetEngine().HasScene(s.args[0])) return ScriptRunner::Fail(s, s.args[0] + ": no such scene", failure);
    r.Host().GetEngine().LoadScene(s.args[0]);
    // The switch happens at the end of a frame.
    r.Host().Frame();
    return true;
}

bool Restart(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    std::string error;
    if (!r.Host().Restart(error)) return ScriptRunner::Fail(s, "failed: " + error, failure);
    // The new game's list of clips starts empty, so a position kept from the old list would point
    // past what it holds.
    r.SoundsRestarted();
    return true;
}

// The key and pad steps keep their own checks and runs (InputScriptVerbs).
bool Input(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    return InputScriptVerbs::Run(s, r.Host(), failure);
}
std::string CheckInput(const ScriptStep& s) { return InputScriptVerbs::Check(s); }

// Setup lines are read before the game starts (ScriptSession); a run passes over them.
bool Setup(ScriptRunner&, const ScriptStep&, std::string&) { return true; }

// The rewards the maker's server hands out for a code.
std::string CheckReward(const ScriptStep& s) {
    // Runs at parse time, so a misspelt reward is refused before a server or a store exists. The
    // match is on the whole word: "ADD_MONEY" alone fails. A new reward goes into both this list
    // and the message, which quotes at most 40 characters of the script's word.
    for (const char* reward : {"ADD_MONEY_10000", "ADD_MONEY_1000", "ADD_MONEY_100", "LEVEL_UP"})
        if (s.args[1] == reward) return "";
    return "server-code: \"" + s.args[1].substr(0, 40) +
           "\" is not a reward (ADD_MONEY_10000, ADD_MONEY_1000, ADD_MONEY_100 or LEVEL_UP)";
}

bool State(ScriptRunner& r, const ScriptStep&, std::string&) {
    std::fputs((r.Host().StateJson() + "\n").c_str(), stdout);
    // Standard output is buffered when it goes to a file or a pipe; the flush lets a reader see
    // the state while the run goes on.
    std::fflush(stdout);
    return true;
}

bool Screenshot(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    std::string error;
    if (r.Host().Screenshot(s.args[0], error)) return true;
    return ScriptRunner::Fail(s, s.args[0] + ": " + error, failure);
}

} // namespace

// One entry a verb; README's "Scripts" table describes each.
const std::vector<ScriptVerb>& ScriptVerbs() {
    // Built once and never changed, so pointers into it stay good for the rest of the program. The
    // rows with a check of their own must spell out `setup` before it, hence the false in the
    // Input rows. In set-pref, Typed yields two words, the value and its type, which is why
    // ScriptSession reads args[2] there.
    static const std::vector<ScriptVerb> verbs{
        {"wait", {A::Seconds}, Wait},
        {"frames", {A::Frames}, Frames},
        {"tap", {A::Word}, Tap},
        {"press", {A::Word}, Press},
        {"release", {A::Word}, Release},
        {"hold", {A::Word, A::Seconds}, Hold},
        {"drag", {A::Word, A::Offset, A::Offset}, Drag},
        {"type", {A::Word, A::Rest}, Type},
        {"expect-text", {A::Word, A::Text}, ExpectText},
        {"wait-text", {A::Seconds, A::Word, A::Text}, WaitText},
        {"expect-active", {A::Word, A::OnOff}, ExpectActive},
        {"expect-pref", {A::Word, A::Value}, ExpectPref},
        {"expect-log", {A::Rest}, ExpectLog},
        {"expect-no-log", {A::Rest}, ExpectNoLog},
        {"expect-text-contains", {A::Word, A::Text}, ExpectTextContains},
        {"expect-equal", {A::Word, A::Word}, ExpectEqual},
        {"expect-no-pref", {A::Word}, ExpectNoPref},
        {"expect-pref-present", {A::Word}, ExpectPrefPresent},
        {"expect-fill", {A::Word, A::Fill}, ExpectFill},
        {"expect-sprite", {A::Word, A::Word}, ExpectSprite},
        {"expect-count", {A::Word, A::Whole}, ExpectCount},
        {"expect-index", {A::Word, A::Whole}, ExpectIndex},
        {"expect-size", {A::Word, A::Size, A::Size}, ExpectSize},
        {"expect-sound", {A::Word}, ExpectSound},
        {"expect-no-sound", {A::Word}, ExpectNoSound},
        {"scene", {A::Word}, SwitchScene},
        {"restart", {}, Restart},
        {"set-pref", {A::Word, A::Typed}, Setup, true},
        {"server-code", {A::Word, A::Word}, Setup, true, CheckReward},
        {"server-account", {A::Word, A::Word, A::Text}, Setup, true},
        {"key", {A::Word}, Input, false, CheckInput},
        {"button", {A::Word}, Input, false, CheckInput},
        {"hold-key", {A::Word, A::Seconds}, Input, false, CheckInput},
        {"hold-button", {A::Word, A::Seconds}, Input, false, CheckInput},
        {"focus", {A::Word}, Input, false, CheckInput},
        {"expect-focus", {A::Word}, Input, false, CheckInput},
        {"walk-focus", {A::Word, A::Word}, Input, false, CheckInput},
        {"state", {}, State},
        {"screenshot", {A::Word}, Screenshot},
    };
    return verbs;
}

// Null for an unknown name, which the caller must test for. Names match exactly, case included.
const ScriptVerb* FindScriptVerb(std::string_view name) {
    for (const ScriptVerb& verb : ScriptVerbs())
        if (verb.name == name) return &verb;
    return nullptr;
}

} // namespace bakery
