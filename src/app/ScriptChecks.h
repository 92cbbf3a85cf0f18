#pragma once
#include <string>

namespace bakery {

class ScriptRunner;
struct ScriptStep;

// The expectations of a script: each looks at the game and sets the failure, saying
// what it found, when the game is not as stated.
namespace script_checks {

bool ExpectText(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool WaitText(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectActive(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectPref(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectLog(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectNoLog(ScriptRunner& r, const ScriptStep& s, std::string& failure);

} // namespace script_checks
} // namespace bakery
