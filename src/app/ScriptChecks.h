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
bool ExpectTextContains(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectEqual(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectNoPref(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectPrefPresent(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectFill(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectSprite(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectCount(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectIndex(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectSize(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectSound(ScriptRunner& r, const ScriptStep& s, std::string& failure);
bool ExpectNoSound(ScriptRunner& r, const ScriptStep& s, std::string& failure);

} // namespace script_checks
} // namespace bakery
