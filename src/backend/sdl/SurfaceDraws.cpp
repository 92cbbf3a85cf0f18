#include "backend/sdl/SurfaceDraws.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "backend/sdl/SurfaceBlend.h"

namespace bakery {
namespace {

// The byte of each channel of a 32-bit surface with 8 bits a channel; false for any other.
bool BytesOf(const SDL_PixelFormat* f, PixelBytes& bytes) {
    if (f->BytesPerPixel != 4 || SDL_ISPIXELFORMAT_INDEXED(f->format)) return false;
    auto at = [](Uint32 mask) {
        for (int k = 0; k < 4; ++k)
            if (mask == Uint32(0xFF) << (8 * k)) return k;
        return -1;
    };
    bytes = {at(f->Rmask), at(f->Gmask), at(f->Bmask), f->Amask ? at(f->Amask) : -1};
    return bytes.r >= 0 && bytes.g >= 0 && bytes.b >= 0 && (f->Amask == 0 || bytes.a >= 0);
}

PixelBlock BlockAt(SDL_Surface* s, const PixelBytes& bytes, const SDL_Rect& r) {
    return {static_cast<uint8_t*>(s->pixels) + r.y * s->pitch + r.x * 4, s->pitch, r.w, r.h, bytes};
}

// The clip as SDL sets it on the surface: inside its bounds.
SDL_Rect SurfaceClip(const SDL_Surface* target, const SDL_Rect& clip) {
    const SDL_Rect bounds{0, 0, target->w, target->h};
    SDL_Rect r{};
    if (!SDL_IntersectRect(&clip, &bounds, &r)) return {};
    return r;
}

// An unstretched picture's part and place inside the clip, as SDL_UpperBlit cuts them.
bool CutUnstretched(SDL_Rect& src, SDL_Rect& dst, const SDL_Rect& clip) {
    int w = src.w, h = src.h;
    if (int dx = clip.x - dst.x; dx > 0) w -= dx, dst.x += dx, src.x += dx;
    if (int dx = dst.x + w - clip.x - clip.w; dx > 0) w -= dx;
    if (int dy = clip.y - dst.y; dy > 0) h -= dy, dst.y += dy, src.y += dy;
    if (int dy = dst.y + h - clip.y - clip.h; dy > 0) h -= dy;
    src.w = dst.w = w;
    src.h = dst.h = h;
    return w > 0 && h > 0;
}

// A stretched picture's part and place inside the clip, as SDL's scaled blit
// cuts them (in doubles, rounded at the end; the source lies inside its surface).
bool CutStretched(SDL_Rect& src, SDL_Rect& dst, const SDL_Rect& clip, int srcW, int srcH) {
    const double scaleW = double(dst.w) / src.w, scaleH = double(dst.h) / src.h;
    double sx0 = src.x, sy0 = src.y, sx1 = sx0 + src.w, sy1 = sy0 + src.h;
    double dx0 = dst.x - clip.x, dy0 = dst.y - clip.y, dx1 = dx0 + dst.w, dy1 = dy0 + dst.h;
    if (dx0 < 0) sx0 -= dx0 / scaleW, dx0 = 0;
    if (dx1 > clip.w) sx1 -= (dx1 - clip.w) / scaleW, dx1 = clip.w;
    if (dy0 < 0) sy0 -= dy0 / scaleH, dy0 = 0;
    if (dy1 > clip.h) sy1 -= (dy1 - clip.h) / scaleH, dy1 = clip.h;
    dx0 += clip.x, dx1 += clip.x, dy0 += clip.y, dy1 += clip.y;
    SDL_Rect s{int(std::round(sx0)), int(std::round(sy0)), int(std::round(sx1 - sx0)), int(std::round(sy1 - sy0))};
    SDL_Rect d{int(std::round(dx0)), int(std::round(dy0)), int(std::round(dx1 - dx0)), int(std::round(dy1 - dy0))};
    const SDL_Rect whole{0, 0, srcW, srcH};
    if (!SDL_IntersectRect(&whole, &s, &src)) src = {};
    if (!SDL_IntersectRect(&clip, &d, &dst)) dst = {};
    return dst.w > 0 && dst.h > 0 && src.w > 0 && src.h > 0;
}

} // namespace

bool SurfaceDraws::Fill(SDL_Renderer* renderer, SDL_Surface* target, const SDL_Rect& clip, const SDL_FRect& rect,
                        uint8_t r, uint8_t g, uint8_t b, uint8_t a) {
    PixelBytes bytes;
    if (!target || !BytesOf(target->format, bytes)) return false;
    // The software renderer's own rounding of a fill: truncated, at least a pixel.
    const SDL_Rect queued{int(rect.x), int(rect.y), std::max(int(rect.w), 1), std::max(int(rect.h), 1)};
    const SDL_Rect surfaceClip = SurfaceClip(target, clip);
    SDL_Rect area{};
    if (!SDL_IntersectRect(&queued, &surfaceClip, &area)) return true;
    SDL_RenderFlush(renderer);
    BlendFill(BlockAt(target, bytes, area), {r, g, b, a});
    return true;
}

bool SurfaceDraws::Copy(SDL_Renderer* renderer, SDL_Surface* target, const SDL_Rect& clip, SDL_Texture* texture,
                        const SDL_Rect& source, const SDL_FRect& destination, const uint8_t mod[4], bool blend) {
    PixelBytes bytes;
    Uint32 format = 0;
    int texW = 0, texH = 0;
    SDL_ScaleMode scaling = SDL_ScaleModeNearest;
    if (!target || !BytesOf(target->format, bytes) || SDL_QueryTexture(texture, &format, nullptr, &texW, &texH) != 0 ||
        format != SDL_PIXELFORMAT_ARGB8888 || SDL_GetTextureScaleMode(texture, &scaling) != 0 ||
        scaling != SDL_ScaleModeLinear)
        return false;
    const bool tinted = (mod[0] & mod[1] & mod[2] & mod[3]) != 255;
    SDL_Rect src = source, dst{int(destination.x), int(destination.y), int(destination.w), int(destination.h)};
    if (dst.w <= 0 || dst.h <= 0 || src.x < 0 || src.y < 0 || src.x + src.w > texW || src.y + src.h > texH)
        return false;
    const bool stretched = src.w != dst.w || src.h != dst.h;
    // Unstretched and untinted, SDL's own blits are quick already, and so is a
    // stretch straight into a surface of the picture's format; stretched past
    // the surface's edge, SDL takes a path of its own.
    if (!stretched && !tinted) return false;
    if (stretched && ((!tinted && !blend && target->format->format == format) || dst.x < 0 || dst.y < 0 ||
                      dst.x + dst.w > target->w || dst.y + dst.h > target->h))
        return false;
    const SDL_Rect surfaceClip = SurfaceClip(target, clip);
    if (stretched ? !CutStretched(src, dst, surfaceClip, texW, texH) : !CutUnstretched(src, dst, surfaceClip))
        return true;

    void* pixels = nullptr;
    int pitch = 0;
    SDL_RenderFlush(renderer);
    if (SDL_LockTexture(texture, nullptr, &pixels, &pitch) != 0) return false;
    const Tint tint{mod[0], mod[1], mod[2], mod[3]};
    const PixelBytes argb{2, 1, 0, 3};
    bool drawn = true;
    if (!stretched) {
        TintedCopy({static_cast<uint8_t*>(pixels) + src.y * pitch + src.x * 4, pitch, src.w, src.h, argb},
                   BlockAt(target, bytes, dst), tint, blend);
    } else {
        // Exactly as large as the largest so far: a vector's doubling would hold twice that.
        const size_t pixelsWanted = size_t(dst.w) * size_t(dst.h);
        if (pixelsWanted > stretched_.capacity()) stretched_.reserve(pixelsWanted);
        stretched_.resize(pixelsWanted);
        SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormatFrom(pixels, texW, texH, 32, pitch, format);
        SDL_Surface* made = SDL_CreateRGBSurfaceWithFormatFrom(stretched_.data(), dst.w, dst.h, 32, dst.w * 4, format);
        drawn = whole && made && SDL_SoftStretchLinear(whole, &src, made, nullptr) == 0;
        if (drawn && tinted) {
            TintedCopy({static_cast<uint8_t*>(made->pixels), made->pitch, dst.w, dst.h, argb},
                       BlockAt(target, bytes, dst), tint, blend);
        } else if (drawn) {
            SDL_SetSurfaceBlendMode(made, blend ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
            SDL_Rect all{0, 0, dst.w, dst.h};
            drawn = SDL_LowerBlit(made, &all, target, &dst) == 0;
        }
        SDL_FreeSurface(made);
        SDL_FreeSurface(whole);
    }
    SDL_UnlockTexture(texture);
    return drawn;
}

} // namespace bakery
