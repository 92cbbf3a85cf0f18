#include "online/StartScenes.h"

#include <memory>

#include "online/AssetManager.h"
#include "online/SplashController.h"
#include "platform/runtime/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"
#include "ui/Fade.h"

namespace bakery {
namespace {

constexpr Color kCream{0.99f, 0.95f, 0.86f, 1};
constexpr Color kCrust{0.62f, 0.36f, 0.18f, 1};
constexpr Color kChocolate{0.32f, 0.18f, 0.10f, 1};
constexpr Color kPanel{1.0f, 0.99f, 0.96f, 1};

// A box by its centre and size in the parent.
GameObject* Box(Scene& s, GameObject* parent, const char* name, Vec2 centre, Vec2 size) {
    GameObject* o = s.CreateObject(name, parent);
    o->rect.anchoredPosition = centre;
    o->rect.sizeDelta = size;
    return o;
}

Image* Fill(GameObject* o, Color c) {
    auto* img = o->AddComponent<Image>();
    img->SetColor(c);
    return img;
}

Label* Text(Scene& s, GameObject* parent, const char* name, const std::string& text, float size, Color c,
            Vec2 centre, Vec2 box) {
    GameObject* o = Box(s, parent, name, centre, box);
    auto* l = o->AddComponent<Label>();
    l->SetText(text);
    l->SetFont("DejaVuSans");
    l->SetFontSize(size);
    l->SetColor(c);
    l->SetWrap(true);
    l->SetAlignment(Label::HorizontalAlign::Center, Label::VerticalAlign::Middle);
    l->raycastTarget = false;
    return l;
}

Button* TextButton(Scene& s, GameObject* parent, const char* name, const std::string& text, Vec2 centre) {
    GameObject* o = Box(s, parent, name, centre, {220, 56});
    Fill(o, kCrust);
    auto* b = o->AddComponent<Button>();
    Text(s, o, "Label", text, 24, kCream, {0, 0}, {210, 50});
    return b;
}

GameObject* FullScreen(Scene& s, GameObject* parent, const char* name) {
    GameObject* o = s.CreateObject(name, parent);
    o->rect.SetInset(0, 0, 0, 0);
    return o;
}

void MakeFadeOut(GameObject& parent) {
    GameObject* o = parent.CreateChild("FadeOut");
    // Set up before it wakes: it paints its first frame from `start` at once.
    auto f = std::make_unique<Fade>();
    f->start = 0;
    f->end = 1;
    f->duration = SplashController::kFadeSeconds;
    o->Attach(std::move(f));
}

bool BuildSplash(Scene& s) {
    GameObject* root = FullScreen(s, nullptr, "Splash");
    Fill(root, kCream);

    GameObject* logo = Box(s, root, "Logo", {0, 40}, {360, 200});
    Fill(logo, kCrust);
    auto* logoButton = logo->AddComponent<Button>();
    logoButton->pressedColor = logoButton->normalColor;
    GameObject* inner = Box(s, logo, "Inner", {0, 0}, {340, 180});
    Fill(inner, kPanel)->raycastTarget = false;
    Text(s, logo, "Title", "Bakery", 64, kChocolate, {0, 18}, {330, 90});
    Text(s, logo, "Subtitle", "fresh every morning", 22, kCrust, {0, -48}, {330, 40});

    GameObject* note = Box(s, root, "Notification", {0, 0}, {560, 300});
    Fill(note, kPanel);
    Label* message = Text(s, note, "Message", "", 24, kChocolate, {0, 40}, {520, 180});
    Button* cont = TextButton(s, note, "Continue", "Continue", {0, -100});

    GameObject* cleared = Box(s, root, "ClearCacheNotice", {0, -160}, {500, 40});
    Label* clearedText =
        Text(s, cleared, "Text", SplashController::kCacheClearedText, 20, kChocolate, {0, 0}, {500, 40});

    auto* splash = root->AddComponent<SplashController>();
    splash->objNotification = note;
    splash->objClearCacheNotice = cleared;
    splash->clearCacheText = clearedText;
    splash->messageText = message;
    splash->fadeOut = MakeFadeOut;
    Ref<SplashController> ref(splash);
    logoButton->onClick.AddUnowned([ref] {
        if (ref) ref->ButtonLogoTouch();
    });
    cont->onClick.AddUnowned([ref] {
        if (ref) ref->ButtonContinue();
    });
    return true;
}

bool BuildAssetLoading(Scene& s) {
    GameObject* canvas = FullScreen(s, nullptr, "Canvas");
    Fill(canvas, kCream);
    Label* version = Text(s, canvas, "Version", "", 16, kCrust, {310, -220}, {160, 30});

    GameObject* loading = Box(s, canvas, "Loading", {0, 0}, {500, 80});
    Text(s, loading, "Text", "Warming up the ovens...", 30, kChocolate, {0, 0}, {500, 60});

    GameObject* downloading = Box(s, canvas, "Downloading", {0, 0}, {520, 160});
    Text(s, downloading, "Text", "Fetching fresh ingredients...", 28, kChocolate, {0, 40}, {500, 50});
    GameObject* bar = Box(s, downloading, "Progress", {0, -30}, {420, 26});
    Fill(bar, kPanel);
    GameObject* fill = s.CreateObject("Fill", bar);
    fill->rect.anchorMin = {0, 0};
    fill->rect.anchorMax = {0, 1};
    fill->rect.pivot = {0, 0.5f};
    fill->rect.sizeDelta = {0, 0};
    Fill(fill, kCrust)->raycastTarget = false;
    auto* slider = bar->AddComponent<Slider>();
    slider->interactable = false;
    slider->fillRect = fill;

    GameObject* error = Box(s, canvas, "Error", {0, 0}, {560, 220});
    Fill(error, kPanel);
    Label* errorText = Text(s, error, "Text",
                            "The game content could not be loaded.\nCheck the connection and try again.", 24,
                            kChocolate, {0, 40}, {520, 110});
    Button* retry = TextButton(s, error, "Retry", "Try again", {0, -60});

    auto* sequence = canvas->AddComponent<LoadScene>();
    Ref<LoadScene> seqRef(sequence);
    retry->onClick.AddUnowned([seqRef] {
        if (seqRef) seqRef->retryButton();
    });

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
    engine.RegisterScene("Splash", BuildSplash);
    engine.RegisterScene("AssetLoadingScene", [afterLoading](Scene& s) {
        if (!BuildAssetLoading(s)) return false;
        if (LoadScene* sequence = s.FindFirst<LoadScene>(true)) sequence->mainScene = afterLoading;
        return true;
    });
}

} // namespace bakery
