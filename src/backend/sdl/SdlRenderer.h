#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Renderer.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Window;
struct SDL_Rect;

namespace bakery {

// The renderer on SDL_Renderer, either for a window or offscreen into a memory
// surface (the software renderer, which needs no display: tests, screenshots,
// headless runs).
class SdlRenderer final : public Renderer {
public:
    // Accelerated with vsync when the system has a GPU (ChooseWindowRenderDriver),
    // the software renderer otherwise.
    static std::unique_ptr<SdlRenderer> CreateForWindow(SDL_Window* window, bool vsync, std::string* error = nullptr);
    // An output of 800 x 480 times `scale` (1 or 2 for store pictures).
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int scale, std::string* error = nullptr);
    static std::unique_ptr<SdlRenderer> CreateOffscreen(int width, int height, std::string* error = nullptr);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    Result<TextureHandle> CreateTextureFromPng(std::span<const uint8_t> png) override;
    // The software renderer's pictures are decoded straight into their textures;
    // others' go through a buffer per picture, a bounded amount at a time.
    std::vector<Result<TextureHandle>> CreateTexturesFromPngs(std::span<const std::span<const uint8_t>> pngs,
                                                              std::span<const PixelSize> fit = {}) override;
    // Decoded on a thread of its own (spread over the cores as above), all at once.
    std::unique_ptr<PendingTextures> StartTexturesFromPngs(std::vector<std::string> pngs,
                                                           std::vector<PixelSize> fit = {}) override;
    Result<TextureHandle> CreateTextureFromPixels(int width, int height, std::span<const uint8_t> rgba) override;
    void DestroyTexture(TextureHandle texture) override;
    PixelSize TextureSize(TextureHandle texture) const override;
    TextureHandle WhiteTexture() override;
    bool TextureOpaque(TextureHandle texture) const override;

    void BeginFrame(Color clear, bool layoutCovered = false) override;
    void EndFrame() override;
    bool KeepsFrame() const override { return keepsFrame_; }
    void BeginPartialFrame() override;
    void DrawArea(const PixelBox& area, Color clear, bool layoutCovered = false) override;
    uint64_t FrameNumber() const override { return frame_; }
    // Frames shown and draws made since creation, for tests and benchmarks of
    // what an idle frame costs.
    uint64_t PresentCount() const { return presents_; }
    // Whether EndFrame waits for the display's next frame; when it does not, the
    // caller keeps the pace itself.
    bool PresentsWaitForDisplay() const { return presentsWait_; }
    uint64_t DrawCount() const { return draws_; }
    // What the live textures hold decoded, at 4 bytes a pixel.
    uint64_t TextureBytes() const;
    // The most TextureBytes has been since creation or the last reset.
    uint64_t PeakTextureBytes() const { return peakBytes_; }
    void ResetPeakTextureBytes() { peakBytes_ = liveBytes_; }

    void DrawTexture(TextureHandle texture, std::optional<PixelRect> source, const Rect& destination,
                     Color tint = Color::White(), std::optional<Fill> fill = std::nullopt) override;
    void FillRect(const Rect& rect, Color color) override;
    void DrawText(const TextImage& text, const Rect& box, TextAlign align, float alpha = 1) override;

    void PushClip(const Rect& rect) override;
    void PopClip() override;

    PixelSize OutputSize() const override { return mapping_.Output(); }
    const LayoutMapping& Mapping() const override { return mapping_; }

    Status SavePng(const std::string& path) override;
    std::optional<Rgba8> ReadPixel(int x, int y) override;

    // Takes ownership of the surface (text rendering hands its results here).
    TextureHandle AdoptSurface(SDL_Surface* surface, std::string* error = nullptr);
    // Re-reads the output size (the window was resized or moved to another screen).
    void RefreshOutputSize();

    SDL_Renderer* Native() const { return renderer_; }
    SDL_Texture* NativeTexture(TextureHandle texture) const;

private:
    friend class SdlTextureBatch;
    TextureHandle PixelsTexture(int width, int height, std::span<const uint8_t> rgba, std::string* error);
    bool WritePng(const std::string& path, std::string* error);
    struct Slot {
        SDL_Texture* texture = nullptr;
        uint32_t generation = 0;
        PixelSize size;
        bool opaque = false;
        bool blended = true;
    };
    struct ClipBox {
        int x0, y0, x1, y1;
        bool Empty() const { return x1 <= x0 || y1 <= y0; }
    };

    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target);
    TextureHandle Store(SDL_Texture* texture, PixelSize size, bool opaque);
    void ApplyClip();
    // The layout's part of the output, in whole pixels.
    ClipBox LayoutBox() const;
    // Opaque pictures at full alpha are copied: blending them gives the same
    // pixels for more work.
    void SetBlended(Slot& slot, bool blended);
    void DrawFilled(SDL_Texture* texture, const Slot& slot, const PixelRect& source, const Rect& destination,
                    Color tint, const Fill& fill);
    void DrawRadial(SDL_Texture* texture, const Slot& slot, const PixelRect& source, const Rect& destination,
                    Color tint, const Fill& fill);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr; // offscreen only
    LayoutMapping mapping_;
    std::vector<Slot> slots_;
    std::vector<uint32_t> freeSlots_;
    std::vector<ClipBox> clips_;
    TextureHandle white_;
    uint64_t frame_ = 0;
    uint64_t presents_ = 0;
    bool presentsWait_ = false;
    // Offscreen surfaces and the software renderer's window keep their pixels;
    // a GPU's back buffers do not.
    bool keepsFrame_ = true;
    // Drawn straight into the window's surface: a partial frame can show only
    // its areas.
    bool windowSurface_ = false;
    bool partial_ = false;
    std::vector<ClipBox> areas_;
    uint64_t liveBytes_ = 0, peakBytes_ = 0;
    uint64_t draws_ = 0;
};

} // namespace bakery
