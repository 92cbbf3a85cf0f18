/*
 * Turns styled strings into textures and keeps them for reuse, within a byte budget. Prepare
 * builds a byte key from the style, the output scale and the text, and looks it up in an index
 * that points into a list ordered by last use. A miss goes through Render, which has Open set the
 * font's size and outline, draws with SDL_ttf and hands the surface to the renderer. The
 * renderer's frame number marks what is in use, so eviction spares textures asked for in the
 * current frame. A font has to be added before text in it can be prepared.
 */
#include "backend/sdl/SdlTextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "backend/sdl/SdlRenderer.h"
#include "platform/system/Log.h"

namespace bakery {
namespace {

// Clamped first, so out-of-range channels cannot wrap in the cast; 0.5 gives 127.5 and rounds to
// 128.
uint8_t To8(float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

SDL_Color ToSdl(Color c) { return {To8(c.r), To8(c.g), To8(c.b), To8(c.a)}; }

// Raw bytes at a fixed width: the key is only compared in memory, never read back.
void AppendInt(std::string& key, int32_t v) { key.append(reinterpret_cast<const char*>(&v), sizeof v); }

// Uses the 8-bit colour that is drawn, so floats that round to the same channels share an entry.
void AppendColor(std::string& key, Color c) {
    SDL_Color s = ToSdl(c);
    key.append(reinterpret_cast<const char*>(&s), sizeof s);
}

// Sizes and scales are quantised so that values equal on screen share one entry.
int32_t Quantise(float v) { return static_cast<int32_t>(std::lround(v * 64.0f)); }

int WrapAlign(HorizontalAlign a) {
    switch (a) {
    case HorizontalAlign::Center: return TTF_WRAPPED_ALIGN_CENTER;
    case HorizontalAlign::Right: return TTF_WRAPPED_ALIGN_RIGHT;
    case HorizontalAlign::Left: break;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

} // namespace

SdlTextCache::SdlTextCache(SdlRenderer& renderer, std::size_t budgetBytes) : renderer_(renderer), budget_(budgetBytes) {
    ttfReady_ = TTF_Init() == 0;
    if (!ttfReady_) Log::Error(std::string("Text rendering unavailable: ") + TTF_GetError());
}

// Textures go back through renderer_, so the renderer must outlive the cache; fonts are closed
// before TTF_Quit.
SdlTextCache::~SdlTextCache() {
    Clear();
    for (auto& [name, font] : fonts_)
        if (font.opened) TTF_CloseFont(font.opened);
    if (ttfReady_) TTF_Quit();
}

Status SdlTextCache::AddFont(const std::string& name, std::span<const uint8_t> ttf) {
    std::string error;
    if (!LoadFont(name, ttf, &error)) return Status::Fail(error);
    return {};
}

// The new bytes are tried before the old font is touched, so a failed load leaves the earlier font
// and its entries in place.
bool SdlTextCache::LoadFont(const std::string& name, std::span<const uint8_t> ttf, std::string* error) {
    if (!ttfReady_) {
        if (error) *error = "Text rendering unavailable";
        return false;
    }
    // Opening it once here tells a broken file now rather than at the first label.
    SDL_RWops* rw = SDL_RWFromConstMem(ttf.data(), static_cast<int>(ttf.size()));
    // The 1 passes rw to SDL_ttf, which closes it even when opening fails.
    TTF_Font* probe = rw ? TTF_OpenFontRW(rw, 1, 12) : nullptr;
    if (!probe) {
        if (error) *error = "Font '" + name + "' is not a readable TrueType font: " + TTF_GetError();
        return false;
    }
    TTF_CloseFont(probe);

    auto old = fonts_.find(name);
    if (old != fonts_.end()) {
        // Entries made with the old font must not outlive it.
        Clear();
        if (old->second.opened) TTF_CloseFont(old->second.opened);
        fonts_.erase(old);
    }
    // Copied because an open font keeps reading from this buffer; the caller's span is not needed
    // after the call.
    fonts_[name].bytes.assign(ttf.begin(), ttf.end());
    warnedFonts_.erase(name);
    return true;
}

// Each Font has one TTF_Font, retuned on demand, so the result holds the requested size and
// outline only until the next Open on that font.
TTF_Font* SdlTextCache::Open(Font& font, int pixelSize, int outline) {
    if (!font.opened) {
        SDL_RWops* rw = SDL_RWFromConstMem(font.bytes.data(), static_cast<int>(font.bytes.size()));
        font.opened = rw ? TTF_OpenFontRW(rw, 1, pixelSize) : nullptr;
        if (!font.opened) {
            Log::Error(std::string("Cannot open font: ") + TTF_GetError());
            return nullptr;
        }
        font.pixelSize = pixelSize;
        font.outline = 0;
    }
    // Each change empties the font's glyph cache: only made when the size differs.
    if (font.pixelSize != pixelSize) {
        if (TTF_SetFontSize(font.opened, pixelSize) != 0) {
            Log::Error(std::string("Cannot size font: ") + TTF_GetError());
            return nullptr;
        }
        font.pixelSize = pixelSize;
    }
    if (font.outline != outline) {
        TTF_SetFontOutline(font.opened, outline);
        font.outline = outline;
    }
    return font.opened;
}

// Returns an empty image for empty text, a size of zero or less, an unknown font or a failed
// render.
TextImage SdlTextCache::Prepare(const TextStyle& style, std::string_view text) {
    text = Bounded(text);
    if (text.empty() || style.size <= 0) return {};
    auto font = fonts_.find(style.font);
    if (font == fonts_.end()) {
        if (warnedFonts_.insert(style.font).second) Log::Warning("Unknown font '" + style.font + "'");
        return {};
    }
    float scale = renderer_.Mapping().Scale();

    // Reusing one string keeps its capacity, which spares most lookups an allocation.
    std::string& key = scratchKey_;
    key.clear();
    // The zero byte ends the variable-length name; the text, also of variable length, goes last.
    key.append(style.font).push_back('\0');
    AppendInt(key, Quantise(style.size));
    AppendInt(key, Quantise(scale));
    AppendColor(key, style.color);
    AppendInt(key, Quantise(style.outlineWidth));
    // Without an outline its colour has no effect, so it stays out of the key.
    if (style.outlineWidth > 0) AppendColor(key, style.outlineColor);
    AppendInt(key, Quantise(style.wrapWidth));
    AppendInt(key, static_cast<int32_t>(style.align));
    key.append(text);

    uint64_t frame = renderer_.FrameNumber();
    auto hit = index_.find(key);
    if (hit != index_.end()) {
        hit->second->lastFrame = frame;
        // splice relinks the node without copying it, so the iterators in index_ stay valid.
        entries_.splice(entries_.begin(), entries_, hit->second);
        TextImage image = hit->second->image;
        // What a previous frame left over the budget goes now that it is no longer in use.
        if (bytes_ > budget_) Evict();
        return image;
    }

    TextImage image = Render(font->second, style, text, scale);
    // Failures are not cached; the next call tries again.
    if (image.Empty()) return image;
    std::size_t size = static_cast<std::size_t>(image.pixels.w) * image.pixels.h * 4;
    entries_.push_front({key, image, size, frame});
    index_.emplace(key, entries_.begin());
    bytes_ += size;
    // The new entry carries the current frame, so it survives this even when it alone exceeds the
    // budget.
    Evict();
    return image;
}

TextImage SdlTextCache::Render(Font& font, const TextStyle& style, std::string_view text, float scale) {
    // Layout units become whole pixels, at least 1: size 18 at scale 1.5 gives 27, and an outline
    // of 0.2 gives 0.3, rounds to 0 and is raised to 1.
    int pixelSize = std::max(1, static_cast<int>(std::lround(style.size * scale)));
    int outline = style.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.outlineWidth * scale))) : 0;
    int wrap = style.wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(style.wrapWidth * scale))) : 0;
    // With a wrap of 0 the wrapped call breaks only at newlines, which the single-line call does
    // not do.
    bool multiline = wrap > 0 || text.find('\n') != std::string_view::npos;
    // SDL_ttf needs a terminated string, which a string_view does not promise.
    std::string utf8(text);

    auto draw = [&](TTF_Font* f, Color color) -> SDL_Surface* {
        if (!f) return nullptr;
        if (!multiline) return TTF_RenderUTF8_Blended(f, utf8.c_str(), ToSdl(color));
        TTF_SetFontWrappedAlign(f, WrapAlign(style.align));
        return TTF_RenderUTF8_Blended_Wrapped(f, utf8.c_str(), ToSdl(color), static_cast<Uint32>(wrap));
    };

    // Must be drawn before the outline pass, which retunes the same font.
    SDL_Surface* fill = draw(Open(font, pixelSize, 0), style.color);
    if (!fill) {
        // The text may be a peer's: its length tells enough, and keeps the log a log.
        Log::Error("Cannot render a text of " + std::to_string(utf8.size()) + " bytes: " + TTF_GetError());
        return {};
    }
    ++renders_;
    SDL_Surface* result = fill;
    if (outline > 0) {
        // The outline font draws the same glyphs grown by `outline` on every side;
        // the plain text goes on top of it, shifted by that much.
        SDL_Surface* ring = draw(Open(font, pixelSize, outline), style.outlineColor);
        // If the outline cannot be drawn, the plain text is still used.
        if (ring) {
            SDL_SetSurfaceBlendMode(fill, SDL_BLENDMODE_BLEND);
            // With an outline of 2, a 100 x 30 fill lands at (2, 2), leaving the ring visible
            // around it.
            SDL_Rect at{outline, outline, fill->w, fill->h};
            SDL_BlitSurface(fill, nullptr, ring, &at);
            SDL_FreeSurface(fill);
            result = ring;
        }
    }
    std::string error;
    TextImage image;
    image.pixels = {result->w, result->h};
    image.scale = scale;
    // The surface belongs to the renderer from here on, so its size is read beforehand and it is
    // not freed here.
    image.texture = renderer_.AdoptSurface(result, &error);
    if (!image.texture.Valid()) {
        Log::Error("Cannot make a texture for a text of " + std::to_string(utf8.size()) + " bytes: " + error);
        return {};
    }
    return image;
}

// Drops from the least recently used end. Entries ahead of one used this frame were used this
// frame too, so the loop can stop there, and bytes_ may stay over the budget until a later call.
void SdlTextCache::Evict() {
    uint64_t frame = renderer_.FrameNumber();
    while (bytes_ > budget_ && !entries_.empty()) {
        auto oldest = std::prev(entries_.end());
        // Something drawn this frame may still be waiting to be drawn; keep it.
        if (oldest->lastFrame == frame) break;
        Drop(oldest);
    }
}

// The key is read from the entry, so the list node goes last.
void SdlTextCache::Drop(EntryList::iterator it) {
    renderer_.DestroyTexture(it->image.texture);
    bytes_ -= it->bytes;
    index_.erase(it->key);
    entries_.erase(it);
}

void SdlTextCache::SetBudget(std::size_t bytes) {
    budget_ = bytes;
    Evict();
}

void SdlTextCache::Clear() {
    while (!entries_.empty()) Drop(entries_.begin());
}

} // namespace bakery
