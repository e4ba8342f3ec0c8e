#pragma once
// GlRenderDriver: draws the frame's canvas with OpenGL 3.3 core (or GLES 3).
//
// Every command becomes textured quads (rectangles use a white texel, text
// the glyph atlas), transformed on the CPU and batched: one draw call per run
// of quads that share a texture, a filter and a clip. Colours are
// premultiplied by their opacity, textures too, so tint and opacity are a
// single multiply and filtered edges stay clean.
//
// A quad of a fully opaque image (or a rectangle) at full opacity is drawn
// without blending, which gives the same pixels for less work; one that
// covers the whole target, unclipped, hides everything before it, so what
// was queued before it (and the clear) is dropped.
//
// The frame's quads are collected and drawn at endFrame, once the frame's
// screen adjustment is known. An adjustment that changes nothing costs
// nothing: the window's frame is drawn straight into the window, and a
// frame read back is read from the off-screen target it was drawn into.
// Brightness and saturation alone (the picture at rest, menus and most of
// play) are applied by the quads' own shader as they are drawn, with the
// same result as one pass over the picture, when no quad's colours leave
// 0..1 under them (see ClampDepth): the frame then needs no pass either.
// Otherwise the frame goes into the off-screen target and one full-screen
// pass applies the adjustment (brightness, saturation, then the
// colour-correction gradient looked up by luminance, added as an offset from
// neutral grey so that a neutral gradient leaves the picture exactly as it
// is) into the window on present(), or into a second target that
// screenshots read.

#include "engine/backend/sdl/clamp_depth.h"
#include "engine/backend/sdl/gl_functions.h"
#include "engine/backend/sdl/gl_texture_store.h"
#include "engine/backend/sdl/glyph_cache.h"
#include "engine/backend/sdl/sprite_atlas.h"
#include "engine/scene/canvas.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class GlWindow;

class GlRenderDriver : public RenderDriver {
public:
    // How big the off-screen target is: the window's drawable pixels (the
    // game window; the logical viewport is scaled to it), or one pixel per
    // viewport pixel (screenshots and benchmarks at 1080x1920).
    enum class TargetSize { WINDOW_DRAWABLE, VIEWPORT };

    struct Stats {
        size_t drawCalls = 0;
        size_t quads = 0;
        int targetWidth = 0;
        int targetHeight = 0;
        // Target pixels written in the frame: the clear, every quad's area
        // inside the target and its clip (a rotated quad counts its area, its
        // bounding box clipped), and the colour pass once it has run.
        double pixelsTouched = 0;
        // Pixels written per pixel of the target (1 is every pixel once).
        double overdraw() const {
            double area = double(targetWidth) * double(targetHeight);
            return area > 0 ? pixelsTouched / area : 0;
        }
    };

    // Draws with `window`'s context, which must outlive the driver. Fails
    // (nullptr, `error` set) when the shaders or targets cannot be made.
    static std::unique_ptr<GlRenderDriver> create(GlWindow& window, TargetSize mode, std::string& error);
    ~GlRenderDriver() override;

    void beginFrame(Vector2 viewportSize, Color clearColor) override;
    void submit(const Canvas& canvas) override;
    void endFrame(const ScreenAdjustmentState& adjustment) override;
    std::optional<Image> readPixels() override;
    Vector2 measureText(const Font& font, std::string_view utf8) override;

    // Shows the last complete frame in the window (the adjustment pass
    // drawing straight into it) and swaps.
    void present();
    // Runs the adjustment pass into the kept target, as readPixels does
    // first (benchmarks and screenshots).
    void resolve();
    // How frames are drawn. FAST: images from the atlas pages of their data
    // folder when it has them, consecutive quads of one texture, filter,
    // blending and clip in one draw call, opaque parts without blending,
    // and what a later opaque quad hides not drawn. REFERENCE: every image
    // from its own texture, one draw call a quad, all blended, nothing left
    // out: the plain way of drawing that FAST must match pixel for pixel.
    enum class Drawing { FAST, REFERENCE };
    void setDrawing(Drawing drawing) { drawing_ = drawing; }
    Drawing drawing() const { return drawing_; }
    // Whether frames with an identity adjustment may be drawn straight into
    // the window (on by default). Such a frame can be read back only until
    // it is shown, so a window whose frames are read after present()
    // (screenshots) turns it off.
    void setDrawStraightToWindow(bool on) { straightToWindow_ = on; }
    // Whether the last frame went straight into the window.
    bool lastFrameInWindow() const { return frameInWindow_; }
    // Whether brightness and saturation may be applied by each quad where
    // that gives the picture of the pass (on by default; off, every
    // adjusted frame takes the pass, as benchmarks compare).
    void setAdjustEachQuad(bool on) { adjustEachQuad_ = on; }
    // Whether the last frame's quads applied its adjustment themselves.
    bool lastFrameAdjustedEachQuad() const { return adjustedEachQuad_; }
    // Applies the adjustment only left of this viewport x (none: everywhere),
    // so a demonstration can show the adjusted and the plain picture side by side.
    void setAdjustmentSplit(std::optional<float> viewportX) { splitX_ = viewportX; }
    // True when the adjustment leaves every pixel as it is.
    static bool isIdentity(const ScreenAdjustmentState& adjustment);
    // Waits for the GPU to finish the frame (benchmarks).
    void finish();

    // What drawing `texture` uploads: its atlas page, or its own image.
    Texture drawnFrom(const Texture& texture);
    const Stats& stats() const { return stats_; }
    // Wall time of the last presented frame, from beginFrame to the end of
    // the swap: what drawing costs on this driver (the frame-time report).
    double lastFrameSeconds() const { return lastFrameSeconds_; }
    GlTextureStore& textures() { return *textures_; }
    GlyphCache& glyphs() { return *glyphs_; }

private:
    struct Vertex {
        float x, y, u, v;
        float r, g, b, a;
    };
    struct Batch {
        GLuint texture = 0;
        GLuint sampler = 0;
        // Opaque quads overwrite what is under them: no blending, which
        // spares reading the target.
        bool blended = true;
        size_t firstQuad = 0;
        size_t quadCount = 0;
        bool clipped = false;
        int clip[4] = {0, 0, 0, 0};
        // The texture coordinates of opaque white in its texture (an atlas
        // page's white block): a rectangle drawn next samples it and joins.
        std::optional<Vector2> white;
    };
    struct Target {
        GLuint framebuffer = 0;
        GLuint texture = 0;
    };

    GlRenderDriver(GlWindow& window, TargetSize mode);
    bool init(std::string& error);
    void resizeTargets(int width, int height);
    void deleteTargets();
    // The target pixels a quad (corners in viewport units) writes, inside
    // `clip` (x, y, width, height in target pixels; nullptr: none).
    double coveredPixels(const Vector2 corners[4], const int* clip) const;
    // Whether a quad (corners in viewport units) covers every target pixel.
    bool coversTarget(const Vector2 corners[4]) const;
    // `opaqueTexels`: every sample of the quad's texels is fully opaque;
    // `depth`: how far its texels go below zero under an adjustment
    // (GREY_TEXELS for white or grey ones, nullptr: not known);
    // `white`: where the texture holds opaque white (atlas pages).
    void addQuad(GLuint texture, GLuint sampler, const Vector2 corners[4], Rect2 uv, const Color& color,
                 bool opaqueTexels, const ClampDepth* depth, std::optional<Vector2> white = std::nullopt);
    // Whether this frame's quads (those left after leaveOutHidden) and its
    // clear can apply the adjustment themselves with the pass's picture.
    bool canAdjustEachQuad() const;
    struct LoadedAtlas {
        AtlasIndex index;
        std::vector<Texture> pages;
    };
    // The placement of `texture` in the atlas of the data folder it was
    // read from, and that atlas (nullptr: it is drawn from its own texture).
    const AtlasPlacement* placementOf(const Texture& texture, const LoadedAtlas*& atlas);
    const LoadedAtlas* atlasOf(const std::string& dataFolder);
    // Draws `src` (image pixels) of an atlas image into `dest`.
    void addAtlasImage(const LoadedAtlas& atlas, const AtlasPlacement& placement, Rect2 src, Rect2 dest,
                       const Transform2D& transform, const Color& color);
    // A rectangle of target pixels by their centres: x0 <= x < x1, y0 <= y < y1,
    // as the rasterizer fills an upright rectangle.
    struct Box {
        float x0, y0, x1, y1;
        bool contains(const Box& o) const { return x0 <= o.x0 && y0 <= o.y0 && x1 >= o.x1 && y1 >= o.y1; }
        float area() const { return std::max(0.0f, x1 - x0) * std::max(0.0f, y1 - y0); }
    };
    // Leaves out what later opaque quads hide, and trims what they partly hide.
    void leaveOutHidden();
    // Clears `framebuffer` and draws the frame's quads into it.
    void flush(GLuint framebuffer);
    void uploadGradient(const std::vector<GradientPoint>& gradient);
    void runAdjustment(GLuint framebuffer, int width, int height);

    GlWindow& window_;
    const GlFunctions& gl_;
    TargetSize mode_;
    std::unique_ptr<GlTextureStore> textures_;
    std::unique_ptr<GlyphCache> glyphs_;

    // The plain quad shader, and one that adjusts each quad's colour.
    struct QuadProgram {
        GLuint program = 0;
        GLint scale = -1;
        GLint adjustScale = -1;
        GLint lumaWeights = -1;
    };
    QuadProgram quad_;
    QuadProgram quadAdjusting_;
    struct AdjustProgram {
        GLuint program = 0;
        GLint scale = -1;
        GLint lumaWeights = -1;
        GLint splitX = -1;
    };
    // A plain copy, the adjustment without the gradient, with it, and with
    // it left of a split.
    static constexpr size_t ADJUST_VARIANTS = 4;
    AdjustProgram adjust_[ADJUST_VARIANTS];
    ScreenAdjustmentState adjustment_;
    std::optional<float> splitX_;
    bool resolved_ = false;
    GLuint vao_ = 0;
    GLuint emptyVao_ = 0;
    GLuint vertexBuffer_ = 0;
    GLuint indexBuffer_ = 0;
    size_t indexCapacityQuads_ = 0;
    size_t vertexCapacityBytes_ = 0;
    GLuint white_ = 0;
    GLuint linearSampler_ = 0;
    GLuint nearestSampler_ = 0;
    GLuint gradientTexture_ = 0;
    std::vector<GradientPoint> lastGradient_;
    bool gradientUploaded_ = false;

    Target scene_;
    Target final_;
    int targetWidth_ = 0;
    int targetHeight_ = 0;
    Vector2 viewport_;
    Vector2 viewScale_{1, 1};
    bool inFrame_ = false;
    bool haveFrame_ = false;
    Color clearColor_;
    // False once an opaque quad has covered the whole target.
    bool clearNeeded_ = true;
    bool straightToWindow_ = true;
    bool frameInWindow_ = false;
    bool adjustEachQuad_ = true;
    bool adjustedEachQuad_ = false;
    // The frame as drawn is the picture: its adjustment is the identity or
    // its quads applied it.
    bool needsNoPass_ = false;
    // Its pixels are gone once the window has shown it.
    bool shownInWindow_ = false;

    Drawing drawing_ = Drawing::FAST;
    GLint maxTextureSize_ = 2048;
    // By data folder; null where a folder has no usable atlas.
    std::unordered_map<std::string, std::unique_ptr<LoadedAtlas>> atlases_;

    struct QuadInfo {
        // Every pixel it writes is fully opaque: it hides what is under it.
        bool opaque = false;
        // Its share of stats_.pixelsTouched.
        double pixels = 0;
        const ClampDepth* depth = nullptr;
    };
    // White or grey texels (rectangles, glyphs): a tint alone decides how
    // far the adjustment takes them.
    static const ClampDepth GREY_TEXELS;
    std::vector<Vertex> vertices_;
    std::vector<QuadInfo> quads_;
    std::vector<Batch> batches_;
    std::vector<std::array<int, 4>> clipStack_;
    // leaveOutHidden's working lists.
    std::vector<Box> hiders_;
    std::vector<bool> leftOut_;
    std::vector<Batch> keptBatches_;
    Stats stats_;
    std::chrono::steady_clock::time_point frameStart_;
    double lastFrameSeconds_ = 0;
};

} // namespace engine
