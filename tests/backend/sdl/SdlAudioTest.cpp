/*
 * Runs the audio system on SDL's disk and dummy drivers, so no sound card is needed. PlayToDisk
 * plays a tone for a while in real time, then counts the loud samples in the raw file; the other
 * tests look at which sources are playing, at the decision to probe for a device and at the choice
 * of driver. The driver is chosen through environment variables, which belong to the whole
 * process: they have to be set before SdlAudio::Open.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "platform/audio/ToneWav.h"
#include "backend/sdl/OffscreenFixture.h"
#include "backend/sdl/SdlAudio.h"

#include <SDL.h>

namespace bakery::test {
namespace {

struct Loudness {
    long left = 0, right = 0; // samples above a small threshold, per side
};

// Plays a tone through SDL's disk driver and measures what reached the file.
// The output is 16-bit stereo, interleaved, as the audio system asks for.
Loudness PlayToDisk(float sfxDb, float pan, bool* opened) {
    // The process id keeps test programs that run at the same time from writing to one file.
    auto file = std::filesystem::temp_directory_path() / ("bakery-audio-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    Loudness result;
    {
        std::string error;
        // Lives only in this block, so that source and then audio are gone before the file is read
        // back.
        auto audio = SdlAudio::Open(&error);
        *opened = audio != nullptr;
        if (!audio) {
            // A fatal gtest assertion needs a function returning void, so the failure is only
            // recorded here; the caller can stop on opened.
            ADD_FAILURE() << error;
            return result;
        }
        const Status loaded = audio->LoadClip("tone", ToneWav(1.0));
        EXPECT_TRUE(loaded) << loaded.Error();
        audio->Mixer().SetFloat("SoundEffectsVolume", sfxDb);
        auto source = audio->CreateSource("tone", AudioBus::SoundEffects);
        source->SetPan(pan);
        source->Play();
        // Waits in real time. The tone lasts a second, so it is still playing after 0.4 s, and 0.3
        // s leaves room for the driver's buffering.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_GT(source->TimePlayed(), 0.3);
        source->Stop();
        EXPECT_FALSE(source->IsPlaying());
    }
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    auto bytes = ReadBytes(file.string());
    std::filesystem::remove(file);
    EXPECT_GT(bytes.size(), 4000u);
    // A frame is four bytes, low byte first, and the bound drops an incomplete last frame. Bytes
    // 0x38 0xFF make 0xFF38, which is -200 as int16_t and just not counted.
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        auto l = int16_t(bytes[i] | (bytes[i + 1] << 8));
        auto r = int16_t(bytes[i + 2] | (bytes[i + 3] << 8));
        if (std::abs(l) > 200) ++result.left;
        if (std::abs(r) > 200) ++result.right;
    }
    return result;
}

TEST(SdlAudio, ATonePlaysAudiblyPannedAndIsSilentAtTheFloor) {
    bool opened = false;
    Loudness centre = PlayToDisk(0, 0, &opened);
    ASSERT_TRUE(opened);
    EXPECT_GT(centre.left, 1000);
    EXPECT_GT(centre.right, 1000);

    Loudness right = PlayToDisk(0, 1, &opened);
    EXPECT_EQ(right.left, 0);
    EXPECT_GT(right.right, 1000);

    // -80 dB is a factor of 1/10000: a full-scale 32767 would come out near 3, far under the
    // threshold of 200.
    Loudness silent = PlayToDisk(-80, 0, &opened);
    EXPECT_EQ(silent.left, 0);
    EXPECT_EQ(silent.right, 0);
}

TEST(SdlAudio, PlayRestartsInsteadOfOverlapping) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto audio = SdlAudio::Open(&error);
    unsetenv("SDL_AUDIODRIVER");
    ASSERT_TRUE(audio) << error;
    ASSERT_TRUE(audio->LoadClip("bell", ToneWav(2.0)));
    std::vector<uint8_t> junk(100, 3);
    const Status bad = audio->LoadClip("junk", junk);
    EXPECT_FALSE(bad);
    EXPECT_NE(bad.Error().find("junk"), std::string::npos);

    auto bell = audio->CreateSource("bell", AudioBus::SoundEffects);
    bell->Play();
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    bell->Play();
    EXPECT_TRUE(bell->IsPlaying());
    // At least 0.15 s have passed since the first Play, so a value under 0.1 proves the position
    // went back to the start.
    EXPECT_LT(bell->TimePlayed(), 0.1);

    // More sources than effect channels: older ones give way, the newest play,
    // and no two sources think they hold the same channel.
    std::vector<std::unique_ptr<AudioSource>> crowd;
    // With bell this makes kEffectChannels + 4 sources. The clip lasts two seconds, so sources
    // fall silent here by losing their channel, not by reaching the end.
    for (int i = 0; i < SdlAudio::kEffectChannels + 3; ++i) {
        crowd.push_back(audio->CreateSource("bell", AudioBus::SoundEffects));
        crowd.back()->Play();
    }
    int playing = bell->IsPlaying();
    for (auto& s : crowd) playing += s->IsPlaying();
    // An exact count: two sources claiming one channel would push it higher.
    EXPECT_EQ(playing, SdlAudio::kEffectChannels);
    EXPECT_TRUE(crowd.back()->IsPlaying());
    auto theme = audio->CreateSource("bell", AudioBus::Music); // its own group, unaffected
    theme->Play();
    EXPECT_TRUE(theme->IsPlaying());
    // An unknown clip name still gives a usable source, one that never starts.
    auto missing = audio->CreateSource("nothing", AudioBus::Music);
    missing->Play();
    EXPECT_FALSE(missing->IsPlaying());
}

} // namespace
} // namespace bakery::test

namespace bakery::test {

TEST(SdlAudio, ProbesForADeviceOnlyWhereOneCanBe) {
    const std::string none = "--- no soundcards ---\n";
    const std::string one = " 0 [PCH            ]: HDA-Intel - HDA Intel PCH\n";
    const struct {
        bool named, server, kernel;
        std::string cards;
        bool probe;
    } cases[] = {
        {false, false, true, none, false}, // nothing to play on: no tenth of a second lost
        {false, false, false, "", false},  // no sound in the kernel at all
        {true, false, false, "", true},    // the player named a driver: try it
        {false, true, false, "", true},    // a sound server needs no card
        {false, false, true, one, true},
        {false, false, true, "", true}, // /dev/snd but no card list: cannot tell, so try
    };
    // The facts about the machine are passed in as arguments, so the result does not depend on
    // where the test runs.
    for (const auto& c : cases)
        EXPECT_EQ(SdlAudio::WorthProbing(c.named, c.server, c.kernel, c.cards), c.probe)
            << c.named << c.server << c.kernel << " [" << c.cards << "]";
}

TEST(SdlAudio, TheDriverSettingChoosesTheDriverAndNoneMeansNoSound) {
    const char* old = std::getenv("SDL_AUDIODRIVER");
    // Copied because setenv and unsetenv may invalidate the pointer from getenv. Afterwards old
    // only tells whether the variable was set at all.
    const std::string saved = old ? old : "";
    unsetenv("SDL_AUDIODRIVER");
    auto file = std::filesystem::temp_directory_path() / ("bakery-driver-" + std::to_string(getpid()) + ".raw");
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::string error;
    {
        auto audio = SdlAudio::Open(&error, "disk");
        ASSERT_TRUE(audio) << error;
        // The current driver is one per process, so each audio object here is closed by its block
        // before another is opened.
        EXPECT_STREQ(SDL_GetCurrentAudioDriver(), "disk");
    }
    auto off = SdlAudio::Open(&error, "none");
    EXPECT_FALSE(off);
    // The message has to name the setting, so that the player can find what turned the sound off.
    EXPECT_NE(error.find("audioDriver"), std::string::npos) << error;
    // The environment wins over the setting.
    setenv("SDL_AUDIODRIVER", "disk", 1);
    {
        auto audio = SdlAudio::Open(&error, "none");
        EXPECT_TRUE(audio) << error;
    }
    if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    std::filesystem::remove(file);
}

} // namespace bakery::test
