/*
 * Checks the sound manager's lookup by name, its conversion of slider volumes to decibels, and the
 * loading, silencing and restoring of levels around a pause. SoundManagerTest builds a manager
 * with two named sources over a test mixer and its own preference store. Tests call the manager
 * directly or change the stored preferences and the global pause flag, then step the engine so
 * that the manager reacts. SoundPlay is tested as a thin route to the shared manager.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/audio/AudioFixture.h"
#include "core/GameController.h"
#include "platform/storage/PreferenceStore.h"
#include "ui/SoundManager.h"
#include "ui/SoundPlay.h"

using namespace bakery;
using namespace bakery::test;

namespace {

// A sound manager over "bell" and "button", one child source each, with an
// in-memory preference store.
struct SoundManagerTest : AudioTest {
    // The test store becomes the current one before the manager exists, so the saved levels the
    // manager loads come from the fixture.
    SoundManagerTest() {
        PreferenceStore::SetCurrent(&prefs);
        root = scene.CreateObject("Sounds");
        manager = root->AddComponent<SoundManager>();
        for (const char* name : {"bell", "button"})
            manager->sounds.push_back({name, Ref<AudioSourceComponent>(AddSource(name, name, root))});
    }
    ~SoundManagerTest() { engine.ResetScene(""); } // before the store its sounds save to
    float Db(AudioBus bus) { return audio.Mixer().Decibels(bus); }

    PreferenceStore prefs{""};
    GameObject* root = nullptr;
    SoundManager* manager = nullptr;
};

} // namespace

TEST(SoundManager, UnknownNameWarnsAndPlaysNothing) {
    SoundManagerTest t;
    // Names must match exactly: "bells" is longer than a known name and "Bell" differs in case,
    // and neither finds the "bell" source.
    for (const char* name : {"bells", "Bell", ""}) {
        EXPECT_FALSE(t.manager->PlaySound(name)) << name;
        EXPECT_TRUE(Log::Contains(std::string("Unable to find sound link '") + name + "'", LogLevel::Warning)) << name;
    }
    EXPECT_TRUE(t.audio.Plays().empty());
}

TEST(SoundManager, PlayingAgainRestartsTheOneSourceOfTheName) {
    SoundManagerTest t;
    // A second link of the same name is never reached: the first one wins.
    AudioSourceComponent* shadow = t.AddSource("shadow", "bell", t.root);
    t.manager->sounds.push_back({"bell", Ref<AudioSourceComponent>(shadow)});
    AudioSourceComponent* bell = t.manager->sounds[0].audioSource.Get();

    // The second call must rewind the source that is already playing. The played time dropping
    // from about 0.4 s to nearly 0 shows this, and the count of 2 shows that the restart was a
    // play of its own.
    EXPECT_TRUE(t.manager->PlaySound("bell"));
    t.engine.RunFor(0.4);
    ASSERT_NEAR(bell->TimePlayed(), 0.4, 0.02);
    EXPECT_TRUE(t.manager->PlaySound("bell"));
    EXPECT_TRUE(bell->IsPlaying());
    EXPECT_LT(bell->TimePlayed(), 0.001) << "started again from its beginning";
    EXPECT_FALSE(shadow->IsPlaying());
    EXPECT_EQ(t.audio.PlayCount("bell"), 2);
    t.engine.RunFor(0.7);
    EXPECT_TRUE(bell->IsPlaying()) << "1.1 s after the first play, 0.7 after the restart";
}

TEST(SoundManager, SetVolumeAppliesTwentyNaturalLogsInDecibels) {
    SoundManagerTest t;
    struct Case {
        float volume;
        float decibels;
    };
    // The formula is 20 * ln(volume), not the usual base 10: for 0.5 it gives 20 * -0.6931 =
    // -13.8629, where base 10 would give about -6. The logarithm has no finite value at 0, so the
    // mixer's floor is used there.
    for (const Case c : {Case{1, 0}, Case{0.5f, -13.8629f}, Case{0.1f, -46.0517f}, Case{0, AudioMixer::kFloorDb}}) {
        t.manager->SetVolume(SoundManager::SFX_VOLUME_PARAM, c.volume);
        t.manager->SetVolume(SoundManager::MUSIC_VOLUME_PARAM, c.volume);
        EXPECT_NEAR(t.Db(AudioBus::SoundEffects), c.decibels, 1e-3) << c.volume;
        EXPECT_NEAR(t.Db(AudioBus::Music), c.decibels, 1e-3) << c.volume;
    }
    EXPECT_EQ(t.audio.Mixer().Gain(AudioBus::Music), 0) << "a slider at 0 is silence";
}

TEST(SoundManager, StartLoadsTheSavedLevelsWithFullVolumeAsDefault) {
    SoundManagerTest t;
    t.prefs.SetFloat("PlayerMusicVolume", 0.5f);
    // The mixer is first moved away from 0 dB. Reading 0 after the step then proves that the
    // default volume was applied and not just left over.
    t.audio.Mixer().SetFloat("SoundEffectsVolume", -30);
    t.engine.Step(0.016f);
    EXPECT_NEAR(t.Db(AudioBus::Music), -13.8629f, 1e-3);
    EXPECT_NEAR(t.Db(AudioBus::SoundEffects), 0, 1e-6) << "no saved effects level: 1";

    t.prefs.SetFloat("PlayerSFXVolume", 0.1f);
    // LoadVolume reads the store again when called, so a level saved after the start takes effect
    // without a new manager.
    t.manager->LoadVolume();
    EXPECT_NEAR(t.Db(AudioBus::SoundEffects), -46.0517f, 1e-3);
}

TEST(SoundManager, PauseSilencesBothAndResumeRestoresTheSavedLevels) {
    SoundManagerTest t;
    t.prefs.SetFloat("PlayerMusicVolume", 0.5f);
    t.prefs.SetFloat("PlayerSFXVolume", 1);
    t.engine.Step(0.016f);
    // A slider moved just before the pause; its value was not saved yet.
    t.manager->SetVolume(SoundManager::SFX_VOLUME_PARAM, 0.2f);

    GameController::isPaused = true;
    // The manager notices the pause flag while the engine runs; nothing calls it directly.
    t.engine.RunFor(0.5);
    EXPECT_TRUE(t.manager->isPaused);
    EXPECT_FLOAT_EQ(t.Db(AudioBus::Music), -80);
    EXPECT_FLOAT_EQ(t.Db(AudioBus::SoundEffects), -80);
    // Sounds are still started during a pause. Silence comes from the gain of the bus, which the
    // play record holds as it was at that moment.
    t.manager->PlaySound("button");
    EXPECT_EQ(t.audio.Plays().back().busGain, 0) << "what plays during the pause is silent";

    // The flag is static, so putting it back also keeps the pause from reaching later tests.
    GameController::isPaused = false;
    t.engine.Step(0.016f);
    EXPECT_FALSE(t.manager->isPaused);
    EXPECT_NEAR(t.Db(AudioBus::Music), -13.8629f, 1e-3);
    EXPECT_NEAR(t.Db(AudioBus::SoundEffects), 0, 1e-6) << "the saved level, not the slider's";

    // Once resumed the manager leaves the mixer to the sliders again.
    t.manager->SetVolume(SoundManager::SFX_VOLUME_PARAM, 0.2f);
    // Half a second of frames would expose a manager that reloads the saved levels on every
    // update: the slider's 20 * ln(0.2), about -32.2 dB, would jump back to 0.
    t.engine.RunFor(0.5);
    EXPECT_NEAR(t.Db(AudioBus::SoundEffects), 20 * std::log(0.2f), 1e-3);
}

TEST(SoundPlay, PlaysThroughTheSharedManager) {
    SoundManagerTest t;
    auto* play = t.scene.CreateObject("Button")->AddComponent<SoundPlay>();
    // No engine step has run since the manager was added, yet the call already finds it.
    play->Play("button");
    EXPECT_EQ(t.audio.PlayCount("button"), 1);
    EXPECT_EQ(SoundManager::SharedInstance(), t.manager);
    play->Play("gong");
    EXPECT_TRUE(Log::Contains("Unable to find sound link 'gong'", LogLevel::Warning));

    t.root->Destroy();
    // The step lets the destruction take effect. The log is cleared next because the warning about
    // "gong" would otherwise raise the count to 2.
    t.engine.Step(0.016f);
    Log::Clear();
    play->Play("button");
    EXPECT_EQ(t.audio.PlayCount("button"), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 1) << "no manager left: reported, not a crash";
}
