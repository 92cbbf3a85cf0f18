#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/Vec2.h"
#include "platform/system/Result.h"

namespace bakery {

class Engine;
class FocusManager;
class GameObject;
struct InputEvent;

// What a script needs from the running game beyond the engine itself.
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual Engine& GetEngine() = 0;
    virtual void Frame() = 0; // one fixed step of the game
    virtual void PointerDown(Vec2 layoutPoint) = 0;
    virtual void PointerMove(Vec2 layoutPoint) = 0;
    virtual void PointerUp(Vec2 layoutPoint) = 0;
    // The text an object shows (its label, or its input field's text); false when none.
    virtual bool TextOf(GameObject& object, std::string& text) = 0;
    // Focuses the input field on the object and types into it; false when there is none.
    virtual bool TypeInto(GameObject& object, const std::string& text) = 0;
    virtual bool Screenshot(const std::string& file, std::string& error) = 0;
    virtual std::string PreferenceText(const std::string& key, bool& found) = 0;
    virtual std::string StateJson() = 0;
    virtual float FrameStep() const = 0;
    // An event as a keyboard or a pad sends it, and the focus it moves (InputScriptVerbs).
    virtual void Send(const InputEvent&) {}
    virtual FocusManager* Focus() { return nullptr; }
};

struct ScriptStep {
    int line = 0;
    std::string verb;
    std::vector<std::string> args; // the last argument keeps its spaces for texts
    std::string text;              // the whole line
};

// Plays a list of steps, one a line:
//   wait SECONDS | frames N | tap PATH | press PATH | release PATH | hold PATH SECONDS |
//   drag PATH DX DY | type PATH TEXT | expect-text PATH TEXT | expect-active PATH on|off |
//   wait-text SECONDS PATH TEXT | expect-pref KEY VALUE | expect-log TEXT | expect-no-log TEXT | state | screenshot FILE
// and the key and pad steps of InputScriptVerbs. Blank lines and lines starting with # are skipped.
class ScriptRunner {
public:
    explicit ScriptRunner(ScriptHost& host) : host_(host) {}

    // Fails on a line that is not a step, or whose numbers are not ones a step can take.
    static Result<std::vector<ScriptStep>> Parse(const std::string& source);
    // Reads and parses a script file: a regular file of at most kMaxScriptBytes.
    static Result<std::vector<ScriptStep>> Load(const std::string& path);
    static constexpr std::size_t kMaxScriptBytes = 1 << 20;

    // Runs every step; false at the first failed step, with `failure` saying the
    // line, the path and what was found.
    bool Run(const std::vector<ScriptStep>& steps, std::string& failure);

private:
    bool RunStep(const ScriptStep& step, std::string& failure);
    GameObject* Resolve(const ScriptStep& step, const std::string& path, std::string& failure);
    void Wait(double seconds);
    ScriptHost& host_;
};

} // namespace bakery
