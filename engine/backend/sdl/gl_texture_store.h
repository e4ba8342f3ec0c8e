#pragma once
// GlTextureStore: the GPU side of the texture cache. An image is decoded
// through SDL_image and uploaded the first time it is drawn, premultiplied
// by its alpha (so filtered edges never darken), and the GPU texture hangs
// off the shared TextureData, so every sprite using the image shares it.
// A missing or unreadable image is drawn as a magenta checker, and said once
// on standard error.

#include "engine/backend/sdl/gl_functions.h"
#include "engine/scene/canvas.h"
#include "engine/scene/texture.h"

#include <memory>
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

    // The GL texture of `texture`, uploading it on first use (0: nothing to draw).
    GLuint get(const Texture& texture);
    // Makes a texture from premultiplied RGBA pixels (may be empty to fill later).
    GLuint create(int width, int height, const uint8_t* premultipliedRgba);
    // Whether every pixel of a texture this store made is fully opaque, so
    // that it can be drawn without blending (a texture filled later, such
    // as the glyph atlas, is not).
    bool isOpaque(GLuint name) const { return opaque_.count(name) != 0; }
    // Textures released since the last call are deleted (the context is current).
    void collect();
    size_t uploadedCount() const { return uploaded_; }
    // Where decoded pixels of image files may already wait (none: every
    // file is decoded when first drawn).
    void setPreloader(ImagePreloader* preloader) { preloader_ = preloader; }

private:
    struct Shared;

    const GlFunctions& gl_;
    unsigned contextId_ = 0;
    std::shared_ptr<Shared> shared_;
    size_t uploaded_ = 0;
    std::unordered_set<GLuint> opaque_;
    ImagePreloader* preloader_ = nullptr;
};

// Multiplies each pixel's colour by its alpha, in place.
void premultiplyAlpha(Image& image);

} // namespace engine
