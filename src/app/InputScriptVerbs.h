#pragma once
#include <string>
#include <vector>

namespace bakery {

class ScriptHost;
struct ScriptStep;

// The script steps that play without a pointer, through the events a keyboard
// or a pad sends:
//   key NAME                SDL's key name (Return, Escape, Tab, Up, PageDown, ...),
//                           with Shift+, Ctrl+ or Alt+ in front for a held modifier
//   button NAME             SDL's pad button name (a, b, x, y, leftshoulder, dpup, ...)
//   hold-key NAME SECONDS   down, that much game time, up
//   hold-button NAME SECONDS
//   focus PATH              puts the focus (and its ring) on the control there
//   expect-focus PATH       the control there has the focus
//   walk-focus PATH keys|pad  every control that can take the focus lies within
//                           PATH, and Tab and Shift+Tab (keys) or the d-pad (pad)
//                           reach each of them
namespace InputScriptVerbs {

struct Verb {
    const char* name;
    int words; // arguments, none of them a text with spaces
};
const std::vector<Verb>& All();
bool Handles(const std::string& verb);
// What is wrong with a step's names before anything runs; empty when nothing.
std::string Check(const ScriptStep& step);
bool Run(const ScriptStep& step, ScriptHost& host, std::string& failure);

} // namespace InputScriptVerbs
} // namespace bakery
