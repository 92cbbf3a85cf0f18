/*
 * Checks when an audio source component starts, stops and loads its clip, seen through the engine
 * and NullAudio that AudioTest sets up. Tests add a source with its fields already set, run the
 * engine's clock forward, and read the play records to learn which clip started, how often and
 * with what settings.
 */
#include <gtest/gtest.h>

#include "platform/audio/AudioFixture.h"

using namespace bakery;
using namespace bakery::test;

TEST(AudioSourceComponent, LoadsItsClipOnFirstPlayAndPlaysWithItsSettings) {
    AudioTest t;
    AudioSourceComponent* bell = t.AddSource("Bell", "bell", nullptr, [](AudioSourceComponent& s) {
        s.bus = AudioBus::Music;
        s.volume = 0.5f;
        s.pan = -0.25f;
    });
    EXPECT_FALSE(t.audio.HasClip("bell")) << "clips are read when first played";
    bell->Play();
    ASSERT_EQ(t.audio.Plays().size(), 1u);
    const PlayRecord& r = t.audio.Plays()[0];
    EXPECT_EQ(r.clip, "bell");
    EXPECT_EQ(r.bus, AudioBus::Music);
    EXPECT_FLOAT_EQ(r.volume, 0.5f);
    EXPECT_FLOAT_EQ(r.pan, -0.25f);
    EXPECT_TRUE(bell->IsPlaying());
    t.engine.RunFor(0.5);
    EXPECT_NEAR(bell->TimePlayed(), 0.5, 0.02);
    // 0.5 and 0.6 seconds make 1.1, past the end of the 1.0 second bell.
    t.engine.RunFor(0.6);
    EXPECT_FALSE(bell->IsPlaying()) << "a one-second clip without loop ends";

    // Pan is clamped to 1 at the right end, without a warning.
    bell->SetPan(7);
    EXPECT_FLOAT_EQ(bell->Pan(), 1);
    EXPECT_EQ(Log::Count(LogLevel::Warning), 0);
}

TEST(AudioSourceComponent, PlaysWhenShownAndFallsSilentWhenHidden) {
    AudioTest t;
    AudioSourceComponent* music = t.AddSource("Music", "bell", nullptr, [](AudioSourceComponent& s) {
        s.loop = true;
        s.playOnAwake = true;
    });
    GameObject* o = music->GetGameObject();
    // No Play call is needed: AddSource sets playOnAwake inside the batch, before Awake and
    // OnEnable run.
    EXPECT_TRUE(music->IsPlaying());
    t.engine.RunFor(3);
    EXPECT_TRUE(music->IsPlaying()) << "looping past the clip's end";

    o->SetActive(false);
    EXPECT_FALSE(music->IsPlaying());
    music->Play();
    EXPECT_FALSE(music->IsPlaying()) << "a hidden object plays nothing";
    EXPECT_EQ(t.audio.PlayCount("bell"), 1);

    o->SetActive(true);
    EXPECT_TRUE(music->IsPlaying());
    // Showing the object again counts as a second play, not as the first one carrying on.
    EXPECT_EQ(t.audio.PlayCount("bell"), 2);
}

TEST(AudioSourceComponent, MissingClipWarnsOnceForAllItsSourcesAndPlaysNothing) {
    AudioTest t;
    AudioSourceComponent* a = t.AddSource("A", "ghost");
    AudioSourceComponent* b = t.AddSource("B", "ghost");
    // Six tries, three from each source, must leave a single warning between them.
    for (int i = 0; i < 3; ++i) {
        a->Play();
        b->Play();
    }
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_TRUE(t.audio.Plays().empty());
    int warnings = 0;
    for (const LogEntry& e : Log::Entries())
        if (e.level == LogLevel::Warning && e.text.find("'ghost'") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1);

    // Another clip still loads after one went missing.
    t.AddSource("C", "button")->Play();
    EXPECT_EQ(t.audio.PlayCount("button"), 1);
}

TEST(AudioSourceComponent, GetsASourceWhenAudioArrivesLateOrTheClipChanges) {
    AudioTest t;
    // AudioTest has already installed its NullAudio, so it is taken away before the source is
    // created.
    AudioService::Set(nullptr);
    AudioSourceComponent* s = t.AddSource("Early", "bell");
    s->Play();
    EXPECT_EQ(s->Source(), nullptr);
    AudioService::Set(&t.audio);
    s->Play();
    EXPECT_EQ(t.audio.PlayCount("bell"), 1);

    // Only the field changes here; the next Play has to notice that its source holds another clip.
    s->clip = "button";
    s->Play();
    EXPECT_EQ(t.audio.PlayCount("button"), 1);
    EXPECT_EQ(s->Source()->Clip(), "button");
}
