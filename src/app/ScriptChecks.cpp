#include "app/ScriptChecks.h"

#include "app/ScriptRunner.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/system/Log.h"

namespace bakery::script_checks {
namespace {

// A text as a script would write it, so the failure can be pasted back.
std::string Quoted(const std::string& text) {
    std::string q = "\"";
    for (char c : text) {
        if (c == '\n') q += "\\n";
        else if (c == '"' || c == '\\') q += std::string("\\") + c;
        else q += c;
    }
    return q + "\"";
}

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

bool WaitText(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    // For texts that change on their own clock (a countdown): frames run until the
    // text shows, for at most the given game time.
    const double end = r.Host().GetEngine().Clock().time + s.Number(0);
    std::string shown;
    for (;;) {
        GameObject* o = r.Resolve(s, s.args[1], failure);
        if (!o) return false;
        if (r.Host().TextOf(*o, shown) && shown == s.args[2]) return true;
        if (r.Host().GetEngine().Clock().time >= end)
            return ScriptRunner::Fail(s, s.args[1] + ": expected " + Quoted(s.args[2]) + " within " + s.args[0] +
                                             " s, found " + Quoted(shown),
                                      failure);
        r.Host().Frame();
    }
}

bool ExpectActive(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    Scene* scene = r.Host().GetEngine().ActiveScene();
    GameObject* o = scene ? scene->Find(s.args[0]) : nullptr;
    const bool want = s.args[1] == "on";
    const bool is = o && o->ActiveInHierarchy();
    if (is == want) return true;
    return ScriptRunner::Fail(
        s, s.args[0] + ": expected " + s.args[1] + ", found " + (o ? (is ? "on" : "off") : "no such object"), failure);
}

bool ExpectPref(ScriptRunner& r, const ScriptStep& s, std::string& failure) {
    bool found = false;
    const std::string value = r.Host().PreferenceText(s.args[0], found);
    if (found && value == s.args[1]) return true;
    return ScriptRunner::Fail(
        s, s.args[0] + ": expected " + s.args[1] + ", found " + (found ? value : std::string("no such key")), failure);
}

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
