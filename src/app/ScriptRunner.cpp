/*
 * Turns the text of a script into checked steps and plays them against the game. Load reads a file
 * of bounded size and hands it to Parse, which looks up each line's verb and lets ReadStep cut and
 * check the arguments by the kinds that verb declares. One bad line fails the whole script, so Run
 * only gets steps that were read in full. Run calls each verb's function, which comes back to the
 * runner for objects, waiting and sounds. Between steps the runner keeps soundsBefore_, the length
 * of the clip trace when the last playing step began.
 */
#include "app/ScriptRunner.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/ScriptVerbs.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace bakery {
namespace {

constexpr double kMaxScriptSeconds = 86400;
// One day at 60 frames a second, 5184000 frames. CheckArg's messages spell these limits out as
// text, so a changed limit needs its message changed too.
constexpr double kMaxScriptFrames = 86400.0 * 60;
constexpr double kMaxOffset = 1e5;
constexpr double kMaxWhole = 1e6;

// The whole word must be a number: "12px", an empty word, a leading plus, "inf" and "nan" are
// refused. std::from_chars ignores the locale, so the decimal sign is a point on every machine.
bool ToNumber(const std::string& s, double& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && std::isfinite(out);
}

// The carriage return is among the blanks, so a script with Windows line ends reads the same as
// one without.
std::string Trim(const std::string& s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

std::string At(int line) { return "line " + std::to_string(line) + ": "; }

std::string Shown(const std::string& s) { return s.size() <= 40 ? s : s.substr(0, 40) + "..."; }

// Empty when `word` is what the kind takes; else what it should have been.
std::string CheckArg(ScriptArg kind, const std::string& word) {
    double n = 0;
    const bool number = ToNumber(word, n);
    // Judged by value, not spelling: 5.0 and 1e3 are whole numbers too.
    const bool whole = number && n == std::floor(n);
    switch (kind) {
    case ScriptArg::Seconds:
        return number && n >= 0 && n <= kMaxScriptSeconds ? "" : "a number of seconds from 0 to 86400";
    case ScriptArg::Frames: return whole && n >= 0 && n <= kMaxScriptFrames ? "" : "a whole number from 0 to 5184000";
    case ScriptArg::Offset: return number && std::abs(n) <= kMaxOffset ? "" : "a number from -100000 to 100000";
    case ScriptArg::Whole: return whole && n >= 0 && n <= kMaxWhole ? "" : "a whole number from 0 to 1000000";
    case ScriptArg::Fill: return number && n >= 0 && n <= 1 ? "" : "a number from 0 to 1";
    case ScriptArg::Size: return number && n >= 0 && n <= kMaxOffset ? "" : "a number from 0 to 100000";
    case ScriptArg::OnOff: return word == "on" || word == "off" ? "" : "on or off";
    // The remaining kinds put no condition on the word.
    default: return "";
    }
}

// Splits off the next word of `rest`, or the quoted text it starts with.
bool NextWord(std::string& rest, std::string& word, std::string& error) {
    if (!rest.empty() && rest[0] == '"') {
        std::string after;
        if (!ScriptRunner::Unquote(rest, word, after, error)) return false;
        // A blank or the end of the line must follow the closing quote: "a b" 3 gives the word a b
        // and leaves 3, while "a"b is an error.
        if (!after.empty() && after[0] != ' ' && after[0] != '\t') {
            error = "a quoted text is followed by \"" + Shown(after) + "\"";
            return false;
        }
        rest = Trim(after);
        return true;
    }
    const size_t sp = rest.find_first_of(" \t");
    word = rest.substr(0, sp);
    rest = sp == std::string::npos ? "" : Trim(rest.substr(sp));
    return true;
}

std::string Usage(const ScriptVerb& verb) {
    // Indexed by the numeric value of ScriptArg, so the names must stay in the order of that enum,
    // and a new kind needs its name here.
    static const char* const kNames[] = {"WORD", "SECONDS", "FRAMES", "NUMBER", "N",     "F",
                                         "SIZE", "on|off",  "TEXT",   "TEXT",   "VALUE", "VALUE"};
    std::string usage;
    for (ScriptArg a : verb.args) usage += (usage.empty() ? "" : " ") + std::string(kNames[int(a)]);
    return usage.empty() ? "nothing" : usage;
}

// The rest of a line that is one quoted text and nothing after it.
bool WholeQuoted(const std::string& rest, std::string& out, std::string& error) {
    std::string after;
    if (!ScriptRunner::Unquote(rest, out, after, error)) return false;
    if (Trim(after).empty()) return true;
    error = "a quoted text is followed by \"" + Shown(Trim(after)) + "\"";
    return false;
}

// A stored value's type from how it is written; empty type with `error` set when
// it is a number no entry can hold.
std::string TypeOf(const std::string& value, std::string& error) {
    // Digits and minus signs alone mean an int is intended, so what does not fit one is an error
    // instead of a float or a text: 12 is an int, while 2147483648 and 1-2 are refused. A value
    // such as 1.5 goes on to the float test below.
    const bool whole = !value.empty() && value.find_first_not_of("-0123456789") == std::string::npos;
    if (whole) {
        int32_t n = 0;
        auto [p, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
        if (ec == std::errc() && p == value.data() + value.size()) return "int";
        error = "\"" + Shown(value) + "\" is not a whole number an entry can hold";
        return "";
    }
    double d = 0;
    if (ToNumber(value, d)) {
        if (std::abs(d) <= 3.4e38) return "float";
        error = "\"" + Shown(value) + "\" is not a number an entry can hold";
        return "";
    }
    return "text";
}

bool ReadTyped(const std::string& rest, ScriptStep& step, std::string& error) {
    // Quotes force a text: 12 is stored as an int, "12" as a text. One Typed argument adds two
    // entries to the step, the value and then its type.
    std::string value = rest, type = "text";
    if (!rest.empty() && rest[0] == '"') {
        if (!WholeQuoted(rest, value, error)) return false;
    } else {
        type = TypeOf(rest, error);
        if (type.empty()) {
            error = step.verb + ": " + error;
            return false;
        }
    }
    step.args.push_back(value);
    step.args.push_back(type);
    return true;
}

// Typed, Rest, Value and Text take everything left on the line and return at once, so such a kind
// works only as the last one a verb declares. The other kinds take one word each, and the counts
// are compared after the loop.
bool ReadStep(const ScriptVerb& verb, std::string rest, ScriptStep& step, std::string& error) {
    for (size_t i = 0; i < verb.args.size(); ++i) {
        const ScriptArg kind = verb.args[i];
        if (kind == ScriptArg::Typed) {
            if (rest.empty()) break;
            return ReadTyped(rest, step, error);
        }
        if (kind == ScriptArg::Rest || kind == ScriptArg::Value) {
            // Value needs something on the line and otherwise ends in the usage error below; Rest
            // accepts nothing and stores an empty argument.
            if (kind == ScriptArg::Value && rest.empty()) break;
            step.args.push_back(rest);
            return true;
        }
        if (kind == ScriptArg::Text) {
            std::string text = rest;
            // Only a leading quote starts a quoted text. A bare one is taken as it stands, so a
            // backslash followed by n stays two characters.
            if (!rest.empty() && rest[0] == '"' && !WholeQuoted(rest, text, error)) return false;
            step.args.push_back(text);
            return true;
        }
        if (rest.empty()) break;
        std::string word;
        if (!NextWord(rest, word, error)) return false;
        if (std::string want = CheckArg(kind, word); !want.empty()) {
            error = step.verb + ": \"" + Shown(word) + "\" is not " + want;
            return false;
        }
        step.args.push_back(word);
    }
    // The breaks above lead here when the line ran out of words, and the message then lists what
    // the verb takes.
    if (step.args.size() < verb.args.size()) {
        error = step.verb + " takes " + Usage(verb);
        return false;
    }
    if (!rest.empty()) {
        error = "too many arguments for " + step.verb + " (it takes " + Usage(verb) + ")";
        return false;
    }
    return true;
}

} // namespace

// The outcome of ToNumber is dropped: an argument of a numeric kind already passed the same
// conversion in CheckArg. An index past the arguments throws std::out_of_range.
double ScriptStep::Number(std::size_t i) const {
    double n = 0;
    ToNumber(args.at(i), n);
    return n;
}

// Expects `quoted` to begin with the opening quote, which is skipped unread. `rest` is set only on
// success, to what follows the closing quote, blanks included; on failure `out` may hold part of
// the text.
bool ScriptRunner::Unquote(const std::string& quoted, std::string& out, std::string& rest, std::string& error) {
    out.clear();
    for (size_t i = 1; i < quoted.size(); ++i) {
        const char c = quoted[i];
        if (c == '"') {
            rest = quoted.substr(i + 1);
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash at the very end has no character after it; the zero put in its place falls
        // through to the unknown escape error.
        const char e = i + 1 < quoted.size() ? quoted[++i] : '\0';
        if (e == 'n') out += '\n';
        else if (e == '"' || e == '\\') out += e;
        else {
            error = std::string("unknown escape \\") + (e ? std::string(1, e) : std::string()) +
                    " (a quoted text knows \\n, \\\" and \\\\)";
            return false;
        }
    }
    error = "a quoted text has no closing \"";
    return false;
}

Result<std::vector<ScriptStep>> ScriptRunner::Load(const std::string& path) {
    using Steps = Result<std::vector<ScriptStep>>;
    // A folder opens as a stream of nothing and /dev/zero never ends: only a regular
    // file of bounded size is a script.
    std::error_code ec;
    const auto status = std::filesystem::status(path, ec);
    if (ec || !std::filesystem::is_regular_file(status))
        return Steps::Fail("cannot read the script " + path + ": not a file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxScriptBytes)
        return Steps::Fail("the script " + path + " is larger than " + std::to_string(kMaxScriptBytes) + " bytes");
    std::ifstream in(path, std::ios::binary);
    std::string text;
    text.resize(size);
    // A read that yields fewer bytes than the size measured above fails as well, so a file cut
    // short meanwhile is not parsed in part. An empty file gives a script without steps.
    if (!in || !in.read(text.data(), static_cast<std::streamsize>(size)))
        return Steps::Fail("cannot read the script " + path);
    Steps steps = Parse(text);
    if (!steps) return Steps::Fail(path + ": " + steps.Error());
    return steps;
}

Result<std::vector<ScriptStep>> ScriptRunner::Parse(const std::string& source) {
    using Steps = Result<std::vector<ScriptStep>>;
    std::vector<ScriptStep> steps;
    std::istringstream in(source);
    std::string raw;
    int line = 0;
    bool played = false;
    while (std::getline(in, raw)) {
        ++line;
        const std::string text = Trim(raw);
        // Blank lines and comments are skipped after being counted, so the numbers in messages
        // match the file.
        if (text.empty() || text[0] == '#') continue;
        ScriptStep step;
        step.line = line;
        step.text = text;
        const size_t pos = text.find_first_of(" \t");
        step.verb = text.substr(0, pos);
        const ScriptVerb* verb = FindScriptVerb(step.verb);
        if (!verb) return Steps::Fail(At(line) + "unknown step \"" + Shown(step.verb) + "\"");
        // `played` is updated only after this test and never goes back, so a single playing step
        // closes the setup part for the rest of the script.
        if (verb->setup && played)
            return Steps::Fail(At(line) + step.verb + " sets up the start: it comes before the first step that plays");
        played |= !verb->setup;
        std::string error;
        if (!ReadStep(*verb, pos == std::string::npos ? "" : Trim(text.substr(pos)), step, error))
            return Steps::Fail(At(line) + error);
        // A verb may have a check of its own for what the argument kinds cannot express; it
        // returns the message, or an empty text when content.
        if (verb->check) error = verb->check(step);
        if (!error.empty()) return Steps::Fail(At(line) + error);
        steps.push_back(std::move(step));
    }
    return steps;
}

// The end is set half a step early so that rounding in the clock cannot add or drop a frame. With
// steps of 0.25, one second ends at 0.875: after three frames the clock is at 0.75 and a fourth
// runs, then it stops at 1. Zero seconds run no frame.
void ScriptRunner::Wait(double seconds) {
    const float step = host_.FrameStep();
    const double end = host_.GetEngine().Clock().time + seconds - step * 0.5;
    while (host_.GetEngine().Clock().time < end) host_.Frame();
}

std::vector<std::string> ScriptRunner::SoundsOfLastStep() {
    const std::vector<std::string>& played = host_.PlayedClips();
    // A restart begins a new sound system with an empty trace.
    if (soundsBefore_ > played.size()) soundsBefore_ = 0;
    // With 5 clips before the step and 7 now, the last two are returned; with 5 before and 2 now,
    // the mark was reset and both are. Without the reset the range would begin past the end of the
    // list.
    return {played.begin() + std::ptrdiff_t(soundsBefore_), played.end()};
}

// Returns false in every case, so a step can report and leave in one return statement.
bool ScriptRunner::Fail(const ScriptStep& step, const std::string& what, std::string& failure) {
    failure = At(step.line) + step.verb + " " + what;
    return false;
}

GameObject* ScriptRunner::Resolve(const ScriptStep& step, const std::string& path, std::string& failure) {
    Scene* scene = host_.GetEngine().ActiveScene();
    GameObject* o = scene ? scene->Find(path) : nullptr;
    if (!o) Fail(step, path + ": no such object", failure);
    return o;
}

// For steps that need an object the player can see. Null comes with the failure set, whether the
// object is missing or inactive, so one test is enough for the caller.
GameObject* ScriptRunner::ResolveShown(const ScriptStep& step, const std::string& path, std::string& failure) {
    GameObject* o = Resolve(step, path, failure);
    if (o && !o->ActiveInHierarchy()) {
        Fail(step, o->Path() + ": the object is not on screen", failure);
        return nullptr;
    }
    return o;
}

bool ScriptRunner::Run(const std::vector<ScriptStep>& steps, std::string& failure) {
    for (const auto& s : steps) {
        const ScriptVerb* verb = FindScriptVerb(s.verb);
        // Setup steps are passed over here without being run.
        if (!verb || verb->setup) continue;
        // Expectations look back at the step that played before them.
        if (!s.verb.starts_with("expect-")) soundsBefore_ = host_.PlayedClips().size();
        // The first step that fails ends the run, and its message is the one handed back.
        if (!verb->run(*this, s, failure)) return false;
    }
    return true;
}

} // namespace bakery
