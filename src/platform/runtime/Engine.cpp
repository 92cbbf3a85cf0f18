/*
 * Drives the game one frame at a time and swaps scenes at a fixed point in that frame. The load
 * calls just record a request; Step carries it out once updates, due actions and deferred
 * destruction are done with the current scene. SwitchTo builds the new scene beside the old one
 * and makes it active only when the build succeeds.
 */
#include "platform/runtime/Engine.h"

#include <utility>

#include "platform/system/Log.h"

namespace bakery {
namespace {
Engine* g_current = nullptr;
}

Engine::Engine() : scene_(std::make_unique<Scene>("", this)), previous_(g_current) { g_current = this; }

Engine::~Engine() {
    scene_.reset();
    if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

Scene& Engine::ResetScene(const std::string& name) {
    // Nothing is carried over here: surviving roots go with the old scene, and scene-change hooks
    // stay queued.
    scene_.reset();
    scene_ = std::make_unique<Scene>(name, this);
    return *scene_;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder) { builders_[name] = std::move(builder); }

bool Engine::LoadScene(const std::string& name) {
    if (!HasScene(name)) {
        Log::Error("Unknown scene: " + name);
        return false;
    }
    pendingScene_ = name;
    return true;
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>();
    load->name = name;
    if (!HasScene(name)) {
        Log::Error("Unknown scene: " + name);
        load->failed = load->isDone = true;
        return load;
    }
    // Counted down once per Step: progress reads 0.3 after the first, 0.6 after the second, and
    // the third makes the switch.
    load->framesLeft = 3;
    asyncLoad_ = load;
    return load;
}

bool Engine::SwitchTo(const std::string& name) {
    // Built beside the current scene, so a failed build leaves the game where it
    // was. Nothing in it wakes until the batch closes.
    auto next = std::make_unique<Scene>(name, this);
    next->BeginBatch();
    // Survivors move first, so the new scene's paths and Awakes can find them.
    std::vector<std::pair<GameObject*, size_t>> survivors;
    for (size_t i = 0; i < scene_->Roots().size(); ++i)
        if (scene_->Roots()[i]->SurvivesSceneChange()) survivors.emplace_back(scene_->Roots()[i].get(), i);
    for (auto& [s, _] : survivors) next->AdoptRoot(scene_->TakeRoot(s));

    if (!builders_[name](*next)) {
        // Back where they stood; what the build made goes with `next`, unwoken.
        for (auto& [s, index] : survivors) {
            // Ascending order matters: with roots A, B, C, D and survivors B and D, B goes back to
            // 1 before D goes back to 3.
            scene_->AdoptRoot(next->TakeRoot(s));
            s->SetSiblingIndex(index);
        }
        Log::Error("Scene " + name + " could not be built");
        RunSceneChangeHooks();
        return false;
    }

    // The old scene goes before the new one wakes up.
    auto old = std::move(scene_);
    // ActiveScene() already names the new scene while the old one is torn down.
    scene_ = std::move(next);
    old.reset();
    RunSceneChangeHooks();
    scene_->EndBatch();
    return true;
}

void Engine::RunSceneChangeHooks() {
    // Emptied first, so a hook that registers another leaves it for the next change.
    std::vector<Hook> hooks = std::exchange(sceneChangeHooks_, {});
    for (auto& h : hooks) h();
}

void Engine::Step(float dt) {
    hurried_ = false;
    for (auto& h : startHooks_) h();
    clock_.Advance(dt);
    scene_->RunUpdates(dt);
    scheduler_.RunDue(clock_.time, clock_.frame);
    scene_->DestroyPending();

    if (asyncLoad_) {
        auto load = asyncLoad_;
        if (--load->framesLeft > 0) {
            load->progress = 0.9f * float(3 - load->framesLeft) / 3.0f;
        } else {
            // Cleared before the switch, so a load requested while the new scene wakes is kept.
            asyncLoad_.reset();
            load->failed = !SwitchTo(load->name);
            load->progress = 1;
            load->isDone = true;
        }
    }
    if (!pendingScene_.empty()) {
        const std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        SwitchTo(name);
    }
    for (auto& h : commitHooks_) h();
    for (auto& h : drawHooks_) h();
}

void Engine::RunFor(double seconds, float step) {
    // Stopping half a step early absorbs rounding: 1 second at 1/60 runs 60 steps, as the 59th
    // leaves 0.983, still below 0.992.
    const double end = clock_.time + seconds - step * 0.5;
    while (clock_.time < end) Step(step);
}

} // namespace bakery
