#pragma once
// Texture: a shared handle to an image under the data folder, with its size
// in pixels. TextureCache::load reads each path once; the backend uploads
// the pixels on first use and keeps its own handle in `backendData`.

#include "engine/core/math.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct TextureData {
    std::string path; // as asked for, under the data folder
    std::string filePath;
    int width = 0;
    int height = 0;
    // A missing or unreadable file gives a visible placeholder.
    bool placeholder = false;
    // Pixels made in code rather than read from a file (RGBA, 8 bits a
    // channel, rows top first, not premultiplied); empty for files.
    std::vector<uint8_t> pixels;
    // The backend's GPU texture or decoded pixels.
    mutable std::shared_ptr<void> backendData;
};

class Texture {
public:
    Texture() = default;
    // The size is read once here: the data is complete when shared, and
    // every frame asks each sprite's texture for it.
    explicit Texture(std::shared_ptr<const TextureData> data)
        : data_(std::move(data)), width_(data_ ? data_->width : 0), height_(data_ ? data_->height : 0) {}

    bool isValid() const { return data_ != nullptr; }
    explicit operator bool() const { return isValid(); }
    // An image made from pixels in memory (RGBA, width x height, rows top
    // first, not premultiplied), drawn like any other; `name` is its path
    // in logs. The handle owns the pixels; nothing is cached.
    static Texture fromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba);
    const std::string& path() const;
    int width() const { return width_; }
    int height() const { return height_; }
    Vector2 size() const { return {static_cast<float>(width()), static_cast<float>(height())}; }
    bool isPlaceholder() const { return data_ && data_->placeholder; }
    const std::shared_ptr<const TextureData>& data() const { return data_; }
    bool operator==(const Texture& o) const { return data_ == o.data_; }

private:
    std::shared_ptr<const TextureData> data_;
    int width_ = 0;
    int height_ = 0;
};

// Loads images under the data folder. The size comes from the PNG header,
// so the headless backend knows every sprite's size without decoding. An
// image packed into the atlas pages (sprites/atlas/atlas.json) and not
// shipped as a file of its own, as the browser build ships the art so that
// it is downloaded once, takes its size from the atlas index: the renderer
// draws it from its page.
class TextureCache {
public:
    static TextureCache& instance();

    // Loaded once and shared. A missing file logs one line on standard
    // error and gives a 64x64 placeholder.
    Texture load(std::string_view path);
    // Loads the images (*.png) of a folder under the data folder, in name
    // order, and hands each to the prefetcher, which makes it ready for
    // drawing ahead of its first use (a screen about to be shown); the
    // number of images. A missing folder has none.
    size_t prefetchFolder(std::string_view folder);
    // Who makes prefetched images ready (the drawing backend decodes them
    // off the main thread); none by default, where prefetching only loads.
    using Prefetcher = std::function<void(const Texture&)>;
    void setPrefetcher(Prefetcher prefetcher) { prefetcher_ = std::move(prefetcher); }
    // Lets go of what drawing the images of a folder already loaded made
    // ready (their GPU copies, or the atlas pages they are drawn from): art
    // of a part of the game not shown for a while. They are made ready again
    // when next prefetched or drawn. The number of images.
    size_t releaseFolder(std::string_view folder);
    // Who lets them go (the drawing backend); none by default, where
    // releasing does nothing.
    using Releaser = std::function<void(const Texture&)>;
    void setReleaser(Releaser releaser) { releaser_ = std::move(releaser); }
    // Where relative paths are looked up (the packaged data folder).
    void setDataDir(std::string dir);
    const std::string& dataDir() const { return dataDir_; }
    void clear() {
        cache_.clear();
        packedSizes_.clear();
    }
    size_t size() const { return cache_.size(); }

    // Where the atlas index lists each image, under the data folder.
    static constexpr const char* ATLAS_INDEX = "sprites/atlas/atlas.json";

private:
    struct Size {
        int width = 0;
        int height = 0;
    };
    using Sizes = std::map<std::string, Size, std::less<>>;
    // The sizes of the images the data folder's atlas index lists (read
    // once per folder; none where it has no index).
    const Sizes& packedSizes();

    std::string dataDir_;
    std::map<std::string, Texture, std::less<>> cache_;
    std::map<std::string, Sizes, std::less<>> packedSizes_;
    Prefetcher prefetcher_;
    Releaser releaser_;
};

// Width and height from the header of a PNG file's bytes, if it is one.
bool readPngSize(const std::vector<uint8_t>& bytes, int& width, int& height);

} // namespace engine
