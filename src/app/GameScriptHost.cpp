#include "app/GameScriptHost.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/StateReport.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/ScreenCapture.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIInput.h"

namespace bakery {

Engine& GameScriptHost::GetEngine() { return game_.GetEngine(); }
void GameScriptHost::Frame() { game_.Frame(Game::kHeadlessStep); }
void GameScriptHost::PointerDown(Vec2 p) { game_.input().PointerDown(p); }
void GameScriptHost::PointerMove(Vec2 p) { game_.input().PointerMove(p); }
void GameScriptHost::PointerUp(Vec2 p) { game_.input().PointerUp(p); }
float GameScriptHost::FrameStep() const { return Game::kHeadlessStep; }
void GameScriptHost::Send(const InputEvent& e) { game_.router().Route(e); }
FocusManager* GameScriptHost::Focus() { return &game_.focus(); }

bool GameScriptHost::TextOf(GameObject& object, std::string& text) {
    if (auto* field = object.GetComponent<InputField>()) {
        text = field->GetText();
        return true;
    }
    auto* label = object.GetComponent<Label>();
    if (!label) label = object.GetComponentInChildren<Label>(true);
    if (!label) return false;
    text = label->GetText();
    return true;
}

bool GameScriptHost::TypeInto(GameObject& object, const std::string& text) {
    auto* field = object.GetComponent<InputField>();
    if (!field) return false;
    game_.input().Focus(field);
    game_.input().TypeText(text);
    return true;
}

bool GameScriptHost::Screenshot(const std::string& file, std::string& error) {
    const Status saved = ScreenCapture::Save(file, game_.options().screenshotScale);
    if (!saved) error = saved.Error();
    return saved.Ok();
}

std::string GameScriptHost::PreferenceText(const std::string& key, bool& found) {
    PreferenceStore& p = game_.prefs();
    found = p.HasKey(key);
    if (!found) return "";
    // The store answers the default for another type, which tells the types apart.
    const std::string marker = "\x01";
    if (std::string s = p.GetString(key, marker); s != marker) return s;
    if (p.GetInt(key, INT_MIN) == p.GetInt(key, INT_MAX)) return std::to_string(p.GetInt(key));
    nlohmann::json j = p.GetFloat(key);
    return j.dump();
}

std::string GameScriptHost::StateJson() { return StateReport(game_).dump(); }

} // namespace bakery
