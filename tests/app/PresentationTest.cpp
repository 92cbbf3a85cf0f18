/*
 * Drives a game inside the test process to check how key events reach the keyboard state and a
 * focused text field, and what size saved screenshots have. Both tests go through one fixture,
 * which builds the game on a temporary folder and draws a first frame before the test body starts.
 * Screen size, keyboard state and log echo are shared by the whole process, so the fixture sets
 * them back at the end.
 */
#include <gtest/gtest.h>

#include "app/Game.h"
#include "app/Presentation.h"
#include "platform/input/InputEvent.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Paths.h"
#include "platform/system/Log.h"
#include "platform/system/Screen.h"
#include "platform/system/ScreenCapture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/InputRouter.h"
#include "platform/ui/UIInput.h"
#include "support/InProcessGame.h"
#include "support/PngFile.h"
#include "support/TempDir.h"

using namespace bakery;
using namespace bakery::test;

namespace {

InputEvent Key(const char* name, bool repeat) {
    InputEvent e;
    e.type = InputEventType::KeyDown;
    e.text = name;
    e.repeat = repeat;
    return e;
}

struct HeadlessGame {
    TempDir dir;
    InProcessGame run{DataIn(dir)};
    // Binds to a member of run, so it has to be declared after it.
    std::unique_ptr<Game>& game = run.game;

    // Called while run is being initialised, which needs dir to be constructed already and
    // silences the log before the game is built.
    static Options DataIn(const TempDir& dir) {
        Log::SetEcho(false);
        Options options;
        options.dataDir = dir.Path().string();
        return options;
    }
    HeadlessGame() { game->Frame(1.0f / 60); }
    // This body runs before the members are destroyed, so the game is torn down with the echo on
    // again.
    ~HeadlessGame() {
        Screen::Set(800, 480);
        Keyboard::NextFrame();
        Log::SetEcho(true);
    }
};

} // namespace

TEST(Presentation, OnlyThePressOfAKeyCountsButEditingKeysRepeat) {
    HeadlessGame g;
    Scene& scene = *g.game->GetEngine().ActiveScene();
    auto* field = scene.CreateObject("Field")->AddComponent<InputField>();
    UIInput& input = g.game->input();
    input.Focus(field);
    input.TypeText("abc");

    // The rows build on each other: the field keeps its text, so the two backspaces take "abc" to
    // "ab" and then "a".
    const struct {
        const char* key;
        bool repeat;
        bool pressed;
        const char* text;
    } cases[] = {
        {"Space", false, true, "abc"},
        {"Space", true, false, "abc"},
        {keys::kBackspace, false, true, "ab"},
        {keys::kBackspace, true, false, "a"},
    };
    for (const auto& c : cases) {
        // Starts a new frame so that the press of the row before no longer counts for this one.
        Keyboard::NextFrame();
        g.game->router().Route(Key(c.key, c.repeat));
        EXPECT_EQ(Keyboard::WasPressed(c.key), c.pressed) << c.key << " repeat " << c.repeat;
        EXPECT_EQ(field->GetText(), c.text) << c.key << " repeat " << c.repeat;
    }
}

TEST(Presentation, AScreenshotIsAMultipleOfTheScreensResolution) {
    HeadlessGame g;
    // The last row, for example, must give a picture of 2000 x 2000.
    const struct { int w, h, scale; } cases[] = {{800, 480, 1}, {1920, 1080, 3}, {1000, 1000, 2}};
    for (const auto& c : cases) {
        Screen::Set(c.w, c.h);
        const std::string path = (g.dir.Path() / ("shot" + std::to_string(c.w) + ".png")).string();
        const Status saved = ScreenCapture::Save(path, c.scale);
        ASSERT_TRUE(saved) << saved.Error();
        const Result<PngPicture> png = test::ReadPngFile(path);
        ASSERT_TRUE(png) << path << ": " << png.Error();
        EXPECT_EQ(png->width, c.w * c.scale) << c.w << "x" << c.h;
        EXPECT_EQ(png->height, c.h * c.scale) << c.w << "x" << c.h;
    }
}
