#pragma once
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/render/TextCache.h"

struct _TTF_Font;

namespace bakery {

class SdlRenderer;

// Text on SDL_ttf, rasterised into textures of the renderer it is given (which
// must outlive it). Each font is opened from memory once and set to the pixel size
// and outline of the text at hand: a face per size would hold its own copy of the
// font's tables and glyph caches, a few hundred kilobytes each, for every size a
// scene happens to use.
class SdlTextCache final : public TextCache {
public:
    // A screenful of text at a desktop's scale is a few megabytes; past the budget
    // the texts unseen longest go (never one drawn this frame), so a long play's
    // old countdowns and prices do not pile up.
    static constexpr std::size_t kDefaultBudget = 8u << 20;

    explicit SdlTextCache(SdlRenderer& renderer, std::size_t budgetBytes = kDefaultBudget);
    ~SdlTextCache() override;
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    Status AddFont(const std::string& name, std::span<const uint8_t> ttf) override;
    bool HasFont(const std::string& name) const override { return fonts_.count(name) > 0; }
    TextImage Prepare(const TextStyle& style, std::string_view text) override;

    int RenderCount() const override { return renders_; }
    std::size_t EntryCount() const override { return entries_.size(); }
    std::size_t CachedBytes() const override { return bytes_; }
    void SetBudget(std::size_t bytes) override;
    void Clear() override;

private:
    bool LoadFont(const std::string& name, std::span<const uint8_t> ttf, std::string* error);
    struct Font {
        std::vector<uint8_t> bytes;
        _TTF_Font* opened = nullptr;
        int pixelSize = 0, outline = 0; // what `opened` is set to
    };
    struct Entry {
        std::string key;
        TextImage image;
        std::size_t bytes = 0;
        uint64_t lastFrame = 0;
    };
    using EntryList = std::list<Entry>;

    _TTF_Font* Open(Font& font, int pixelSize, int outline);
    TextImage Render(Font& font, const TextStyle& style, std::string_view text, float scale);
    void Evict();
    void Drop(EntryList::iterator it);

    SdlRenderer& renderer_;
    std::size_t budget_;
    std::size_t bytes_ = 0;
    int renders_ = 0;
    std::unordered_map<std::string, Font> fonts_;
    EntryList entries_; // most recently used first
    std::unordered_map<std::string, EntryList::iterator> index_;
    std::set<std::string> warnedFonts_;
    std::string scratchKey_;
    bool ttfReady_ = false;
};

} // namespace bakery
