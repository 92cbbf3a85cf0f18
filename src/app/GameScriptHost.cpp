/*
 * Carries out script steps against a running game: input goes to its pointer and event objects,
 * time moves by a fixed step, and text, preferences, played clips and state are read back.
 * Everything goes through game_, which Restart replaces, so an engine or focus manager fetched
 * before a restart must be fetched again after it. Preference names that start with "secure:" take
 * a separate path through SecureData for lookup, reading and writing.
 */
#include "app/GameScriptHost.h"

#include <climits>
#include <nlohmann/json.hpp>

#include "app/Game.h"
#include "app/StateReport.h"
#include "backend/headless/NullAudio.h"
#include "online/SecureData.h"
#include "platform/runtime/Engine.h"
#include "platform/storage/PreferenceStore.h"
#include "platform/system/ScreenCapture.h"
#include "platform/ui/FocusManager.h"
#include "platform/ui/InputField.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIInput.h"

namespace bakery {
namespace {

constexpr std::string_view kSecure = "secure:";

} // namespace

Engine& GameScriptHost::GetEngine() { return game_->GetEngine(); }
void GameScriptHost::Frame() { game_->Frame(Game::kHeadlessStep); }
void GameScriptHost::PointerDown(Vec2 p) { game_->input().PointerDown(p); }
void GameScriptHost::PointerMove(Vec2 p) { game_->input().PointerMove(p); }
void GameScriptHost::PointerUp(Vec2 p) { game_->input().PointerUp(p); }
// Must stay the step that Frame passes on, since timed holds work out their end from it.
float GameScriptHost::FrameStep() const { return Game::kHeadlessStep; }
void GameScriptHost::Send(const InputEvent& e) { game_->router().Route(e); }
FocusManager* GameScriptHost::Focus() { return &game_->focus(); }

// An input field wins over a label, so a field answers with its own text and not that of a label
// beneath it. When neither exists, text is left untouched.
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
    // TypeText is given no target, so the field has to take the focus first.
    game_->input().Focus(field);
    game_->input().TypeText(text);
    return true;
}

bool GameScriptHost::Screenshot(const std::string& file, std::string& error) {
    const Status saved = ScreenCapture::Save(file, game_->options().screenshotScale);
    if (!saved) error = saved.Error();
    return saved.Ok();
}

// "secure:coins" becomes SecureData's stored name for "coins"; other keys come back unchanged. The
// false must match the one given to LoadString and SaveString, so that lookup, read and write
// agree on the entry.
std::string GameScriptHost::StoredKey(const std::string& key) {
    return key.starts_with(kSecure) ? SecureData::StoredName(key.substr(kSecure.size()), false) : key;
}

bool GameScriptHost::HasPreference(const std::string& key) { return game_->prefs().HasKey(StoredKey(key)); }

const std::vector<std::string>& GameScriptHost::PlayedClips() {
    // Only the headless sound system keeps a trace; a window's plays are heard. The
    // trace only grows, so each call copies what is new since the last.
    const auto* audio = dynamic_cast<const NullAudio*>(game_->audio());
    const std::vector<PlayRecord> none;
    const std::vector<PlayRecord>& plays = audio ? audio->Plays() : none;
    // Another sound system, or a trace shorter than the copy, means the copied names belong to
    // something else, so copying starts over.
    if (audio != clipsFrom_ || plays.size() < clips_.size()) clips_.clear();
    clipsFrom_ = audio;
    // With 3 names copied and 5 plays in the trace, only plays 3 and 4 are added.
    for (size_t i = clips_.size(); i < plays.size(); ++i) clips_.push_back(plays[i].clip);
    return clips_;
}

std::string GameScriptHost::PreferenceText(const std::string& key, bool& found) {
    PreferenceStore& p = game_->prefs();
    found = HasPreference(key);
    if (!found) return "";
    if (key.starts_with(kSecure)) return SecureData::LoadString(key.substr(kSecure.size()), "", false);
    // The store answers the default for another type, which tells the types apart.
    const std::string marker = "\x01";
    if (std::string s = p.GetString(key, marker); s != marker) return s;
    // An int entry of 7 answers 7 to both calls, while an entry of another type answers the two
    // differing defaults. One default alone could be mistaken for a stored value.
    if (p.GetInt(key, INT_MIN) == p.GetInt(key, INT_MAX)) return std::to_string(p.GetInt(key));
    // What is left is a float; the JSON form keeps a whole value apart from an int, 2.0 and not 2.
    nlohmann::json j = p.GetFloat(key);
    return j.dump();
}

bool GameScriptHost::Restart(std::string& error) {
    if (!restart_) return ScriptHost::Restart(error);
    Game* next = restart_(error);
    if (!next) return false;
    game_ = next;
    // The new game's sound system keeps a trace of its own.
    clips_.clear();
    clipsFrom_ = nullptr;
    return true;
}

// The prefix is tested before the type, so a secure entry is saved as text whatever type says. For
// the others the value must already parse as its type, because stoi and stof throw when it does
// not.
void GameScriptHost::WritePreference(PreferenceStore& store, const std::string& key, const std::string& value,
                                     const std::string& type) {
    if (key.starts_with(kSecure)) {
        SecureData::SaveString(key.substr(kSecure.size()), value, false);
    } else if (type == "int") {
        store.SetInt(key, std::stoi(value));
    } else if (type == "float") {
        store.SetFloat(key, std::stof(value));
    } else {
        store.SetString(key, value);
    }
}

std::string GameScriptHost::StateJson() { return StateReport(*game_).dump(); }

} // namespace bakery
