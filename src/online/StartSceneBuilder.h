#pragma once
#include <string>

#include "platform/scene/Color.h"
#include "platform/scene/Vec2.h"

namespace bakery {

class Button;
class GameObject;
class Image;
class Label;
class Scene;
class Slider;

// Builds the pieces the two start scenes share: the sunny backdrop with the shop
// counter, the sign with the title, cards, buttons and bars. Their pictures come
// from the start-up art folder beside the program (sprites "start/..."), which is
// there before any archive is; positions are centres in the parent, in layout units.
class StartSceneBuilder {
public:
    static constexpr const char* kTitleFont = "DejaVuSans-Bold";
    static constexpr const char* kBodyFont = "DejaVuSans";
    static constexpr Color kCream{1.0f, 0.97f, 0.90f, 1};
    static constexpr Color kCocoa{0.35f, 0.20f, 0.09f, 1};
    static constexpr Color kCrust{0.55f, 0.32f, 0.14f, 1};

    // Makes the start-up pictures and animations available; once per program run
    // is enough, again is harmless. False (logged) when the art folder is missing:
    // the scenes still work, on their plain colours.
    static bool Prepare();
    // Where the start-up pictures are looked for: beside the program (a build tree),
    // then in share/bakery of the prefix it runs from.
    static std::string ArtFolder();

    explicit StartSceneBuilder(Scene& scene) : scene_(scene) {}

    GameObject* Box(GameObject* parent, const char* name, Vec2 centre, Vec2 size);
    GameObject* FullScreen(GameObject* parent, const char* name);
    static void Animate(GameObject* o, const char* controller);
    Image* Picture(GameObject* o, const std::string& sprite);
    Label* Text(GameObject* parent, const char* name, const std::string& text, float size, Color colour, Vec2 centre,
                Vec2 box, bool bold = false);
    Button* TextButton(GameObject* parent, const char* name, const std::string& text, Vec2 centre);
    // A paper card that takes the touches landing on it; each card has a picture
    // of its own size, so its rounded corners stay round.
    GameObject* Card(GameObject* parent, const char* name, const std::string& sprite, Vec2 centre, Vec2 size);
    // A track whose fill is shown from the left up to the slider's value (cut, not
    // squeezed, so its rounded end keeps its shape); not for the player to drag.
    Slider* Bar(GameObject* parent, const char* name, Vec2 centre, float width);
    // The sunny wall and the counter along the bottom, over the cream of `root`.
    void Backdrop(GameObject* root);
    // The shop sign: awning, board with the baked goods, the title on its ribbon and,
    // `full`, the line under it.
    GameObject* Sign(GameObject* parent, const char* name, Vec2 centre, float scale, bool full);
    // The splash's intro plays on its root: it needs the backdrop and the sign "Logo".
    static constexpr const char* kSplashIntro = "start_sign";

private:
    Scene& scene_;
};

} // namespace bakery
