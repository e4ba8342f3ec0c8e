#pragma once
// GlTextureStore: the GPU side of the texture cache. An image is decoded
// through SDL_image and uploaded the first time it is drawn, premultiplied
// by its alpha (so filtered edges never darken), and the GPU texture hangs
// off the shared TextureData, so every sprite using the image shares it.
// A missing or unreadable image is drawn as a magenta checker, and said once
// on standard error.
//
// Images may also go up ahead of their first drawing, in idle time: a large
// one (an atlas page of tens of megabytes) by bands of rows, a few each
// frame, so no frame waits for the whole upload. It is drawn only once all
// of it is there; drawing it sooner uploads the rest at once.

#include "engine/backend/sdl/clamp_depth.h"
#include "engine/backend/sdl/gl_functions.h"
#include "engine/scene/canvas.h"
#include "engine/scene/texture.h"

#include <chrono>
#include <functional>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {

class ImagePreloader;

class GlTextureStore {
public:
    GlTextureStore(const GlFunctions& gl, unsigned contextId);
    // Deletes every texture this store made; textures still referenced by
    // the cache are uploaded again by the next store that draws them.
    ~GlTextureStore();
    GlTextureStore(const GlTextureStore&) = delete;
    GlTextureStore& operator=(const GlTextureStore&) = delete;

    using Deadline = std::chrono::steady_clock::time_point;
    static constexpr Deadline NO_DEADLINE = Deadline::max();

    // The GL texture of `texture`, uploading it on first use (0: nothing to draw).
    GLuint get(const Texture& texture);
    // Uploads `texture`, or as many bands of its rows as fit before
    // `deadline` (at least one), and whether all of it is uploaded. Its
    // pixels come from the preloader when it has them decoded; otherwise
    // the file is decoded here first.
    bool upload(const Texture& texture, Deadline deadline);
    // Goes on with the uploads begun by upload() until `deadline`; whether
    // none is left unfinished.
    bool continueUploads(Deadline deadline);
    // Whether `texture` is on the GPU, ready to draw.
    bool isResident(const Texture& texture) const;
    // Lets go of `texture`'s GPU copy (and an unfinished upload of it); the
    // next drawing uploads it again.
    void release(const Texture& texture);
    // The bytes of the GPU textures this store made from images, uploaded
    // or being uploaded (targets and the glyph atlas not counted).
    size_t residentImageBytes() const { return imageBytes_; }
    // Makes a texture from premultiplied RGBA pixels (may be empty to fill later).
    GLuint create(int width, int height, const uint8_t* premultipliedRgba);
    // Whether every pixel of a texture this store made is fully opaque, so
    // that it can be drawn without blending (a texture filled later, such
    // as the glyph atlas, is not).
    bool isOpaque(GLuint name) const { return opaque_.count(name) != 0; }
    // How far the screen adjustment can push the colours of a texture this
    // store made from pixels below zero (nullptr: not known, as for one
    // filled later).
    const ClampDepth* clampDepth(GLuint name) const {
        auto found = depths_.find(name);
        return found != depths_.end() ? &found->second : nullptr;
    }
    // Which images have their clamp depth measured as they go up (every
    // one unless told): measuring reads every texel, which an atlas page,
    // whose images its index describes, does not need.
    void setMeasuresClampDepth(std::function<bool(const TextureData&)> measures) {
        measuresClampDepth_ = std::move(measures);
    }
    // Textures released since the last call are deleted (the context is current).
    void collect();
    size_t uploadedCount() const { return uploaded_; }
    // Where decoded pixels of image files may already wait (none: every
    // file is decoded when first drawn).
    void setPreloader(ImagePreloader* preloader) { preloader_ = preloader; }

    // Rows a band holds at most: about a megabyte of a page 4,000 pixels
    // wide, which a software rasteriser copies in well under a millisecond.
    static constexpr int BAND_BYTES = 1 << 20;

private:
    struct Shared;
    // An image going up band by band; its GL texture is made at the start.
    struct Partial {
        Texture texture;
        GLuint name = 0;
        Image image;
        int rowsDone = 0;
        bool opaque = true;
        bool measured = true;
        ClampDepth depth;
    };

    // The premultiplied pixels of `texture`, from wherever they are.
    Image pixelsOf(const TextureData& data);
    Partial& begin(const Texture& texture);
    // Uploads bands of `partial` until it is done or `deadline` passes
    // (at least one band); true when done, and then it is drawable.
    bool uploadBands(Partial& partial, Deadline deadline);
    void finish(Partial& partial);
    GLuint makeTexture(int width, int height, const uint8_t* premultipliedRgba);

    const GlFunctions& gl_;
    unsigned contextId_ = 0;
    std::shared_ptr<Shared> shared_;
    size_t uploaded_ = 0;
    std::unordered_set<GLuint> opaque_;
    std::unordered_map<GLuint, ClampDepth> depths_;
    std::function<bool(const TextureData&)> measuresClampDepth_;
    ImagePreloader* preloader_ = nullptr;
    std::unordered_map<const TextureData*, Partial> partial_;
    // In the order begun, so that the first asked for is the first done.
    std::vector<const TextureData*> partialOrder_;
    size_t imageBytes_ = 0;
    std::unordered_map<GLuint, size_t> bytesOf_;
};

// Multiplies each pixel's colour by its alpha, in place.
void premultiplyAlpha(Image& image);

} // namespace engine
