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
    // A key "secure:NAME" stands for the enciphered entry NAME, as the game stores it.
    virtual std::string PreferenceText(const std::string& key, bool& found) = 0;
    virtual bool HasPreference(const std::string& key) = 0;
    // Every clip the sound system has started in this game, oldest first.
    virtual const std::vector<std::string>& PlayedClips() = 0;
    virtual std::string StateJson() = 0;
    virtual float FrameStep() const = 0;
    // Ends the game as a quit does and starts it again on the same save; false with
    // the reason when it cannot.
    virtual bool Restart(std::string& error) {
        error = "this run cannot restart";
        return false;
    }
    // An event as a keyboard or a pad sends it, and the focus it moves (InputScriptVerbs).
    virtual void Send(const InputEvent&) {}
    virtual FocusManager* Focus() { return nullptr; }
};

struct ScriptStep {
    int line = 0;
    std::string verb;
    std::vector<std::string> args; // quoted texts already unescaped
    std::string text;              // the whole line
    // An argument that the parse checked is a number.
    double Number(std::size_t i) const;
};

// Plays a list of steps, one a line; ScriptVerbs.cpp holds the table of verbs, what
// each takes and what it does. Blank lines and lines starting with # are skipped.
class ScriptRunner {
public:
    explicit ScriptRunner(ScriptHost& host) : host_(host) {}

    // Fails on a line that is not a step, or whose numbers are not ones a step can take.
    static Result<std::vector<ScriptStep>> Parse(const std::string& source);
    // Reads and parses a script file: a regular file of at most kMaxScriptBytes.
    static Result<std::vector<ScriptStep>> Load(const std::string& path);
    static constexpr std::size_t kMaxScriptBytes = 1 << 20;
    // A quoted text ("a\nb \"c\" \\") read into what it stands for; false with the
    // reason when it is not one. `rest` gets what follows the closing quote.
    static bool Unquote(const std::string& quoted, std::string& out, std::string& rest, std::string& error);

    // Runs every step; false at the first failed step, with `failure` saying the
    // line, the path and what was found.
    bool Run(const std::vector<ScriptStep>& steps, std::string& failure);

    // For the verbs.
    ScriptHost& Host() { return host_; }
    // The object at the path, or null with `failure` set.
    GameObject* Resolve(const ScriptStep& step, const std::string& path, std::string& failure);
    // As Resolve, and the object must be on screen.
    GameObject* ResolveShown(const ScriptStep& step, const std::string& path, std::string& failure);
    void Wait(double seconds);
    // The clips started since the step before the current expectations began.
    std::vector<std::string> SoundsOfLastStep();
    // After a restart the trace begins again from nothing.
    void SoundsRestarted() { soundsBefore_ = 0; }
    // Sets `failure` to the line and the verb's words; returns false for the caller to return.
    static bool Fail(const ScriptStep& step, const std::string& what, std::string& failure);

private:
    ScriptHost& host_;
    std::size_t soundsBefore_ = 0;
};

} // namespace bakery
