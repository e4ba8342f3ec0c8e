#include "engine/backend/sdl/gl_texture_store.h"

#include "engine/backend/sdl/image_io.h"
#include "engine/backend/sdl/image_preloader.h"
#include "engine/core/log.h"
#include "engine/core/startup_times.h"

#include <functional>
#include <mutex>

namespace engine {

// What the store and its textures share: the names released by textures
// whose TextureData died, deleted later while the context is current. A
// texture outliving the store finds it gone and leaves its name alone (the
// context that owned it has been destroyed with it).
struct GlTextureStore::Shared {
    std::mutex mutex;
    std::vector<GLuint> released;
    std::vector<GLuint> owned;
};

namespace {

struct GlTextureHandle {
    unsigned contextId = 0;
    GLuint name = 0;
    std::function<void(GLuint)> release;
    ~GlTextureHandle() {
        if (release) {
            release(name);
        }
    }
};

} // namespace

void premultiplyAlpha(Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        unsigned a = image.rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            image.rgba[i + c] = uint8_t((image.rgba[i + c] * a + 127) / 255);
        }
    }
}

GlTextureStore::GlTextureStore(const GlFunctions& gl, unsigned contextId)
    : gl_(gl), contextId_(contextId), shared_(std::make_shared<Shared>()) {}

GlTextureStore::~GlTextureStore() {
    std::lock_guard lock(shared_->mutex);
    if (!shared_->owned.empty()) {
        gl_.DeleteTextures(GLsizei(shared_->owned.size()), shared_->owned.data());
    }
    shared_->owned.clear();
    shared_->released.clear();
}

GLuint GlTextureStore::create(int width, int height, const uint8_t* premultipliedRgba) {
    GLuint name = 0;
    gl_.GenTextures(1, &name);
    gl_.BindTexture(GL_TEXTURE_2D, name);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   premultipliedRgba);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (premultipliedRgba != nullptr) {
        bool opaque = true;
        const size_t bytes = size_t(width) * size_t(height) * 4;
        for (size_t i = 3; i < bytes && opaque; i += 4) {
            opaque = premultipliedRgba[i] == 255;
        }
        if (opaque) {
            opaque_.insert(name);
        }
    }
    std::lock_guard lock(shared_->mutex);
    shared_->owned.push_back(name);
    return name;
}

GLuint GlTextureStore::get(const Texture& texture) {
    const auto& data = texture.data();
    if (!data) {
        return 0;
    }
    if (auto* handle = static_cast<GlTextureHandle*>(data->backendData.get());
        handle != nullptr && handle->contextId == contextId_) {
        return handle->name;
    }
    Image image;
    std::optional<Image> preloaded;
    if (!data->pixels.empty()) {
        image = Image{data->width, data->height, data->pixels};
    } else if (data->placeholder) {
        image = placeholderImage(data->width, data->height);
    } else if (preloader_ != nullptr && (preloaded = preloader_->take(*data))) {
        image = std::move(*preloaded);
    } else {
        std::string error;
        StartupTimes::Scope scope("image decoding");
        auto loaded = loadImageFile(data->filePath, error);
        if (loaded) {
            image = std::move(*loaded);
        } else {
            logError("Texture cannot be decoded, drawing a placeholder: " + data->filePath + " (" + error +
                     ")");
            image = placeholderImage(data->width, data->height);
        }
    }
    StartupTimes::Scope scope("image uploads");
    if (!preloaded) {
        premultiplyAlpha(image);
    }
    GLuint name = create(image.width, image.height, image.rgba.data());
    ++uploaded_;

    auto handle = std::make_shared<GlTextureHandle>();
    handle->contextId = contextId_;
    handle->name = name;
    std::weak_ptr<Shared> weak = shared_;
    handle->release = [weak](GLuint n) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            s->released.push_back(n);
        }
    };
    data->backendData = handle;
    return name;
}

void GlTextureStore::collect() {
    std::lock_guard lock(shared_->mutex);
    if (shared_->released.empty()) {
        return;
    }
    gl_.DeleteTextures(GLsizei(shared_->released.size()), shared_->released.data());
    for (GLuint n : shared_->released) {
        std::erase(shared_->owned, n);
        opaque_.erase(n);
    }
    shared_->released.clear();
}

} // namespace engine
