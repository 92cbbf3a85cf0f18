#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/GameClock.h"
#include "platform/runtime/Scheduler.h"
#include "platform/scene/Scene.h"

namespace bakery {

// Progress of a scene opened in the background.
struct SceneLoad {
    std::string name;
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    int framesLeft = 0;
};

// Runs the frame loop over the active scene. One frame:
//   frame-start hooks (input, network completions) -> clock -> Start/Update ->
//   due delayed actions and coroutines -> deferred destruction -> scene change ->
//   preference commit -> draw hooks.
class Engine {
public:
    using SceneBuilder = std::function<bool(Scene&)>;
    using Hook = std::function<void()>;

    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine of the running game (the most recently created one).
    static Engine* Current();

    GameClock& Clock() { return clock_; }
    Scheduler& GetScheduler() { return scheduler_; }
    Scene* ActiveScene() { return scene_.get(); }

    // Replaces the active scene at once with an empty one (tests, compiled scenes).
    Scene& ResetScene(const std::string& name);

    // Scenes known by name; the builder fills a fresh scene inside a batch and
    // returns false when it failed (the current scene then stays, untouched). The
    // build runs while the current scene is still the active one; surviving objects
    // are already in the new scene (and go back on failure).
    void RegisterScene(const std::string& name, SceneBuilder builder);
    bool HasScene(const std::string& name) const { return builders_.count(name) > 0; }
    // Switches at the end of the current frame. False for an unknown name.
    bool LoadScene(const std::string& name);
    // Switches after a few frames, reporting progress meanwhile.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    // Asks for the next frame as soon as this one is done: what it waits for is a
    // frame (a step of loading that goes on in it), not time.
    void Hurry() { hurried_ = true; }
    // Whether the last frame asked so, or a scene switch was counting frames in it.
    bool Hurried() const { return hurried_ || asyncLoad_ != nullptr || !pendingScene_.empty(); }

    void AddFrameStartHook(Hook hook) { startHooks_.push_back(std::move(hook)); }
    // After destruction and scene changes: where the preference store commits.
    void AddCommitHook(Hook hook) { commitHooks_.push_back(std::move(hook)); }
    void AddDrawHook(Hook hook) { drawHooks_.push_back(std::move(hook)); }
    // Runs once, at the next scene change (successful or not): after the old scene
    // has gone and before anything of the new one wakes.
    void AtNextSceneChange(Hook hook) { sceneChangeHooks_.push_back(std::move(hook)); }

    void Step(float dt);
    // Runs `seconds` of game time at a fixed step.
    void RunFor(double seconds, float step = 1.0f / 60.0f);

private:
    bool SwitchTo(const std::string& name);
    void RunSceneChangeHooks();

    GameClock clock_;
    Scheduler scheduler_;
    std::unique_ptr<Scene> scene_;
    std::map<std::string, SceneBuilder> builders_;
    std::string pendingScene_;
    std::shared_ptr<SceneLoad> asyncLoad_;
    bool hurried_ = false;
    std::vector<Hook> startHooks_;
    std::vector<Hook> commitHooks_;
    std::vector<Hook> drawHooks_;
    std::vector<Hook> sceneChangeHooks_;
    Engine* previous_ = nullptr;
};

} // namespace bakery
