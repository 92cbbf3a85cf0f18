/*
 * Draws layout rectangles, pictures and text through SDL, into a window or an offscreen surface.
 * Textures sit in slots reached by handles with a generation, and Store is where each one enters.
 * A full frame starts with BeginFrame, a partial one with BeginPartialFrame and a DrawArea for
 * each region; draws follow, and EndFrame shows the result. Draws honour the top of the clip stack
 * and map layout units to pixels through mapping_. Plain copies and translucent fills are offered
 * to direct_ first, and SDL draws what it declines.
 */
#include "backend/sdl/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "backend/sdl/WindowRenderDriver.h"
#include "platform/render/PngCodec.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

// Clamped before the cast, since a value outside 0..255 does not fit the byte. 0.5 gives 127.5,
// which rounds to 128.
uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}; }

void SetError(std::string* error, const std::string& text) {
    if (error) *error = text;
}

// Whether any pixel lets what is under it show through.
bool SurfaceOpaque(SDL_Surface* surface) {
    const SDL_PixelFormat* f = surface->format;
    // A colour key makes pixels transparent without any alpha channel, so it is checked first.
    if (SDL_HasColorKey(surface)) return false;
    // No alpha mask means opaque, except for palette formats, whose palette entries can carry
    // alpha of their own.
    if (!SDL_ISPIXELFORMAT_INDEXED(f->format) && f->Amask == 0) return true;
    SDL_Surface* rgba = surface;
    if (f->BytesPerPixel != 4 || f->Amask == 0) rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    // When the conversion fails the answer is "not opaque": blending an opaque picture costs time
    // but looks the same, while copying a translucent one would look wrong.
    if (!rgba) return false;
    const Uint32 mask = rgba->format->Amask;
    bool opaque = true;
    for (int y = 0; opaque && y < rgba->h; ++y) {
        // Rows are stepped by the pitch in bytes, as a row may be padded beyond its pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch);
        for (int x = 0; x < rgba->w; ++x)
            if ((row[x] & mask) != mask) {
                opaque = false;
                break;
            }
    }
    if (rgba != surface) SDL_FreeSurface(rgba);
    return opaque;
}

constexpr float kPi = 3.14159265358979f;

// Angles run counterclockwise from the right with v up, so Top is a quarter turn and Bottom minus
// a quarter.
float StartAngle(FillOrigin origin) {
    switch (origin) {
    case FillOrigin::Right: return 0;
    case FillOrigin::Top: return kPi * 0.5f;
    case FillOrigin::Left: return kPi;
    case FillOrigin::Bottom: break;
    }
    return -kPi * 0.5f;
}

// Where a ray from the centre of the unit square at `angle` leaves it, in
// coordinates 0..1 with v up. The square is treated as a square whatever the
// rectangle's shape, so the corners sit at the diagonals.
Vec2 SquareEdge(float angle) {
    float dx = std::cos(angle), dy = std::sin(angle);
    float m = std::max(std::fabs(dx), std::fabs(dy));
    // Dividing by the larger component pushes the point out to the edge: angle 0 gives (1, 0.5),
    // and 45 degrees gives (1, 1). Sine and cosine are never both zero, so neither is the divisor.
    return {0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
}

} // namespace

// Takes ownership of both pointers. A null target means the renderer draws into a window.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target) : renderer_(renderer), target_(target) {
    RefreshOutputSize();
    slots_.push_back({}); // index 0 is never handed out
}

// The order matters: textures belong to the renderer, and a software renderer draws into the
// target surface, so the surface goes last.
SdlRenderer::~SdlRenderer() {
    for (auto& slot : slots_)
        if (slot.texture) SDL_DestroyTexture(slot.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (target_) SDL_FreeSurface(target_);
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateForWindow(SDL_Window* window, bool vsync, std::string* error) {
    SDL_Renderer* r = nullptr;
    // A driver named by SDL's hint wins over our own choice. If the software renderer cannot be
    // made here, the accelerated attempt below still runs.
    if (!SDL_GetHint(SDL_HINT_RENDER_DRIVER) && ChooseWindowRenderDriver() == WindowRenderDriver::Software) {
        // Straight into the window's own pixels: left to itself SDL would put a GL
        // texture between them, bringing back the very driver this avoids.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0));
    if (!r) {
        Log::Warning(std::string("No accelerated renderer, drawing in software: ") + SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        SetError(error, std::string("Cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(r, &info);
    const std::string name = info.name ? info.name : "unnamed";
    auto made = std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr));
    // The software renderer claims vsync but copies into the window at once.
    made->presentsWait_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0 && name != "software";
    // Taken from the driver SDL really gave and not from the branch above, because a hint or the
    // fallback can also end in the software renderer.
    made->windowSurface_ = name == "software";
    made->keepsFrame_ = made->windowSurface_;
    Log::Info("Drawing with the " + name + " renderer" +
              (made->presentsWait_ ? ", presents paced by the display" : ""));
    return made;
}

// A scale below 1 counts as 1; scale 2 gives 1600 x 960.
std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int scale, std::string* error) {
    scale = std::max(scale, 1);
    return CreateOffscreen(800 * scale, 480 * scale, error);
}

std::unique_ptr<SdlRenderer> SdlRenderer::CreateOffscreen(int width, int height, std::string* error) {
    if (width <= 0 || height <= 0) {
        SetError(error, "Offscreen size must be positive");
        return nullptr;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        SetError(error, std::string("Cannot create the offscreen surface: ") + SDL_GetError());
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        SetError(error, std::string("Cannot create the software renderer: ") + SDL_GetError());
        // Nothing owns the surface until the SdlRenderer is constructed, so this failure path
        // frees it.
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface));
}

void SdlRenderer::RefreshOutputSize() {
    int w = 0, h = 0;
    if (target_) {
        w = target_->w;
        h = target_->h;
    } else if (SDL_GetRendererOutputSize(renderer_, &w, &h) != 0) {
        // With no size to be had, the last mapping stays in use.
        return;
    }
    if (w != mapping_.Output().w || h != mapping_.Output().h) mapping_ = LayoutMapping(w, h);
}

// Takes ownership of the texture and hands out the handle that reaches it. Freed slots are reused
// before the list grows.
TextureHandle SdlRenderer::Store(SDL_Texture* texture, PixelSize size, bool opaque) {
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    uint32_t index;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        index = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& slot = slots_[index];
    slot.texture = texture;
    slot.size = size;
    slot.opaque = opaque;
    // Must agree with the blend mode set above, since SetBlended skips the SDL call when this flag
    // already matches.
    slot.blended = true;
    // Each pixel counts as four bytes whatever the texture's format: 100 x 50 adds 20000.
    liveBytes_ += uint64_t(size.w) * uint64_t(size.h) * 4;
    peakBytes_ = std::max(peakBytes_, liveBytes_);
    // A reused slot gets a new generation, so old handles to it stop working: if slot 3 goes from
    // generation 5 to 6, the handle {3, 5} finds nothing. Zero is skipped when the counter wraps.
    if (++slot.generation == 0) slot.generation = 1;
    return {index, slot.generation};
}

// Takes ownership of the surface and frees it whether or not a texture comes of it.
TextureHandle SdlRenderer::AdoptSurface(SDL_Surface* surface, std::string* error) {
    if (!surface) {
        SetError(error, "No surface");
        return {};
    }
    // The software renderer's textures are made streaming, so that SurfaceDraws
    // can read their pixels.
    SDL_Texture* texture = nullptr;
    if (surface->format->format == SDL_PIXELFORMAT_ARGB8888 && (target_ || windowSurface_)) {
        texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, surface->w,
                                    surface->h);
        if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
            // A texture without its pixels is dropped here, so that the common failure path below
            // reports it.
            SDL_DestroyTexture(texture);
            texture = nullptr;
        }
    } else {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
    }
    PixelSize size{surface->w, surface->h};
    // The pixels are examined now because the surface is freed on the next line.
    const bool opaque = texture && SurfaceOpaque(surface);
    SDL_FreeSurface(surface);
    if (!texture) {
        SetError(error, std::string("Cannot create a texture: ") + SDL_GetError());
        return {};
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    return Store(texture, size, opaque);
}

namespace {
// Turns the internal pair of handle and error text into a Result, with a stock message when no
// reason was given.
Result<TextureHandle> Handed(TextureHandle texture, std::string& error) {
    if (!texture.Valid()) return Result<TextureHandle>::Fail(error.empty() ? "no texture" : error);
    return texture;
}
} // namespace

// A batch of one. The span over `png` is used only during the call, and one input gives one
// result, so front() exists.
Result<TextureHandle> SdlRenderer::CreateTextureFromPng(std::span<const uint8_t> png) {
    return std::move(CreateTexturesFromPngs({&png, 1}).front());
}

Result<TextureHandle> SdlRenderer::CreateTextureFromPixels(int width, int height, std::span<const uint8_t> rgba) {
    std::string error;
    TextureHandle texture = PixelsTexture(width, height, rgba, &error);
    return Handed(texture, error);
}

Status SdlRenderer::SavePng(const std::string& path) {
    std::string error;
    if (!WritePng(path, &error)) return Status::Fail(error);
    return {};
}

TextureHandle SdlRenderer::PixelsTexture(int width, int height, std::span<const uint8_t> rgba, std::string* error) {
    // The signs are checked first, as a negative size would turn huge in the cast. The byte count
    // must match exactly: 4 x 3 pixels need 48 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) {
        SetError(error, "Pixel data of " + std::to_string(rgba.size()) + " bytes does not make a " +
                            std::to_string(width) + " x " + std::to_string(height) + " picture");
        return {};
    }
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width,
                                             height);
    if (!texture || SDL_UpdateTexture(texture, nullptr, rgba.data(), width * 4) != 0) {
        SetError(error, std::string("Cannot create a texture: ") + SDL_GetError());
        if (texture) SDL_DestroyTexture(texture);
        return {};
    }
    SDL_SetTextureScaleMode(texture, SDL_ScaleModeLinear);
    bool opaque = true;
    // Alpha is every fourth byte, starting at the fourth. The scan stops at the first pixel that
    // is not fully opaque.
    for (size_t i = 3; opaque && i < rgba.size(); i += 4) opaque = rgba[i] == 255;
    return Store(texture, {width, height}, opaque);
}

// A stale or unknown handle does nothing, so destroying a texture twice does no harm.
void SdlRenderer::DestroyTexture(TextureHandle handle) {
    if (!NativeTexture(handle)) return;
    Slot& slot = slots_[handle.index];
    SDL_DestroyTexture(slot.texture);
    // Uses the same sum as Store and has to come before the size is cleared.
    liveBytes_ -= uint64_t(slot.size.w) * uint64_t(slot.size.h) * 4;
    slot.texture = nullptr;
    slot.size = {};
    slot.opaque = false;
    freeSlots_.push_back(handle.index);
}

// Every use of a handle is checked here. Null comes back for an invalid handle, an index out of
// range, an older generation or a slot whose texture is gone.
SDL_Texture* SdlRenderer::NativeTexture(TextureHandle handle) const {
    if (!handle.Valid() || handle.index >= slots_.size()) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.texture : nullptr;
}

PixelSize SdlRenderer::TextureSize(TextureHandle handle) const {
    return NativeTexture(handle) ? slots_[handle.index].size : PixelSize{};
}

// Counted afresh from the slots, at the same four bytes a pixel as the running total liveBytes_.
uint64_t SdlRenderer::TextureBytes() const {
    uint64_t bytes = 0;
    for (const Slot& slot : slots_)
        if (slot.texture) bytes += uint64_t(slot.size.w) * uint64_t(slot.size.h) * 4;
    return bytes;
}

bool SdlRenderer::TextureOpaque(TextureHandle handle) const {
    return NativeTexture(handle) && slots_[handle.index].opaque;
}

// Made on first use, and again if the handle no longer leads to a texture. A failure gives an
// empty handle and no message.
TextureHandle SdlRenderer::WhiteTexture() {
    if (!NativeTexture(white_)) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        white_ = PixelsTexture(1, 1, pixel, nullptr);
    }
    return white_;
}

// Edges are rounded rather than sizes, so boxes that touch in the layout still touch in pixels:
// from 0.4 with width 10.4 the right edge is 10.8, so 11, where a rounded width would end at 10.
SdlRenderer::ClipBox SdlRenderer::LayoutBox() const {
    const PixelRect vp = mapping_.Viewport();
    return {static_cast<int>(std::lround(vp.x)), static_cast<int>(std::lround(vp.y)),
            static_cast<int>(std::lround(vp.x + vp.w)), static_cast<int>(std::lround(vp.y + vp.h))};
}

void SdlRenderer::BeginFrame(Color clear, bool layoutCovered) {
    ++frame_;
    partial_ = false;
    RefreshOutputSize();
    // The clip left by the last frame would otherwise cut the layout's fill.
    SDL_RenderSetClipRect(renderer_, nullptr);
    // The clear colour replaces what is there; with blending, a translucent one would mix with the
    // old frame.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);

    const ClipBox box = LayoutBox();
    // Bars exist where the layout box stops short of the output on some side. They are cleared to
    // black even when the frame covers the whole layout, since layout draws are clipped away from
    // them.
    const bool bars = box.x0 > 0 || box.y0 > 0 || box.x1 < mapping_.Output().w || box.y1 < mapping_.Output().h;
    // Every pixel filled is work for a software rasteriser: what the frame covers
    // anyway is not cleared first.
    if (bars || !layoutCovered) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    if (!layoutCovered) {
        SDL_Color c = ToSdl(clear);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_Rect fill{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
        SDL_RenderFillRect(renderer_, &fill);
    }

    // The stack starts again with the layout box alone, so a push left unmatched in the last frame
    // does not carry over.
    clips_.assign(1, box);
    ApplyClip();
}

// Clears nothing: whatever lies outside the areas stays as the last frame left it, so those pixels
// must still be there. The output size is not looked up again either.
void SdlRenderer::BeginPartialFrame() {
    ++frame_;
    partial_ = true;
    areas_.clear();
    // Nothing is drawn before the first area.
    clips_.assign(1, ClipBox{0, 0, 0, 0});
}

void SdlRenderer::DrawArea(const PixelBox& area, Color clear, bool layoutCovered) {
    const ClipBox layout = LayoutBox();
    // The area is cut to the layout so it cannot paint the bars: an area from 0 to 200 with a
    // layout starting at 100 becomes 100 to 200.
    const ClipBox box{std::max(area.x0, layout.x0), std::max(area.y0, layout.y0), std::min(area.x1, layout.x1),
                      std::min(area.y1, layout.y1)};
    clips_.assign(1, box);
    // The empty box is already on the clip stack, so the draws that follow are skipped, and
    // EndFrame is not given the area.
    if (box.Empty()) return;
    areas_.push_back(box);
    ApplyClip();
    if (layoutCovered) return;
    SDL_Color c = ToSdl(clear);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_Rect fill{box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0};
    SDL_RenderFillRect(renderer_, &fill);
}

void SdlRenderer::EndFrame() {
    ++presents_;
    // Sending single areas works only for a partial frame drawn straight into the window's
    // surface; otherwise the whole frame is presented.
    if (!partial_ || !windowSurface_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    // Only the areas go to the window: copying the rest to the display is most
    // of what an unchanged pixel would cost.
    SDL_RenderFlush(renderer_);
    // The flush above makes SDL carry out its queued draws, so the surface holds them before its
    // areas are copied to the window.
    std::vector<SDL_Rect> rects;
    for (const ClipBox& a : areas_) rects.push_back({a.x0, a.y0, a.x1 - a.x0, a.y1 - a.y0});
    if (!rects.empty()) SDL_UpdateWindowSurfaceRects(SDL_RenderGetWindow(renderer_), rects.data(), int(rects.size()));
}

// The surface direct_ may write into, or null when drawing has to go through SDL.
SDL_Surface* SdlRenderer::DirectTarget() const {
    if (sdlOnly_) return nullptr;
    if (target_) return target_;
    // Asked for at each draw and not kept, because SDL replaces the window's surface when the
    // window is resized.
    return windowSurface_ ? SDL_GetWindowSurface(SDL_RenderGetWindow(renderer_)) : nullptr;
}

// Reads the top of the clip stack, so a frame or a clip must have been started first.
SDL_Rect SdlRenderer::ClipRect() const {
    const ClipBox& top = clips_.back();
    return {top.x0, top.y0, top.x1 - top.x0, top.y1 - top.y0};
}

void SdlRenderer::ApplyClip() {
    const ClipBox& top = clips_.back();
    // SDL reads an empty clip rectangle as "no clipping"; an empty clip is handled
    // by skipping the draws instead.
    if (top.Empty()) return;
    SDL_Rect r{top.x0, top.y0, top.x1 - top.x0, top.y1 - top.y0};
    SDL_RenderSetClipRect(renderer_, &r);
}

// The new clip is cut to the one around it, so nesting can only narrow the drawn region. Two that
// do not overlap leave an empty box, and draws are skipped until the matching PopClip.
void SdlRenderer::PushClip(const Rect& rect) {
    // Outside a frame the whole output serves as the base, which PopClip then leaves in place.
    if (clips_.empty()) clips_.push_back({0, 0, mapping_.Output().w, mapping_.Output().h});
    PixelRect p = mapping_.ToPixel(rect);
    const ClipBox& outer = clips_.back();
    ClipBox box{std::max(outer.x0, static_cast<int>(std::lround(p.x))),
                std::max(outer.y0, static_cast<int>(std::lround(p.y))),
                std::min(outer.x1, static_cast<int>(std::lround(p.x + p.w))),
                std::min(outer.y1, static_cast<int>(std::lround(p.y + p.h)))};
    // The box is complete by now: push_back may move the stack's storage and leave `outer`
    // dangling.
    clips_.push_back(box);
    ApplyClip();
}

void SdlRenderer::PopClip() {
    // The frame's own clip (the layout area) stays; an unmatched pop is a caller bug
    // that must not unclip the bars.
    if (clips_.size() <= 1) {
        Log::Warning("PopClip without a matching PushClip");
        return;
    }
    clips_.pop_back();
    // SDL knows only one clip rectangle, so the outer one has to be set again.
    ApplyClip();
}

void SdlRenderer::FillRect(const Rect& rect, Color color) {
    if (!clips_.empty() && clips_.back().Empty()) return;
    SDL_Color c = ToSdl(color);
    // Alpha is tested after rounding, so a value too small to reach 1 in 255 draws nothing and is
    // not counted.
    if (c.a == 0) return;
    PixelRect p = mapping_.ToPixel(rect);
    SDL_FRect r{p.x, p.y, p.w, p.h};
    ++draws_;
    if (c.a < 255 && direct_.Fill(renderer_, DirectTarget(), ClipRect(), r, c.r, c.g, c.b, c.a)) return;
    // An opaque fill gains nothing from blending, which would have to read the target's pixels as
    // well.
    SDL_SetRenderDrawBlendMode(renderer_, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(renderer_, &r);
}

void SdlRenderer::DrawTexture(TextureHandle handle, std::optional<PixelRect> source, const Rect& destination,
                              Color tint, std::optional<Fill> fill) {
    if (!clips_.empty() && clips_.back().Empty()) return;
    SDL_Texture* texture = NativeTexture(handle);
    if (!texture) return;
    const Slot& slot = slots_[handle.index];
    // A stretched pixel cut by a clip can round to no pixel of source at all.
    if (handle == white_ && !source && !(fill && fill->amount < 1)) {
        // A whole white texture is a plain rectangle in the tint's colour, so it takes the cheaper
        // fill path.
        FillRect(destination, tint);
        return;
    }
    PixelRect src = source.value_or(PixelRect{0, 0, float(slot.size.w), float(slot.size.h)});
    // An amount of 1 or more shows the whole picture and takes the ordinary copy below; 0 or less
    // draws nothing.
    if (fill && fill->amount < 1) {
        // A part's edges are drawn through geometry, which needs blending even on an opaque picture.
        SetBlended(slots_[handle.index], true);
        if (fill->amount > 0) DrawFilled(texture, slot, src, destination, tint, *fill);
        return;
    }
    SDL_Color c = ToSdl(tint);
    if (c.a == 0) return;
    // Blending is needed only if the picture or the tint lets something through. A picture drawn
    // at full alpha and then faded switches modes between the two draws.
    SetBlended(slots_[handle.index], !slot.opaque || c.a < 255);
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // The copy takes whole source pixels, so fractions are cut off: 10.7 becomes 10.
    SDL_Rect s{static_cast<int>(src.x), static_cast<int>(src.y), static_cast<int>(src.w), static_cast<int>(src.h)};
    PixelRect p = mapping_.ToPixel(destination);
    SDL_FRect d{p.x, p.y, p.w, p.h};
    ++draws_;
    const uint8_t mod[4] = {c.r, c.g, c.b, c.a};
    // `slot` refers to the entry SetBlended has just updated, so the direct copy gets the same
    // blending choice as SDL's.
    if (direct_.Copy(renderer_, DirectTarget(), ClipRect(), texture, s, d, mod, slot.blended)) return;
    SDL_RenderCopyF(renderer_, texture, &s, &d);
}

// Skips the SDL call when the mode already holds. This works only while changes of a stored
// texture's blend mode go through here.
void SdlRenderer::SetBlended(Slot& slot, bool blended) {
    if (slot.blended == blended) return;
    SDL_SetTextureBlendMode(slot.texture, blended ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    slot.blended = blended;
}

// The amount lies between 0 and 1, as DrawTexture has dealt with both ends. Straight fills cut
// source and destination by the same fractions, so the picture is uncovered and not squeezed.
void SdlRenderer::DrawFilled(SDL_Texture* texture, const Slot& slot, const PixelRect& source, const Rect& destination,
                             Color tint, const Fill& fill) {
    if (fill.method == FillMethod::Radial360) {
        DrawRadial(texture, slot, source, destination, tint, fill);
        return;
    }
    // The shown part as a fraction of the image, v up like the layout.
    float a = fill.amount;
    float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
    if (fill.method == FillMethod::Horizontal) {
        if (fill.origin == FillOrigin::Right) u0 = 1 - a;
        else u1 = a;
    } else {
        if (fill.origin == FillOrigin::Top) v0 = 1 - a;
        else v1 = a;
    }
    // The source's y runs downwards, hence 1 - v1. Filling a 100 pixel high picture from the
    // bottom by 0.25 gives v1 = 0.25, so the source starts at row 75 and is 25 high, while the
    // destination starts at its own bottom.
    PixelRect src{source.x + u0 * source.w, source.y + (1 - v1) * source.h, (u1 - u0) * source.w, (v1 - v0) * source.h};
    Rect dst{destination.x + u0 * destination.w, destination.y + v0 * destination.h, (u1 - u0) * destination.w,
             (v1 - v0) * destination.h};
    // Through geometry rather than a copy: its texture coordinates need not be whole pixels.
    SDL_Color c = ToSdl(tint);
    PixelRect p = mapping_.ToPixel(dst);
    float tw = float(slot.size.w), th = float(slot.size.h);
    float s0 = src.x / tw, s1 = (src.x + src.w) / tw, t0 = src.y / th, t1 = (src.y + src.h) / th;
    SDL_Vertex v[4] = {
        {{p.x, p.y}, c, {s0, t0}},
        {{p.x + p.w, p.y}, c, {s1, t0}},
        {{p.x + p.w, p.y + p.h}, c, {s1, t1}},
        {{p.x, p.y + p.h}, c, {s0, t1}},
    };
    // Two triangles that share the diagonal from corner 0 to corner 2.
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    // The tint travels in the vertices' colours, so the texture's own modulation is set to
    // neutral.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer_, texture, v, 4, indices, 6);
    ++draws_;
}

// Draws the swept part as a fan of triangles around the centre. A clockwise 0.25 from the top
// starts at (0.5, 1), passes the corner (1, 1) and ends at (1, 0.5), which covers the upper right
// quarter.
void SdlRenderer::DrawRadial(SDL_Texture* texture, const Slot& slot, const PixelRect& source, const Rect& destination,
                             Color tint, const Fill& fill) {
    float sweep = fill.amount * 2 * kPi;
    float start = StartAngle(fill.origin);
    // In the layout's y-up frame a clockwise sweep turns the angle down.
    float dir = fill.clockwise ? -1.0f : 1.0f;

    // Fan points as (u, v) in the unit square: the centre, the start edge, every
    // corner the sweep passes, the end edge.
    struct Step {
        float along;
        Vec2 uv;
    };
    std::vector<Step> edge;
    edge.push_back({0, SquareEdge(start)});
    for (int k = 0; k < 4; ++k) {
        float corner = kPi * 0.25f + k * kPi * 0.5f;
        // How far along the sweep the corner lies. fmod keeps the sign of its input, so two full
        // turns are added first: clockwise from the bottom, the corner at 315 degrees gives -405 +
        // 720 = 315.
        float along = std::fmod(dir * (corner - start) + 4 * kPi, 2 * kPi);
        // A corner exactly at the end of the sweep is left out, because the end edge adds that
        // point itself.
        if (along > 0 && along < sweep) edge.push_back({along, SquareEdge(corner)});
    }
    edge.push_back({sweep, SquareEdge(start + dir * sweep)});
    // Corners were found in counterclockwise order from 45 degrees, but the fan needs its points
    // in the order the sweep meets them.
    std::sort(edge.begin(), edge.end(), [](const Step& a, const Step& b) { return a.along < b.along; });

    SDL_Color c = ToSdl(tint);
    float tw = float(slot.size.w), th = float(slot.size.h);
    auto vertex = [&](Vec2 uv) {
        Vec2 layout{destination.x + uv.x * destination.w, destination.y + uv.y * destination.h};
        Vec2 px = mapping_.ToPixel(layout);
        // The layout's v grows upwards and the picture's rows downwards, so only the texture
        // coordinate is flipped.
        SDL_FPoint tex{(source.x + uv.x * source.w) / tw, (source.y + (1 - uv.y) * source.h) / th};
        return SDL_Vertex{{px.x, px.y}, c, tex};
    };
    std::vector<SDL_Vertex> vertices;
    vertices.reserve(edge.size() + 1);
    vertices.push_back(vertex({0.5f, 0.5f}));
    for (const Step& s : edge) vertices.push_back(vertex(s.uv));
    std::vector<int> indices;
    // Each triangle joins the centre, vertex 0, to two neighbouring edge points: four vertices
    // give (0, 1, 2) and (0, 2, 3).
    for (int i = 1; i + 1 < static_cast<int>(vertices.size()); ++i) {
        indices.push_back(0);
        indices.push_back(i);
        indices.push_back(i + 1);
    }
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                       static_cast<int>(indices.size()));
    ++draws_;
}

void SdlRenderer::DrawText(const TextImage& text, const Rect& box, TextAlign align, float alpha) {
    if (!clips_.empty() && clips_.back().Empty()) return;
    SDL_Texture* texture = NativeTexture(text.texture);
    if (!texture || text.scale <= 0) return;
    uint8_t a = To8(alpha);
    if (a == 0) return;
    // The glyphs keep the colours they were made with; only their alpha is changed here.
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, a);
    PixelRect p = mapping_.ToPixel(text.PlacedIn(box, align));
    // Text made for another scale is stretched into this box. A matching scale replaces it with a
    // rounded position and the image's own pixel size.
    SDL_FRect d{p.x, p.y, p.w, p.h};
    // Made for this scale: whole pixels keep the glyphs sharp.
    if (std::fabs(text.scale - mapping_.Scale()) < 1e-3f)
        d = {float(std::lround(p.x)), float(std::lround(p.y)), float(text.pixels.w), float(text.pixels.h)};
    ++draws_;
    const Slot& slot = slots_[text.texture.index];
    const uint8_t mod[4] = {255, 255, 255, a};
    if (direct_.Copy(renderer_, DirectTarget(), ClipRect(), texture, {0, 0, slot.size.w, slot.size.h}, d, mod,
                     slot.blended))
        return;
    SDL_RenderCopyF(renderer_, texture, nullptr, &d);
}

// Reads back the whole output, bars included, at its real pixel size.
bool SdlRenderer::WritePng(const std::string& path, std::string* error) {
    PixelSize size = mapping_.Output();
    const int pitch = size.w * 4;
    std::vector<uint8_t> shot(size_t(pitch) * size_t(size.h));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, shot.data(), pitch) != 0) {
        SetError(error, std::string("Cannot read the output: ") + SDL_GetError());
        return false;
    }
    // The target keeps what translucent draws left in its alpha; the window shows none
    // of it, so neither does the picture.
    for (size_t i = 3; i < shot.size(); i += 4) shot[i] = 255;
    Status written = WritePngFile(path, size.w, size.h, shot, size_t(pitch));
    if (!written) SetError(error, written.Error());
    return written.Ok();
}

// Coordinates are output pixels from the top left. Outside the output, or when SDL cannot read,
// nothing is returned. Unlike in WritePng, the alpha comes back as the target holds it.
std::optional<Rgba8> SdlRenderer::ReadPixel(int x, int y) {
    PixelSize size = mapping_.Output();
    if (x < 0 || y < 0 || x >= size.w || y >= size.h) return std::nullopt;
    SDL_Rect r{x, y, 1, 1};
    uint8_t px[4];
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_RGBA32, px, 4) != 0) return std::nullopt;
    return Rgba8{px[0], px[1], px[2], px[3]};
}

} // namespace bakery
