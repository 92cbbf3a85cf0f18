/*
 * Builds the widgets of the start-up screens in code and supplies their pictures and animations.
 * Prepare registers two animation controllers and mounts the picture folder that the "start/"
 * sprites come from. The building methods stack: Box and FullScreen make placed objects, Picture
 * and Text put something visible on them, and TextButton, Card, Bar, Backdrop and Sign combine
 * these. Object names are a contract with the clips, whose tracks find their targets by path, such
 * as Logo/Treats; renaming a child here means changing its track too.
 */
#include "online/StartSceneBuilder.h"

#include <filesystem>
#include <memory>

#include "platform/anim/AnimationLibrary.h"
#include "platform/anim/Animator.h"
#include "platform/content/AssetStore.h"
#include "platform/scene/Scene.h"
#include "platform/storage/Settings.h"
#include "platform/system/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Slider.h"

namespace bakery {
namespace {

// The sprites "start/<name>" are read as textures/start/<name>.png; the longer
// mount name wins over the texture archive's, so the same pictures answer before
// and after it arrives.
constexpr const char* kMount = "textures/start";

// The splash builds itself up in a second and a half of the logo's seven: the sun
// comes up over the wall, the board pops, the awning drops onto it, the baked goods
// jump in, the ribbon unrolls and the line under it fades in. Everything but the
// counter starts clear, so the very first frame decodes and draws next to nothing:
// a window without a GPU pays for every picture it stretches over the screen. After
// that the splash stands still until it fades: an unchanged frame is not drawn.
constexpr const char* kSignIntro = R"({
  "states": [ { "name": "Intro", "clip": "Intro" } ],
  "defaultState": "Intro",
  "clips": { "Intro": { "length": 1.6, "tracks": [
    { "target": "Backdrop", "property": "alpha", "keyframes": [
      { "time": 0.02, "value": 0 }, { "time": 0.3, "value": 1 } ] },
    { "target": "Logo/Board", "property": "alpha", "keyframes": [
      { "time": 0.05, "value": 0 }, { "time": 0.3, "value": 1 } ] },
    { "target": "Logo/Board", "property": "scale", "keyframes": [
      { "time": 0.05, "value": 0.6, "easing": "easeOut" }, { "time": 0.4, "value": 1.06, "easing": "easeInOut" },
      { "time": 0.55, "value": 1 } ] },
    { "target": "Logo/AwningSlot/Awning", "property": "alpha", "keyframes": [
      { "time": 0.3, "value": 0 }, { "time": 0.45, "value": 1 } ] },
    { "target": "Logo/AwningSlot/Awning", "property": "anchoredPosition", "keyframes": [
      { "time": 0.3, "value": [0, 70], "easing": "easeIn" }, { "time": 0.6, "value": [0, 0], "easing": "easeOut" },
      { "time": 0.7, "value": [0, 6], "easing": "easeIn" }, { "time": 0.8, "value": [0, 0] } ] },
    { "target": "Logo/Treats", "property": "alpha", "keyframes": [
      { "time": 0.55, "value": 0 }, { "time": 0.7, "value": 1 } ] },
    { "target": "Logo/Treats", "property": "scale", "keyframes": [
      { "time": 0.55, "value": 0.3, "easing": "easeOut" }, { "time": 0.85, "value": 1.1, "easing": "easeInOut" },
      { "time": 1.0, "value": 1 } ] },
    { "target": "Logo/Ribbon", "property": "alpha", "keyframes": [
      { "time": 0.85, "value": 0 }, { "time": 0.95, "value": 1 } ] },
    { "target": "Logo/Ribbon", "property": "scale", "keyframes": [
      { "time": 0.85, "value": [0.15, 1], "easing": "easeOut" }, { "time": 1.2, "value": [1, 1] } ] },
    { "target": "Logo/Subtitle", "property": "alpha", "keyframes": [
      { "time": 1.15, "value": 0 }, { "time": 1.6, "value": 1 } ] }
  ] } }
})";

// Three cookies hop one after another while the archives are read.
constexpr const char* kCookies = R"({
  "states": [ { "name": "Hop", "clip": "Hop", "loop": true } ],
  "defaultState": "Hop",
  "clips": { "Hop": { "length": 1.2, "tracks": [
    { "target": "Slot1/Cookie", "property": "anchoredPosition", "keyframes": [
      { "time": 0, "value": [0, 0], "easing": "easeOut" }, { "time": 0.2, "value": [0, 16], "easing": "easeIn" },
      { "time": 0.4, "value": [0, 0] } ] },
    { "target": "Slot2/Cookie", "property": "anchoredPosition", "keyframes": [
      { "time": 0.2, "value": [0, 0], "easing": "easeOut" }, { "time": 0.4, "value": [0, 16], "easing": "easeIn" },
      { "time": 0.6, "value": [0, 0] } ] },
    { "target": "Slot3/Cookie", "property": "anchoredPosition", "keyframes": [
      { "time": 0.4, "value": [0, 0], "easing": "easeOut" }, { "time": 0.6, "value": [0, 16], "easing": "easeIn" },
      { "time": 0.8, "value": [0, 0] } ] }
  ] } }
})";

} // namespace

void StartSceneBuilder::Animate(GameObject* o, const char* controller) {
    // Named before it wakes, so its first pose is there on the first frame.
    auto animator = std::make_unique<Animator>();
    animator->controller = controller;
    // Ownership passes to the object here, so the local pointer is empty afterwards.
    o->Attach(std::move(animator));
}

// Looks beside the program first, then in an installed tree: for a program in /opt/game/bin the
// second place is /opt/game/share/bakery/start-art. When neither exists the first path is still
// returned, so the warning in Prepare can name a folder.
std::string StartSceneBuilder::ArtFolder() {
    namespace fs = std::filesystem;
    const fs::path program = Settings::ProgramDir();
    // With an error code is_directory does not throw; a folder that cannot be examined counts as
    // missing.
    std::error_code ec;
    for (const fs::path& dir : {program / "start-art", program.parent_path() / "share/bakery/start-art"})
        if (fs::is_directory(dir, ec)) return dir.lexically_normal().string();
    return (program / "start-art").string();
}

// The result speaks only of the pictures. A controller text that fails to load is logged and does
// not change it.
bool StartSceneBuilder::Prepare() {
    AnimationLibrary& animations = AnimationLibrary::Global();
    // std::pair turns the literals into plain pointers, so both pairs have one type although the
    // file names differ in length; the braced list needs that. LoadingProgress asks for the second
    // controller by its default name, start_cookies.
    for (const auto& [file, text] :
         {std::pair{"start_sign.json", kSignIntro}, std::pair{"start_cookies.json", kCookies}})
        if (const std::string error = animations.AddFromJson(file, text); !error.empty()) Log::Error(error);
    const std::string folder = ArtFolder();
    if (AssetStore::Current().MountFolder(kMount, folder)) return true;
    Log::Warning("No start-up pictures in " + folder + ": the first screens are drawn plain");
    return false;
}

// Sets only position and size and leaves the anchors as CreateObject made them, so the centre is
// an offset from that anchor. Positive y is up: Sign puts its subtitle at -120, under the board at
// 14.
GameObject* StartSceneBuilder::Box(GameObject* parent, const char* name, Vec2 centre, Vec2 size) {
    GameObject* o = scene_.CreateObject(name, parent);
    o->rect.SetAnchoredPosition(centre);
    o->rect.SetSizeDelta(size);
    return o;
}

// Zero insets tie the object to its parent's edges, so it covers the screen only under a parent
// that does.
GameObject* StartSceneBuilder::FullScreen(GameObject* parent, const char* name) {
    GameObject* o = scene_.CreateObject(name, parent);
    o->rect.SetInset(0, 0, 0, 0);
    return o;
}

// Pictures ignore touches by default, so decoration does not take a tap meant for something else.
// TextButton and Card switch touches back on through the returned pointer.
Image* StartSceneBuilder::Picture(GameObject* o, const std::string& sprite) {
    auto* img = o->AddComponent<Image>();
    img->sprite = sprite;
    img->raycastTarget = false;
    return img;
}

// The size is an upper limit: the text wraps inside the box and shrinks when it still does not
// fit, so longer wording needs no new layout.
Label* StartSceneBuilder::Text(GameObject* parent, const char* name, const std::string& text, float size, Color colour,
                               Vec2 centre, Vec2 box, bool bold) {
    GameObject* o = Box(parent, name, centre, box);
    auto* l = o->AddComponent<Label>();
    l->SetText(text);
    l->SetFont(bold ? kTitleFont : kBodyFont);
    l->SetFontSize(size);
    l->SetColor(colour);
    l->SetWrap(true);
    l->SetShrinkToFit(true);
    l->SetAlignment(Label::HorizontalAlign::Center, Label::VerticalAlign::Middle);
    l->raycastTarget = false;
    return l;
}

// The picture takes the touches and the label none, so a tap on the words still counts for the
// button. No action is connected here; the caller does that with the returned Button.
Button* StartSceneBuilder::TextButton(GameObject* parent, const char* name, const std::string& text, Vec2 centre) {
    GameObject* o = Box(parent, name, centre, {220, 58});
    Picture(o, "start/button")->raycastTarget = true;
    auto* b = o->AddComponent<Button>();
    // 196 of 220 leaves 12 on each side. The label sits 2 above the middle, so 44 of 58 leaves 5
    // above it and 9 below.
    Label* l = Text(o, "Label", text, 24, kCream, {0, 2}, {196, 44}, true);
    l->SetOutline(1.5f);
    l->SetOutlineColor(Color(0.61f, 0.35f, 0.05f, 1));
    return b;
}

GameObject* StartSceneBuilder::Card(GameObject* parent, const char* name, const std::string& sprite, Vec2 centre,
                                    Vec2 size) {
    GameObject* o = Box(parent, name, centre, size);
    // Takes touches so that a tap on the card does not reach what lies behind it.
    Picture(o, sprite)->raycastTarget = true;
    return o;
}

// The Slider on the track holds the value and its change event passes it to the fill, so callers
// only set the slider: 0.5 becomes a fill amount of 0.5.
Slider* StartSceneBuilder::Bar(GameObject* parent, const char* name, Vec2 centre, float width) {
    GameObject* track = Box(parent, name, centre, {width, 28});
    Picture(track, "start/bar_track");
    // The fill runs inside the track's rim.
    GameObject* fill = scene_.CreateObject("Fill", track);
    // An inset of 4 leaves a fill 20 high in the 28 high track, and 292 wide when the bar is 300.
    fill->rect.SetInset(4, 4, 4, 4);
    Image* shown = Picture(fill, "start/bar_fill");
    shown->SetFillMethod(Image::FillMethod::Horizontal);
    // Set by hand, since the handler below runs only on a change.
    shown->SetFillAmount(0);
    auto* slider = track->AddComponent<Slider>();
    // The bar only shows progress, so the player must not be able to drag it.
    slider->interactable = false;
    // The handler holds a Ref instead of the raw pointer: if the fill is gone when the value
    // changes, Get gives null and nothing happens.
    slider->onValueChanged.AddUnowned([ref = Ref<Image>(shown)](float value) {
        if (Image* img = ref.Get()) img->SetFillAmount(value);
    });
    return slider;
}

// kSignIntro fades the object named Backdrop. Counter has no track, so it shows from the first
// frame.
void StartSceneBuilder::Backdrop(GameObject* root) {
    Picture(FullScreen(root, "Backdrop"), "start/backdrop");
    GameObject* counter = scene_.CreateObject("Counter", root);
    // The anchors span the parent's lower edge and the pivot sits on it, so a width delta of 0
    // means the parent's full width at any screen size, with the strip standing 72 high.
    counter->rect.SetAnchorMin({0, 0});
    counter->rect.SetAnchorMax({1, 0});
    counter->rect.SetPivot({0.5f, 0});
    counter->rect.SetSizeDelta({0, 72});
    Picture(counter, "start/counter");
}

// Children use fixed offsets in a 420 by 270 space, and the scale on the root resizes them
// together: 0.5 gives 210 by 135. The tracks of kSignIntro look for the name Logo, so a sign named
// otherwise is not moved by that clip.
GameObject* StartSceneBuilder::Sign(GameObject* parent, const char* name, Vec2 centre, float scale, bool full) {
    GameObject* sign = Box(parent, name, centre, {420, 270});
    sign->rect.SetLocalScale({scale, scale});
    // The parts overlap on purpose of layout: the board spans -71 to 99 in height, the awning slot
    // 66 to 130 and the ribbon -104 to -28, covering its upper and lower edges.
    Picture(Box(sign, "Board", {0, 14}, {340, 170}), "start/board");
    Picture(Box(sign, "Treats", {0, 10}, {250, 100}), "start/treats");
    // The clip ends the awning's own position at [0, 0], so the slot holds its place on the sign.
    // Without the slot the awning would land at the sign's centre instead of at 98; with it, the
    // drop starts 70 higher, at 168.
    GameObject* awning = Box(sign, "AwningSlot", {0, 98}, {380, 64});
    Picture(Box(awning, "Awning", {0, 0}, {380, 64}), "start/awning");
    GameObject* ribbon = Box(sign, "Ribbon", {0, -66}, {420, 76});
    Picture(ribbon, "start/ribbon");
    // A child of the ribbon, so the clip's scale track unrolls the title together with it.
    Label* title = Text(ribbon, "Title", "Bakery", 42, kCream, {0, 5}, {300, 46}, true);
    title->SetOutline(2);
    title->SetOutlineColor(Color(0.48f, 0.16f, 0.10f, 1));
    // Made for both sizes and only switched off on the smaller sign, so the path to Subtitle
    // exists either way. Its box ends at -135, exactly the sign's lower edge.
    Label* subtitle = Text(sign, "Subtitle", "fresh every morning", 20, kCrust, {0, -120}, {360, 30}, true);
    // Too small to read on the smaller sign.
    if (!full) subtitle->GetGameObject()->SetActive(false);
    return sign;
}

} // namespace bakery
