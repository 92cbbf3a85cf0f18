/*
 * Builds the two start scenes in code and registers them with the engine under their names. Each
 * builder lays out its objects through a StartSceneBuilder, then attaches the controller
 * components and fills their public fields with the pieces just made. Button handlers reach their
 * controller through a Ref that they test on each click. Registration prepares the art first,
 * hands over the splash builder as it is, and wraps the loading builder to pass on the scene to
 * open afterwards.
 */
#include "online/StartScenes.h"

#include <memory>

#include "online/AssetManager.h"
#include "online/LoadingProgress.h"
#include "online/SplashController.h"
#include "online/StartSceneBuilder.h"
#include "platform/runtime/Engine.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "ui/Fade.h"

namespace bakery {
namespace {

using B = StartSceneBuilder;

// The cream under the pictures: what shows if the art folder is missing.
constexpr Color kWall{0.99f, 0.93f, 0.80f, 1};

// Handed to SplashController as its fadeOut hook, so the overlay object does not exist in the
// scene until the hook is called.
void MakeFadeOut(GameObject& parent) {
    GameObject* o = parent.CreateChild("FadeOut");
    // Set up before it wakes: it paints its first frame from `start` at once.
    auto f = std::make_unique<Fade>();
    f->start = 0;
    f->end = 1;
    f->duration = SplashController::kFadeSeconds;
    o->Attach(std::move(f));
}

// The wall colour and the backdrop are in place before the caller adds its own pieces to the
// returned root.
GameObject* Root(B& b, const char* name) {
    GameObject* root = b.FullScreen(nullptr, name);
    root->AddComponent<Image>()->SetColor(kWall);
    b.Backdrop(root);
    return root;
}

bool BuildSplash(Scene& s) {
    B b(s);
    GameObject* root = Root(b, "Splash");

    GameObject* logo = b.Sign(root, "Logo", {0, 36}, 1, true);
    // The intro looks for the sign by the name "Logo", so that name and this call have to change
    // together.
    B::Animate(root, B::kSplashIntro);
    // The whole sign is the hidden touch target; it does not flash when touched.
    auto* touch = logo->AddComponent<Image>();
    touch->SetColor(Color(1, 1, 1, 0));
    auto* logoButton = logo->AddComponent<Button>();
    logoButton->pressedColor = logoButton->normalColor;

    GameObject* note = b.Card(root, "Notification", "start/note_card", {0, 24}, {560, 260});
    // The text starts empty; the controller gets this label as messageText.
    Label* message = b.Text(note, "Message", "", 24, B::kCocoa, {0, 34}, {490, 140});
    Button* cont = b.TextButton(note, "Continue", "Continue", {0, -74});

    GameObject* cleared = b.Box(root, "ClearCacheNotice", {0, -140}, {470, 40});
    b.Picture(cleared, "start/notice");
    Label* clearedText = b.Text(cleared, "Text", SplashController::kCacheClearedText, 19, B::kCream, {0, 0}, {430, 32},
                                true);

    auto* splash = root->AddComponent<SplashController>();
    splash->objNotification = note;
    splash->objClearCacheNotice = cleared;
    splash->clearCacheText = clearedText;
    splash->messageText = message;
    splash->fadeOut = MakeFadeOut;
    // Both handlers keep this Ref instead of the bare pointer, so a click with no controller
    // behind it does nothing.
    Ref<SplashController> ref(splash);
    logoButton->onClick.AddUnowned([ref] {
        if (ref) ref->ButtonLogoTouch();
    });
    cont->onClick.AddUnowned([ref] {
        if (ref) ref->ButtonContinue();
    });
    return true;
}

// Three cookies in a row, each in a slot of its own so a hop moves it from there.
GameObject* Cookies(B& b, GameObject* parent, Vec2 centre) {
    GameObject* row = b.Box(parent, "Cookies", centre, {150, 40});
    static constexpr const char* kSlots[] = {"Slot1", "Slot2", "Slot3"};
    for (int i = 0; i < 3; ++i) {
        // The slots are centred at -46, 0 and 46. At 36 wide they leave gaps of 10 and span 128 of
        // the row's 150 units.
        GameObject* slot = b.Box(row, kSlots[i], {float(i - 1) * 46, 0}, {36, 36});
        b.Picture(b.Box(slot, "Cookie", {0, 0}, {36, 36}), "start/cookie");
    }
    return row;
}

// The Loading and Downloading boxes have the same centre and size, so their texts and bars would
// overlap if both were visible. AssetManager receives both containers, and the error card as a
// third.
bool BuildAssetLoading(Scene& s) {
    B b(s);
    GameObject* canvas = Root(b, "Canvas");
    b.Sign(canvas, "Sign", {0, 128}, 0.62f, false);
    Label* version = b.Text(canvas, "Version", "", 15, B::kCream, {305, -222}, {150, 26}, true);
    // The box reaches from 230 to 380, so right alignment keeps the end of the text at 380 however
    // long the version is.
    version->SetAlignment(Label::HorizontalAlign::Right, Label::VerticalAlign::Middle);

    GameObject* loading = b.Box(canvas, "Loading", {0, -30}, {520, 150});
    GameObject* cookies = Cookies(b, loading, {0, 46});
    b.Text(loading, "Text", "Warming up the ovens...", 28, B::kCocoa, {0, 2}, {500, 44}, true);
    Slider* loadedBar = b.Bar(loading, "Progress", {0, -44}, 420);

    GameObject* downloading = b.Box(canvas, "Downloading", {0, -30}, {520, 150});
    b.Text(downloading, "Text", "Fetching fresh ingredients...", 28, B::kCocoa, {0, 2}, {500, 44}, true);
    Slider* slider = b.Bar(downloading, "Progress", {0, -44}, 420);

    // The row hangs on the canvas and not in either box, so hiding Loading or Downloading leaves
    // it visible. Seven rolls 34 apart sit from -102 to 102.
    GameObject* rolls = b.Box(canvas, "Batches", {0, -116}, {7 * 34, 30});
    for (int i = 0; i < 7; ++i) b.Picture(b.Box(rolls, "Roll", {float(i - 3) * 34, 0}, {28, 28}), "start/roll_dough");

    GameObject* error = b.Card(canvas, "Error", "start/error_card", {0, -58}, {580, 220});
    Label* errorText = b.Text(error, "Text",
                              "The game content could not be loaded.\nCheck the connection and try again.", 23,
                              B::kCocoa, {0, 30}, {510, 96});
    Button* retry = b.TextButton(error, "Retry", "Try again", {0, -54});

    auto* sequence = canvas->AddComponent<LoadScene>();
    Ref<LoadScene> seqRef(sequence);
    retry->onClick.AddUnowned([seqRef] {
        if (seqRef) seqRef->retryButton();
    });
    auto* progress = canvas->AddComponent<LoadingProgress>();
    progress->sequence = sequence;
    progress->rolls = rolls;
    // This is the bar of the Loading box. The one in Downloading goes to AssetManager below, so
    // each bar has its own driver.
    progress->bar = loadedBar;
    progress->cookies = cookies;

    // The manager sits on an object made directly in the scene, outside the canvas. Its fields are
    // filled after AddComponent returns, so code that runs during the add sees them unset.
    GameObject* holder = s.CreateObject("AssetManager");
    auto* am = holder->AddComponent<AssetManager>();
    am->versionText = version;
    am->loadingContainer = loading;
    am->downloadingContainer = downloading;
    am->errorContainer = error;
    am->errorText = errorText;
    am->progressBar = slider;
    return true;
}

} // namespace

void RegisterStartScenes(Engine& engine, const std::string& afterLoading) {
    // The result is ignored on purpose: without the art folder the scenes still build and show
    // their plain colours.
    StartSceneBuilder::Prepare();
    engine.RegisterScene("Splash", BuildSplash);
    // The name is captured by value because the builder runs later, when the caller's string may
    // be gone.
    engine.RegisterScene("AssetLoadingScene", [afterLoading](Scene& s) {
        if (!BuildAssetLoading(s)) return false;
        if (LoadScene* sequence = s.FindFirst<LoadScene>(true)) sequence->mainScene = afterLoading;
        return true;
    });
}

} // namespace bakery
