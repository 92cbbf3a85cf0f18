#pragma once
#include <cstdint>
#include <vector>

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace bakery {

// The draws SDL's software renderer makes slowest, made instead straight into
// the surface it draws into, with the bytes it would give: a translucent fill,
// a tinted or fading picture, and a picture stretched with blending, which SDL
// stretches into a new surface each time (allocated, cleared, freed) before it
// blends it. The renderer's queue is flushed first, so they land in order.
//
// Each call says false, having drawn nothing, where it cannot give SDL's bytes
// (a format it does not know, a picture reaching past the surface's edge); the
// caller then leaves the draw to SDL.
class SurfaceDraws {
public:
    // `clip` is the rectangle the renderer clips to, in the surface's pixels.
    bool Fill(SDL_Renderer* renderer, SDL_Surface* target, const SDL_Rect& clip, const SDL_FRect& rect, uint8_t r,
              uint8_t g, uint8_t b, uint8_t a);
    // `texture` must be a streaming one, for its pixels; `mod` the colour and
    // alpha it is drawn with, `blend` whether it is blended.
    bool Copy(SDL_Renderer* renderer, SDL_Surface* target, const SDL_Rect& clip, SDL_Texture* texture,
              const SDL_Rect& source, const SDL_FRect& destination, const uint8_t mod[4], bool blend);

private:
    // Where a stretched picture is made before it is blended: kept, as its
    // pages are what a new surface per draw cost.
    std::vector<uint32_t> stretched_;
};

} // namespace bakery
