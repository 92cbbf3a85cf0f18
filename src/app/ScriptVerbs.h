#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace bakery {

class ScriptRunner;
struct ScriptStep;

// What one word of a step is. The parse checks every number against its kind, so a
// script that could run forever or not at all is refused before anything runs.
enum class ScriptArg {
    Word,    // one word, or a quoted text
    Seconds, // 0 to a day
    Frames,  // a whole number of frames, up to a day's
    Offset,  // layout units, either way
    Whole,   // a whole number from 0 to a million
    Fill,    // 0 to 1
    Size,    // layout units, 0 and up
    OnOff,   // on or off
    Text,    // the rest of the line: a quoted text with \n \" \\, or the words as they stand
    Rest,    // the rest of the line as it stands, possibly empty
    Value,   // the rest of the line, not empty
    Typed,   // the rest of the line as a stored value: a quoted text, a whole number
             // (int), a number with a point or exponent (float), or else a text. It
             // gives two words: the value, then "int", "float" or "text".
};

// One verb: its name, its words in order (a Text, Rest, Value or Typed comes last), and
// what it does. A setup verb states how the run begins (the save, the server): it
// comes before the first step that plays, and Run passes over it.
struct ScriptVerb {
    std::string_view name;
    std::vector<ScriptArg> args;
    bool (*run)(ScriptRunner& runner, const ScriptStep& step, std::string& failure);
    bool setup = false;
    // A check of its own at parse time beyond the kinds of its words (a key's name):
    // empty when the step is sound, else the reason.
    std::string (*check)(const ScriptStep& step) = nullptr;
};

const std::vector<ScriptVerb>& ScriptVerbs();
const ScriptVerb* FindScriptVerb(std::string_view name);

} // namespace bakery
