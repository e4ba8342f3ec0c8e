/*
 * Drawing goes through get(), which calls upload(); that resumes a pending Partial or has begin()
 * decode the image and reserve an empty texture, then uploadBands() fills it and finish() attaches
 * a handle to the TextureData. Names travel back the other way: a dying handle or release() queues
 * them in Shared, and collect() deletes them and drops their records. Creating, filling and
 * deleting textures make GL calls, so the store's own context must be current for them, and for
 * the destructor.
 */
#include "engine/backend/sdl/gl_texture_store.h"

#include "engine/backend/sdl/image_io.h"
#include "engine/backend/sdl/image_preloader.h"
#include "engine/core/log.h"
#include "engine/core/startup_times.h"

#include <algorithm>
#include <functional>
#include <mutex>

namespace engine {

// What the store and its textures share: the names released by textures
// whose TextureData died, deleted later while the context is current. A
// texture outliving the store finds it gone and leaves its name alone (the
// context that owned it has been destroyed with it).
struct GlTextureStore::Shared {
    // Guards both lists, since a handle may die wherever the last reference to its texture is
    // dropped.
    std::mutex mutex;
    std::vector<GLuint> released;
    // Names made and not yet deleted. A released name stays here too until collect() deletes it.
    std::vector<GLuint> owned;
};

namespace {

struct GlTextureHandle {
    unsigned contextId = 0;
    GLuint name = 0;
    std::function<void(GLuint)> release;
    // Only passes the name on and makes no GL call, so it can run while no context is current. A
    // copied handle would pass the same name on twice; finish() makes one and shares it by
    // pointer.
    ~GlTextureHandle() {
        if (release) {
            release(name);
        }
    }
};

bool allOpaque(const uint8_t* premultipliedRgba, size_t pixels) {
    for (size_t i = 0; i < pixels; ++i) {
        if (premultipliedRgba[i * 4 + 3] != 255) {
            return false;
        }
    }
    return true;
}

} // namespace

void premultiplyAlpha(Image& image) {
    for (size_t i = 0; i + 3 < image.rgba.size(); i += 4) {
        unsigned a = image.rgba[i + 3];
        for (size_t c = 0; c < 3; ++c) {
            // Adding 127 rounds to the nearest value: colour 200 at alpha 128 gives (25600 + 127)
            // / 255 = 100. Alpha 255 leaves a colour unchanged. Running this twice would darken
            // the image, so the input must not be premultiplied yet.
            image.rgba[i + c] = uint8_t((image.rgba[i + c] * a + 127) / 255);
        }
    }
}

GlTextureStore::GlTextureStore(const GlFunctions& gl, unsigned contextId)
    : gl_(gl), contextId_(contextId), shared_(std::make_shared<Shared>()) {}

GlTextureStore::~GlTextureStore() {
    std::lock_guard lock(shared_->mutex);
    // Released names not yet collected are still in `owned`, so this one call covers them as well.
    if (!shared_->owned.empty()) {
        gl_.DeleteTextures(GLsizei(shared_->owned.size()), shared_->owned.data());
    }
    shared_->owned.clear();
    shared_->released.clear();
}

GLuint GlTextureStore::makeTexture(int width, int height, const uint8_t* premultipliedRgba) {
    GLuint name = 0;
    gl_.GenTextures(1, &name);
    gl_.BindTexture(GL_TEXTURE_2D, name);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // With null pixels this only reserves storage, whose contents are undefined until rows are
    // uploaded into it.
    gl_.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   premultipliedRgba);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Only level 0 is supplied, and GL's default minifying filter expects mipmaps; without this
    // line the texture would be incomplete.
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl_.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    std::lock_guard lock(shared_->mutex);
    shared_->owned.push_back(name);
    return name;
}

// The result gets no handle and no entry in bytesOf_, so the store deletes it only in its
// destructor and leaves it out of residentImageBytes().
GLuint GlTextureStore::create(int width, int height, const uint8_t* premultipliedRgba) {
    GLuint name = makeTexture(width, height, premultipliedRgba);
    if (premultipliedRgba != nullptr) {
        const size_t pixels = size_t(width) * size_t(height);
        if (allOpaque(premultipliedRgba, pixels)) {
            opaque_.insert(name);
        }
        depths_[name].add(premultipliedRgba, pixels);
    }
    return name;
}

bool GlTextureStore::isResident(const Texture& texture) const {
    const auto& data = texture.data();
    auto* handle = data ? static_cast<GlTextureHandle*>(data->backendData.get()) : nullptr;
    // A handle left by another window's context does not count: its name means nothing here, so
    // the image is uploaded again.
    return handle != nullptr && handle->contextId == contextId_;
}

GLuint GlTextureStore::get(const Texture& texture) {
    const auto& data = texture.data();
    if (!data) {
        return 0;
    }
    // Without a deadline upload() finishes the image, so the handle read below is in place.
    if (!upload(texture, NO_DEADLINE)) {
        return 0;
    }
    return static_cast<GlTextureHandle*>(data->backendData.get())->name;
}

bool GlTextureStore::upload(const Texture& texture, Deadline deadline) {
    const auto& data = texture.data();
    if (!data) {
        return false;
    }
    if (isResident(texture)) {
        return true;
    }
    auto found = partial_.find(data.get());
    // begin() decodes the whole image whatever the deadline is; only the transfer to the GPU is
    // cut into bands.
    Partial& partial = found != partial_.end() ? found->second : begin(texture);
    return uploadBands(partial, deadline);
}

bool GlTextureStore::continueUploads(Deadline deadline) {
    while (!partialOrder_.empty()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // A finished upload removes itself from partialOrder_, which brings the next one to the
        // front and lets the loop end.
        if (!uploadBands(partial_.at(partialOrder_.front()), deadline)) {
            return false;
        }
    }
    return true;
}

Image GlTextureStore::pixelsOf(const TextureData& data) {
    // Only images that would have to be read from a file are asked for here. Returning early
    // matters, because the premultiplication at the end must not be applied a second time.
    if (preloader_ != nullptr && data.pixels.empty() && !data.placeholder) {
        // Decoded ahead, premultiplied already.
        if (std::optional<Image> preloaded = preloader_->take(data)) {
            return std::move(*preloaded);
        }
    }
    Image image;
    if (!data.pixels.empty()) {
        // Works on a copy, as the pixels are about to be changed in place and the TextureData's
        // own must stay as they are.
        image = Image{data.width, data.height, data.pixels};
    } else if (data.placeholder) {
        image = placeholderImage(data.width, data.height);
    } else {
        std::string error;
        StartupTimes::Scope scope("image decoding");
        auto loaded = loadImageFile(data.filePath, error);
        if (loaded) {
            image = std::move(*loaded);
        } else {
            logError("Texture cannot be decoded, drawing a placeholder: " + data.filePath + " (" + error +
                     ")");
            // The placeholder is uploaded like any other image, so the file is not tried again at
            // each drawing.
            image = placeholderImage(data.width, data.height);
        }
    }
    premultiplyAlpha(image);
    return image;
}

GlTextureStore::Partial& GlTextureStore::begin(const Texture& texture) {
    Partial partial;
    partial.texture = texture;
    partial.image = pixelsOf(*texture.data());
    partial.measured = !measuresClampDepth_ || measuresClampDepth_(*texture.data());
    {
        StartupTimes::Scope scope("image uploads");
        partial.name = makeTexture(partial.image.width, partial.image.height, nullptr);
    }
    const size_t bytes = size_t(partial.image.width) * size_t(partial.image.height) * 4;
    // Counted in full from the start; collect() subtracts it once the name is really deleted.
    bytesOf_[partial.name] = bytes;
    imageBytes_ += bytes;
    partialOrder_.push_back(texture.data().get());
    // References into an unordered_map survive later insertions, so the caller may keep this one
    // until the entry is erased.
    return partial_.emplace(texture.data().get(), std::move(partial)).first->second;
}

bool GlTextureStore::uploadBands(Partial& partial, Deadline deadline) {
    StartupTimes::Scope scope("image uploads");
    const int width = partial.image.width;
    const int height = partial.image.height;
    // A page 4,000 pixels wide has rows of 16,000 bytes, so a band holds 1,048,576 / 16,000 = 65
    // rows. A row larger than a whole band still goes up, one at a time.
    const size_t rowBytes = size_t(width) * 4;
    // With no deadline the rest goes up in one call.
    const int bandRows = deadline == NO_DEADLINE
                             ? height
                             : std::max(1, int(size_t(BAND_BYTES) / std::max<size_t>(rowBytes, 1)));
    // Bands of one image may be frames apart with other textures bound in between, so it is bound
    // again on each call.
    gl_.BindTexture(GL_TEXTURE_2D, partial.name);
    gl_.PixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // The deadline is tested after a band, so even a call that comes too late makes progress.
    do {
        const int rows = std::min(bandRows, height - partial.rowsDone);
        const uint8_t* band = partial.image.rgba.data() + size_t(partial.rowsDone) * rowBytes;
        gl_.TexSubImage2D(GL_TEXTURE_2D, 0, 0, partial.rowsDone, width, rows, GL_RGBA, GL_UNSIGNED_BYTE,
                          band);
        // Once a band has shown a transparent texel, the later ones are not scanned.
        partial.opaque = partial.opaque && allOpaque(band, size_t(rows) * size_t(width));
        if (partial.measured) {
            partial.depth.add(band, size_t(rows) * size_t(width));
        }
        partial.rowsDone += rows;
    } while (partial.rowsDone < height && std::chrono::steady_clock::now() < deadline);
    if (partial.rowsDone < height) {
        return false;
    }
    // finish() erases the entry `partial` refers to, so nothing may touch it afterwards.
    finish(partial);
    return true;
}

void GlTextureStore::finish(Partial& partial) {
    const TextureData* key = partial.texture.data().get();
    if (partial.opaque) {
        opaque_.insert(partial.name);
    }
    if (partial.measured) {
        depths_[partial.name] = partial.depth;
    }
    ++uploaded_;
    auto handle = std::make_shared<GlTextureHandle>();
    handle->contextId = contextId_;
    handle->name = partial.name;
    // A weak pointer, so that textures outliving the store do not keep Shared alive and their
    // handles find it gone.
    std::weak_ptr<Shared> weak = shared_;
    handle->release = [weak](GLuint n) {
        if (auto s = weak.lock()) {
            std::lock_guard lock(s->mutex);
            s->released.push_back(n);
        }
    };
    partial.texture.data()->backendData = handle;
    std::erase(partialOrder_, key);
    // Must come last: it destroys `partial` and frees the decoded pixels.
    partial_.erase(key);
}

void GlTextureStore::release(const Texture& texture) {
    const auto& data = texture.data();
    if (!data) {
        return;
    }
    if (auto found = partial_.find(data.get()); found != partial_.end()) {
        std::lock_guard lock(shared_->mutex);
        shared_->released.push_back(found->second.name);
        std::erase(partialOrder_, data.get());
        partial_.erase(found);
    }
    // Runs after the lock above has been let go, because the handle's release takes the same mutex
    // and would deadlock under it.
    if (isResident(texture)) {
        // Its handle hands the name back for collect() to delete.
        data->backendData.reset();
    }
    if (preloader_ != nullptr) {
        preloader_->forget(*data);
    }
}

void GlTextureStore::collect() {
    std::lock_guard lock(shared_->mutex);
    if (shared_->released.empty()) {
        return;
    }
    gl_.DeleteTextures(GLsizei(shared_->released.size()), shared_->released.data());
    // GL may hand out a deleted name again. A stale entry in opaque_ or depths_ would then
    // describe the wrong texture, for instance drawing a transparent one without blending.
    for (GLuint n : shared_->released) {
        std::erase(shared_->owned, n);
        opaque_.erase(n);
        depths_.erase(n);
        if (auto bytes = bytesOf_.find(n); bytes != bytesOf_.end()) {
            imageBytes_ -= bytes->second;
            bytesOf_.erase(bytes);
        }
    }
    shared_->released.clear();
}

} // namespace engine
