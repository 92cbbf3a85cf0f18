/*
 * Carries out the checking steps of a script against the running game. Each check reads its words
 * by position from the step's args, which were filled when the script was parsed, so they are
 * indexed here without a bounds test. Objects are found by path, for the larger part through
 * ScriptRunner::Resolve, which writes the failure itself and leaves the check to return false. A
 * mismatch is reported with what was expected and what was found; a check that holds returns true
 * and leaves the failure untouched. WaitText is the one that runs frames while it looks.
 */
#include "app/ScriptChecks.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/ScriptRunner.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/system/Log.h"
#include "platform/ui/Image.h"

namespace bakery::script_checks {
namespace {

// A text as a script would write it, so the failure can be pasted back.
std::string Quoted(const std::string& text) {
    // The escapes written here are the three that ScriptRunner::Unquote reads, so the two must
    // change together. A line break has to become \n because a step is one line of the script.
    // Other characters, tabs included, go through as they are.
    std::string q = "\"";
    for (char c : text) {
        if (c == '\n') q += "\\n";
        else if (c == '"' || c == '\\') q += std::string("\\") + c;
        else q += c;
    }
    return q + "\"";
}

// False comes with the failure already set, both when the path finds nothing and when the object
// has no text, so callers just pass it on.
bool Shows(ScriptRunner& r, const ScriptStep& s, const std::string& path, std::string& shown, std::string& failure) {
    GameObject* o = r.Resolve(s, path, failure);
    if (!o) return false;
    if (!r.Host().TextOf(*o, shown)) return ScriptRunner::Fail(s, path + ": the object shows no text", failure);
    return true;
}

} // namespace

bool ExpectText(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    std::string shown;
    if (!Shows(r, s, s.args[0], shown, failure)) return false;
    if (shown == s.args[1]) return true;
    return ScriptRunner::Fail(s, s.args[0] + ": expected " + Quoted(s.args[1]) + ", found " + Quoted(shown), failure);
}

// The text is looked at before the clock, so a wait of 0 seconds still checks once without running
// a frame, and a text that turns up in the last frame counts. With the clock at 10 and 2 seconds
// given, frames run until it reads 12 or more.
bool WaitText(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    // For texts that change on their own clock (a countdown): frames run until the
    // text shows, for at most the given game time.
    const double end = r.Host().GetEngine().Clock().time + s.Number(0);
    std::string shown;
    for (;;) {
        // Looked up afresh on each pass, since the frame just run may have replaced the object or
        // the scene. A missing object ends the wait at once; one with another text, or none yet,
        // is waited for.
        GameObject* o = r.Resolve(s, s.args[1], failure);
        if (!o) return false;
        if (r.Host().TextOf(*o, shown) && shown == s.args[2]) return true;
        if (r.Host().GetEngine().Clock().time >= end)
            return ScriptRunner::Fail(s,
                                      s.args[1] + ": expected " + Quoted(s.args[2]) + " within " + s.args[0] +
                                          " s, found " + Quoted(shown),
                                      failure);
        r.Host().Frame();
    }
}

bool ExpectActive(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    Scene* scene = r.Host().GetEngine().ActiveScene();
    // A path that finds nothing, or no scene at all, counts as off: expecting off then passes,
    // while expecting on fails with "no such object".
    GameObject* o = scene ? scene->Find(s.args[0]) : nullptr;
    const bool want = s.args[1] == "on";
    const bool is = o && o->ActiveInHierarchy();
    if (is == want) return true;
    return ScriptRunner::Fail(
        s, s.args[0] + ": expected " + s.args[1] + ", found " + (o ? (is ? "on" : "off") : "no such object"), failure);
}

bool ExpectPref(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    bool found = false;
    // Compared as text, so an expected 1 does not match a value given as 1.0. `found` tells a
    // missing key from an empty value.
    const std::string value = r.Host().PreferenceText(s.args[0], found);
    if (found && value == s.args[1]) return true;
    return ScriptRunner::Fail(
        s, s.args[0] + ": expected " + s.args[1] + ", found " + (found ? value : std::string("no such key")), failure);
}

// The search is not narrowed to the last step, as the sound checks are: only the text is handed to
// the log.
bool ExpectLog(ScriptRunner&, const ScriptStep& s, std::string& failure) {
    if (Log::Contains(s.args[0])) return true;
    failure = "line " + std::to_string(s.line) + ": expect-log: no log line contains \"" + s.args[0] + "\"";
    return false;
}

bool ExpectNoLog(ScriptRunner&, const ScriptStep& s, std::string& failure) {
    if (!Log::Contains(s.args[0])) return true;
    failure = "line " + std::to_string(s.line) + ": expect-no-log: a log line contains \"" + s.args[0] + "\"";
    return false;
}

} // namespace bakery::script_checks

namespace bakery::script_checks {
namespace {

// Six significant digits without trailing zeros: a half prints as 0.5, a third as 0.333333. The
// longest such text fits well within the buffer.
std::string Number(double n) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", n);
    return text;
}

// What the clips of the last step were, for a failure to show.
std::string Listed(const std::vector<std::string>& clips) {
    if (clips.empty()) return "none";
    std::string list;
    for (const auto& c : clips) list += (list.empty() ? "" : ", ") + c;
    return list;
}

} // namespace

bool ExpectTextContains(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    std::string shown;
    if (!Shows(r, s, s.args[0], shown, failure)) return false;
    // A plain search in which case counts. An empty wanted text is part of every text, so it
    // passes once the object shows one.
    if (shown.find(s.args[1]) != std::string::npos) return true;
    return ScriptRunner::Fail(
        s, s.args[0] + ": expected a text containing " + Quoted(s.args[1]) + ", found " + Quoted(shown), failure);
}

bool ExpectEqual(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    std::string a, b;
    // The second object is looked up only if the first shows a text, so the failure names the
    // first one that stopped the check.
    if (!Shows(r, s, s.args[0], a, failure) || !Shows(r, s, s.args[1], b, failure)) return false;
    if (a == b) return true;
    return ScriptRunner::Fail(s, s.args[0] + " shows " + Quoted(a) + " but " + s.args[1] + " shows " + Quoted(b),
                              failure);
}

bool ExpectNoPref(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    bool found = false;
    const std::string value = r.Host().PreferenceText(s.args[0], found);
    // Whether the key exists decides, not `found`: an entry for which PreferenceText gives no text
    // still fails the check, reported as "an entry".
    if (!r.Host().HasPreference(s.args[0])) return true;
    return ScriptRunner::Fail(s, s.args[0] + ": expected no such key, found " + (found ? value : "an entry"), failure);
}

bool ExpectPrefPresent(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    if (r.Host().HasPreference(s.args[0])) return true;
    return ScriptRunner::Fail(s, s.args[0] + ": no such key", failure);
}

bool ExpectFill(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    GameObject* o = r.Resolve(s, s.args[0], failure);
    if (!o) return false;
    const Image* image = o->GetComponent<Image>();
    if (!image) return ScriptRunner::Fail(s, s.args[0] + ": the object has no image", failure);
    // Against an expected 0.333 a fill of one third is off by 0.00033 and passes; against 0.33 it
    // is off by 0.0033 and fails.
    const double fill = image->GetFillAmount();
    // To the thousandth: what a timer's ring shows, not its float rounding.
    if (std::abs(fill - s.Number(1)) <= 0.0005) return true;
    return ScriptRunner::Fail(s, s.args[0] + ": expected a fill of " + s.args[1] + ", found " + Number(fill), failure);
}

bool ExpectSprite(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    GameObject* o = r.Resolve(s, s.args[0], failure);
    if (!o) return false;
    const Image* image = o->GetComponent<Image>();
    if (!image) return ScriptRunner::Fail(s, s.args[0] + ": the object has no image", failure);
    if (image->sprite == s.args[1]) return true;
    return ScriptRunner::Fail(
        s, s.args[0] + ": expected the sprite " + Quoted(s.args[1]) + ", found " + Quoted(image->sprite.str()),
        failure);
}

bool ExpectCount(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    GameObject* o = r.Resolve(s, s.args[0], failure);
    if (!o) return false;
    // Direct children only, each by its own switch: ActiveSelf is asked rather than
    // ActiveInHierarchy, so a hidden parent does not bring the count to zero.
    long active = 0;
    for (const auto& child : o->Children()) active += child->ActiveSelf() ? 1 : 0;
    if (active == long(s.Number(1))) return true;
    return ScriptRunner::Fail(
        s, s.args[0] + ": expected " + s.args[1] + " active children, found " + std::to_string(active), failure);
}

bool ExpectIndex(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    GameObject* o = r.Resolve(s, s.args[0], failure);
    if (!o) return false;
    if (o->SiblingIndex() == int(s.Number(1))) return true;
    return ScriptRunner::Fail(
        s, s.args[0] + ": expected to be child " + s.args[1] + ", found child " + std::to_string(o->SiblingIndex()),
        failure);
}

bool ExpectSize(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    GameObject* o = r.Resolve(s, s.args[0], failure);
    if (!o) return false;
    // Both axes must match: for an expected 100 x 50, a width of 100.004 passes and 100.006 does
    // not.
    const Vec2 size = o->rect.Size();
    // Layout units to the hundredth: anchors and scaling leave float crumbs.
    if (std::abs(size.x - s.Number(1)) <= 0.005 && std::abs(size.y - s.Number(2)) <= 0.005) return true;
    return ScriptRunner::Fail(s,
                              s.args[0] + ": expected " + s.args[1] + " x " + s.args[2] + ", found " + Number(size.x) +
                                  " x " + Number(size.y),
                              failure);
}

bool ExpectSound(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    // Checks starting with "expect-" do not move the mark this list begins at, so several in a row
    // look at the same clips.
    const std::vector<std::string> clips = r.SoundsOfLastStep();
    if (std::find(clips.begin(), clips.end(), s.args[0]) != clips.end()) return true;
    return ScriptRunner::Fail(s, s.args[0] + ": not played by the last step (it played " + Listed(clips) + ")",
                              failure);
}

bool ExpectNoSound(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    const std::vector<std::string> clips = r.SoundsOfLastStep();
    if (std::find(clips.begin(), clips.end(), s.args[0]) == clips.end()) return true;
    return ScriptRunner::Fail(s, s.args[0] + ": played by the last step", failure);
}

} // namespace bakery::script_checks
