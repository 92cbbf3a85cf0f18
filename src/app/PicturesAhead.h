#pragma once
#include <cstdint>
#include <memory>
#include <string>

namespace bakery {

class Renderer;
class SceneDrawer;
class SpritePrefetch;

// The window's start-up pictures: the first frame of the scene after loading is
// noted (PictureList, in the cache folder) and at the next start its pictures
// are made while the splash plays, from the cached archive the loading screen
// then takes as it is. Used only where the textures archive loaded is the one
// noted: another variant or new content is decoded as the frame asks.
class PicturesAhead {
public:
    PicturesAhead();
    ~PicturesAhead();
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    // Before each frame is drawn; `shown` is the scene on screen (empty before the first).
    void BeforeDraw(const std::string& scene, const std::string& shown, Renderer& renderer, SceneDrawer& drawer);
    // After a scene's first frame reached the screen, `previous` the one before it.
    void Shown(const std::string& scene, const std::string& previous, Renderer& renderer, const SceneDrawer& drawer);

    // The pictures adopted so far.
    uint64_t Adopted() const { return adopted_; }

    static std::string ListPath();

private:
    std::unique_ptr<SpritePrefetch> prefetch_;
    bool tried_ = false;
    uint64_t adopted_ = 0;
};

} // namespace bakery
