#pragma once
#include <functional>

#include "app/ScriptRunner.h"

namespace bakery {

class Game;
class NullAudio;
class PreferenceStore;

// Scripts drive the real game: the same pointer routing, input fields and
// preference store a player's run uses.
class GameScriptHost : public ScriptHost {
public:
    // Ends the game as a quit does and starts it again on the same data folder;
    // the new game, or null with the reason.
    using Restarter = std::function<Game*(std::string& error)>;
    explicit GameScriptHost(Game& game, Restarter restart = {}) : game_(&game), restart_(std::move(restart)) {}

    Engine& GetEngine() override;
    void Frame() override;
    void PointerDown(Vec2 p) override;
    void PointerMove(Vec2 p) override;
    void PointerUp(Vec2 p) override;
    bool TextOf(GameObject& object, std::string& text) override;
    bool TypeInto(GameObject& object, const std::string& text) override;
    bool Screenshot(const std::string& file, std::string& error) override;
    std::string PreferenceText(const std::string& key, bool& found) override;
    bool HasPreference(const std::string& key) override;
    const std::vector<std::string>& PlayedClips() override;
    std::string StateJson() override;
    float FrameStep() const override;
    bool Restart(std::string& error) override;

    // The name the store keeps KEY under: "secure:NAME" is enciphered as the game does.
    static std::string StoredKey(const std::string& key);
    // A set-pref line's value into the store, typed as its parse found it ("int",
    // "float" or "text"); an enciphered entry goes through the game's own door.
    static void WritePreference(PreferenceStore& store, const std::string& key, const std::string& value,
                                const std::string& type);
    void Send(const InputEvent& e) override;
    FocusManager* Focus() override;

private:
    Game* game_;
    Restarter restart_;
    std::vector<std::string> clips_;
    const NullAudio* clipsFrom_ = nullptr;
};

} // namespace bakery
