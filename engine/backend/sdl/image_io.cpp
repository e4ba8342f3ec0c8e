/*
 * Moves pictures between files, SDL surfaces and Image, whose rows are packed with no gaps. Each
 * function frees the surfaces it makes before it returns, on failure too.
 */
#include "engine/backend/sdl/image_io.h"

#include "engine/core/log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>

namespace engine {

std::optional<Image> loadImageFile(const std::string& path, std::string& error) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) {
        error = IMG_GetError();
        return std::nullopt;
    }
    // RGBA32 is R, G, B, A in memory order whatever the machine's byte order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    // The conversion made a separate surface, so the first one is done with whether or not that
    // succeeded.
    SDL_FreeSurface(loaded);
    if (rgba == nullptr) {
        error = SDL_GetError();
        return std::nullopt;
    }
    Image image;
    image.width = rgba->w;
    image.height = rgba->h;
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4; one single copy would
    // carry the padding along and skew the picture.
    for (int y = 0; y < image.height; ++y) {
        std::memcpy(image.rgba.data() + size_t(y) * size_t(image.width) * 4,
                    static_cast<const uint8_t*>(rgba->pixels) + size_t(y) * size_t(rgba->pitch),
                    size_t(image.width) * 4);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

Image placeholderImage(int width, int height) {
    Image image;
    // A size of zero or less becomes 64, so there is always something to show.
    image.width = width > 0 ? width : 64;
    image.height = height > 0 ? height : 64;
    image.rgba.resize(size_t(image.width) * size_t(image.height) * 4);
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            // Squares alternate by the parity of their column plus row: pixel (8, 0) gives 1 + 0
            // and is black, (8, 8) gives 1 + 1 and is magenta.
            bool magenta = ((x / 8) + (y / 8)) % 2 == 0;
            uint8_t* p = image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    return image;
}

bool savePng(const Image& image, const std::string& path) {
    // SDL is told only the dimensions, so a buffer shorter than they imply would be read past its
    // end.
    if (image.width <= 0 || image.height <= 0 ||
        image.rgba.size() < size_t(image.width) * size_t(image.height) * 4) {
        logError("screenshot: no picture to save to " + path);
        return false;
    }
    // The surface borrows the image's pixels rather than copying them, and freeing it leaves them
    // alone. The const_cast holds because saving only reads.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.rgba.data()), image.width, image.height,
                                           32, image.width * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        logError(std::string("screenshot: ") + SDL_GetError());
        return false;
    }
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!ok) {
        logError("screenshot: cannot write " + path + ": " + IMG_GetError());
    }
    SDL_FreeSurface(surface);
    return ok;
}

} // namespace engine
