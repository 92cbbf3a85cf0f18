#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/ToneWav.h"
#include "backend/headless/NullAudio.h"
#include "platform/content/AssetStore.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/GameObject.h"
#include "platform/system/Log.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSourceComponent.h"
#include "support/GlobalStateGuard.h"

namespace bakery::test {

// A "sounds" archive held in memory, entries named as the content builder writes them.
class ClipShelf : public AssetStore::Source {
public:
    explicit ClipShelf(std::map<std::string, AssetStore::Bytes> entries) : entries_(std::move(entries)) {}
    std::vector<std::string> Entries() const override {
        std::vector<std::string> names;
        for (const auto& [name, _] : entries_) names.push_back(name);
        return names;
    }
    std::optional<AssetStore::Bytes> Read(std::string_view entry) const override {
        auto it = entries_.find(std::string(entry));
        if (it == entries_.end()) return std::nullopt;
        return it->second;
    }

private:
    std::map<std::string, AssetStore::Bytes> entries_;
};

inline AssetStore::Bytes ToneBytes(double seconds) {
    const std::vector<uint8_t> wav = ToneWav(seconds);
    return AssetStore::Bytes(wav.begin(), wav.end());
}

// An engine with an empty scene and NullAudio as the run's audio, on the game
// clock, over a "sounds" archive of tones of the given lengths in seconds.
struct AudioTest {
    explicit AudioTest(const std::map<std::string, double>& clips = {{"bell", 1.0}, {"button", 0.2}}) {
        Log::SetEcho(false);
        std::map<std::string, AssetStore::Bytes> entries;
        for (const auto& [name, seconds] : clips) entries[name + ".ogg"] = ToneBytes(seconds);
        AssetStore::Current().Mount("sounds", std::make_shared<ClipShelf>(std::move(entries)));
        AudioService::Set(&audio);
    }
    ~AudioTest() {
        engine.ResetScene(""); // every source goes before the audio system
    }

    // Set up the way the loader does it: fields first, then Awake and OnEnable.
    AudioSourceComponent* AddSource(const std::string& name, const std::string& clip, GameObject* parent = nullptr,
                                    const std::function<void(AudioSourceComponent&)>& setup = {}) {
        scene.BeginBatch();
        GameObject* o = scene.CreateObject(name, parent);
        auto* source = o->AddComponent<AudioSourceComponent>();
        source->clip = clip;
        if (setup) setup(*source);
        scene.EndBatch();
        return source;
    }

    GlobalStateGuard guard; // first: made before and gone after everything below
    NullAudio audio{[this] { return engine.Clock().time; }};
    Engine engine;
    Scene& scene = engine.ResetScene("Test");
};

} // namespace bakery::test
