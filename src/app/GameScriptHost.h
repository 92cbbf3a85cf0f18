#pragma once
#include "app/ScriptRunner.h"

namespace bakery {

class Game;

// Scripts drive the real game: the same pointer routing, input fields and
// preference store a player's run uses.
class GameScriptHost : public ScriptHost {
public:
    explicit GameScriptHost(Game& game) : game_(game) {}

    Engine& GetEngine() override;
    void Frame() override;
    void PointerDown(Vec2 p) override;
    void PointerMove(Vec2 p) override;
    void PointerUp(Vec2 p) override;
    bool TextOf(GameObject& object, std::string& text) override;
    bool TypeInto(GameObject& object, const std::string& text) override;
    bool Screenshot(const std::string& file, std::string& error) override;
    std::string PreferenceText(const std::string& key, bool& found) override;
    std::string StateJson() override;
    float FrameStep() const override;
    void Send(const InputEvent& e) override;
    FocusManager* Focus() override;

private:
    Game& game_;
};

} // namespace bakery
