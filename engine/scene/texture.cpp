/*
 * Turns image paths into shared texture handles whose size is known without decoding any pixels.
 * load() looks in the cache, then reads the PNG header, then for a relative path with no file asks
 * the atlas index, and settles for a placeholder last. Whatever it finds is cached, so later calls
 * with the same path touch no files until clear(). The folder methods build on that cache and call
 * the backend's hooks when these are set.
 */
#include "engine/scene/texture.h"

#include "engine/core/assert.h"
#include "engine/core/log.h"
#include "engine/servers/servers.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <nlohmann/json.hpp>

namespace engine {

namespace {

// path() returns a reference, so a handle without data needs a string that outlives the call.
const std::string& emptyString() {
    static const std::string empty;
    return empty;
}

} // namespace

const std::string& Texture::path() const {
    return data_ ? data_->path : emptyString();
}

Texture Texture::fromPixels(std::string name, int width, int height, std::vector<uint8_t> rgba) {
    // Four bytes a pixel: a 2 x 2 image needs exactly 16. Widening to size_t first keeps the
    // product from overflowing int.
    ENGINE_ASSERT(width > 0 && height > 0 && rgba.size() == size_t(width) * size_t(height) * 4,
                  "pixels of a made texture do not match its size");
    auto data = std::make_shared<TextureData>();
    data->path = std::move(name);
    data->width = width;
    data->height = height;
    data->pixels = std::move(rgba);
    return Texture(std::move(data));
}

// On failure returns false and leaves width and height as they were. The 24 bytes needed are 8 of
// signature, 4 of length, 4 of type and 4 for each dimension, which puts the width at 16 and the
// height at 20.
bool readPngSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
    static const uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length, "IHDR", width, height (big-endian).
    if (bytes.size() < 24 || !std::equal(signature, signature + 8, bytes.begin()) ||
        !std::equal(bytes.begin() + 12, bytes.begin() + 16, "IHDR")) {
        return false;
    }
    // Bytes 00 00 04 38 give 4 * 256 + 56 = 1080. Each byte is cast before shifting because it
    // would otherwise be promoted to a signed int.
    auto be32 = [&](size_t at) {
        return static_cast<uint32_t>(bytes[at]) << 24 | static_cast<uint32_t>(bytes[at + 1]) << 16 |
               static_cast<uint32_t>(bytes[at + 2]) << 8 | static_cast<uint32_t>(bytes[at + 3]);
    };
    uint32_t w = be32(16);
    uint32_t h = be32(20);
    // Sides from 1 to 32768 are accepted, which also keeps the casts to int in range.
    if (w == 0 || h == 0 || w > 1u << 15 || h > 1u << 15) {
        return false;
    }
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

TextureCache& TextureCache::instance() {
    static TextureCache cache;
    return cache;
}

// Cache keys are the paths as asked for, so entries from the previous folder would otherwise
// answer for the new one. Handles already given out keep their data.
void TextureCache::setDataDir(std::string dir) {
    dataDir_ = std::move(dir);
    clear();
}

const TextureCache::Sizes& TextureCache::packedSizes() {
    const std::filesystem::path indexPath = dataDir_.empty() ? servers().storage.dataPath(ATLAS_INDEX)
                                                             : std::filesystem::path(dataDir_) / ATLAS_INDEX;
    const std::string key = indexPath.string();
    auto found = packedSizes_.find(key);
    if (found != packedSizes_.end()) {
        return found->second;
    }
    Sizes sizes;
    // A missing index leaves the list empty, and that result is stored as well, so the file is not
    // looked for on each call. Parsing runs with exceptions off: bad JSON yields a value that is
    // not an object and is skipped below.
    if (std::ifstream in(indexPath, std::ios::binary); in) {
        // A damaged index lists nothing here; the renderer says what is wrong with it.
        const nlohmann::json index = nlohmann::json::parse(in, nullptr, false);
        if (index.is_object() && index.contains("images") && index.at("images").is_object()) {
            for (const auto& [name, image] : index.at("images").items()) {
                const auto size =
                    image.is_object() ? image.value("size", nlohmann::json()) : nlohmann::json();
                if (size.is_array() && size.size() == 2 && size[0].is_number_integer() &&
                    size[1].is_number_integer() && size[0].get<int>() > 0 && size[1].get<int>() > 0) {
                    sizes[name] = Size{size[0].get<int>(), size[1].get<int>()};
                }
            }
        }
    }
    return packedSizes_[key] = std::move(sizes);
}

size_t TextureCache::prefetchFolder(std::string_view folder) {
    std::filesystem::path dir(folder);
    if (!dir.is_absolute()) {
        dir = dataDir_.empty() ? servers().storage.dataPath(folder) : std::filesystem::path(dataDir_) / dir;
    }
    std::vector<std::string> names;
    std::error_code error;
    for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".png" && it->is_regular_file(error)) {
            names.push_back(it->path().filename().string());
        }
    }
    // Directory iteration has no specified order; sorting makes the load order repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        // The key is the folder as given plus the file name, so releaseFolder() finds these images
        // only when given the same spelling of the folder.
        Texture texture = load(std::string(folder) + "/" + name);
        if (prefetcher_) {
            prefetcher_(texture);
        }
    }
    return names.size();
}

// Entries stay in the cache, so handles and sizes remain valid, and the count includes images even
// when no releaser is set. The slash in the prefix keeps "sprites/cat" from matching
// "sprites/cats/a.png".
size_t TextureCache::releaseFolder(std::string_view folder) {
    const std::string prefix = std::string(folder) + "/";
    size_t count = 0;
    // The cache is ordered by path: the folder's images sit together.
    for (auto it = cache_.lower_bound(prefix); it != cache_.end() && it->first.starts_with(prefix); ++it) {
        // For "sprites/cat" the search starts at 12, just past the prefix:
        // "sprites/cat/hats/a.png" has another slash there and is skipped.
        if (it->first.find('/', prefix.size()) != std::string::npos) {
            continue; // in a folder inside it
        }
        if (releaser_) {
            releaser_(it->second);
        }
        ++count;
    }
    return count;
}

Texture TextureCache::load(std::string_view path) {
    auto found = cache_.find(path);
    if (found != cache_.end()) {
        return found->second;
    }
    auto data = std::make_shared<TextureData>();
    data->path = std::string(path);
    std::filesystem::path file(data->path);
    if (!file.is_absolute()) {
        file = dataDir_.empty() ? servers().storage.dataPath(path) : std::filesystem::path(dataDir_) / file;
    }
    data->filePath = file.string();
    std::ifstream in(file, std::ios::binary);
    const bool shipped = bool(in);
    std::vector<uint8_t> head;
    if (shipped) {
        head.resize(32);
        in.read(reinterpret_cast<char*>(head.data()), static_cast<std::streamsize>(head.size()));
        // A short file leaves fewer bytes than asked for; trimming to what was read lets
        // readPngSize() reject it by length instead of seeing zero padding.
        head.resize(static_cast<size_t>(in.gcount()));
    }
    bool sized = readPngSize(head, data->width, data->height);
    // Only a file that could not be opened falls back to the atlas. One that opens but has no
    // valid header goes on to the placeholder.
    if (!shipped && !std::filesystem::path(data->path).is_absolute()) {
        // Not shipped on its own: drawn from the atlas page it is packed into.
        const Sizes& packed = packedSizes();
        if (auto size = packed.find(data->path); size != packed.end()) {
            data->width = size->second.width;
            data->height = size->second.height;
            sized = true;
        }
    }
    // The placeholder is cached like a real image, so the error is logged once per path until
    // clear().
    if (!sized) {
        logError("Texture not loaded, drawing a placeholder: " + data->filePath);
        data->placeholder = true;
        data->width = 64;
        data->height = 64;
    }
    // The handle copies the size when it is constructed, so width and height must be final by now.
    Texture texture(std::move(data));
    cache_.emplace(std::string(path), texture);
    return texture;
}

} // namespace engine
