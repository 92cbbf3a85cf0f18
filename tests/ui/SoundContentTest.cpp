// The shipped sound manager template against the sounds the content builder made.
#include <gtest/gtest.h>

#include <memory>

#include "backend/headless/NullAudio.h"
#include "core/GameController.h"
#include "app/GameTypes.h"
#include "platform/content/Archive.h"
#include "platform/content/ArchiveSource.h"
#include "platform/content/AssetStore.h"
#include "platform/runtime/Engine.h"
#include "platform/system/Log.h"
#include "platform/data/PlatformTypes.h"
#include "platform/data/SceneLoader.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/data/TypeRegistry.h"
#include "platform/audio/AudioService.h"
#include "platform/audio/AudioSourceComponent.h"
#include "ui/SoundManager.h"
#include "support/GlobalStateGuard.h"

using namespace bakery;

namespace {

// Ends in a slash because the archive names are appended to it as they are.
const std::string kArchives = std::string(BAKERY_BINARY_DIR) + "/archives/bakery/1/Android/";

// Each entry serves twice below: as the name given to PlaySound and as the clip name the audio
// system must have recorded. A sound added to the game needs its name here to be covered.
const char* const kGameSounds[] = {"button",     "click",       "sell",         "buy",   "bell",
                                   "woosh",      "popup",       "customer",     "money", "male_hmm",
                                   "female_hmm", "male_hmmbad", "female_hmmbad"};

// Reports a failure and returns null, and the callers then skip the mount. ADD_FAILURE is used
// because the ASSERT macros cannot return from a function with a result, nor from the constructor
// that calls this one.
std::shared_ptr<Archive> OpenArchive(const std::string& name) {
    auto archive = std::make_shared<Archive>();
    if (!archive->OpenFile(kArchives + name)) {
        ADD_FAILURE() << name << ": " << archive->Error();
        return nullptr;
    }
    return archive;
}

// The real registrations, the built "sounds" and "prefabs" archives, NullAudio.
struct ShippedSounds {
    // The members are built before this body runs, so the scene is already open, though still
    // empty, when the types are registered. Registration only has to come before the test loads
    // the template.
    ShippedSounds() {
        RegisterPlatformTypes(TypeRegistry::Global());
        RegisterGameTypes(TypeRegistry::Global());
        if (auto prefabs = OpenArchive("prefabs"))
            prefabStore.Mount("prefabs", std::make_shared<ArchiveSource>(prefabs));
        // Sources read their clips from the shared store, as in the game.
        if (auto sounds = OpenArchive("sounds"))
            AssetStore::Current().Mount("sounds", std::make_shared<ArchiveSource>(sounds));
        AudioService::Set(&audio);
    }
    ~ShippedSounds() { engine.ResetScene(""); } // every source goes before the audio system

    test::GlobalStateGuard guard; // first: made before and gone after everything below
    // The clock function reads the engine, which is declared further down. It may be called only
    // while the engine exists, so not during the construction or destruction of this member.
    NullAudio audio{[this] { return engine.Clock().time; }};
    // Holds the prefabs apart from the shared store, which gets only the sounds here.
    AssetStore prefabStore;
    Engine engine;
    // Has to stay below the engine, as its initialiser calls it.
    Scene& scene = engine.ResetScene("Main");
};

} // namespace

TEST(SoundContent, TheSoundManagerTemplatePlaysEveryNameTheGameUses) {
    ShippedSounds t;
    auto text = t.prefabStore.Read("prefabs/SoundManager.json");
    ASSERT_TRUE(text) << "SoundManager.json is not in the prefabs archive";
    const Status added = TemplateLibrary::Global().Add("SoundManager", *text, "prefabs/SoundManager.json");
    ASSERT_TRUE(added) << added.Error();
    const Status r = SceneLoader::Load(t.scene, R"({"objects": [{"template": "SoundManager"}]})", "Main.json",
                                       TemplateLibrary::Global());
    ASSERT_TRUE(r.Ok()) << r.Error();
    t.engine.Step(0.016f);

    SoundManager* manager = SoundManager::SharedInstance();
    ASSERT_NE(manager, nullptr);
    // Stops the test if there is no record, since the next line reads the first one.
    ASSERT_EQ(t.audio.Plays().size(), 1u) << "the music starts by itself";
    EXPECT_EQ(t.audio.Plays()[0].bus, AudioBus::Music);
    auto* music = t.scene.Find("SoundManager/Music")->GetComponent<AudioSourceComponent>();
    EXPECT_TRUE(music->loop);
    // Drops the music's record; otherwise the bus check below would meet a play on the music bus.
    t.audio.ClearPlays();

    for (const char* name : kGameSounds) {
        EXPECT_TRUE(manager->PlaySound(name)) << name;
        EXPECT_EQ(t.audio.PlayCount(name), 1) << name;
    }
    for (const PlayRecord& p : t.audio.Plays()) EXPECT_EQ(p.bus, AudioBus::SoundEffects) << p.clip;
    // A missing clip or an unknown field may show up only as a warning, so the log has to be free
    // of them, those from loading the template included.
    for (const LogEntry& e : Log::Entries()) EXPECT_NE(e.level, LogLevel::Warning) << e.text;
}
