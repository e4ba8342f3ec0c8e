#pragma once
// Reading and writing pictures through SDL_image: PNG files to RGBA pixels
// for upload, and a frame read back from the renderer to a PNG file
// (screenshots).

#include "engine/scene/canvas.h"

#include <optional>
#include <string>

namespace engine {

// RGBA, 8 bits a channel, rows top first, not premultiplied; nothing when
// the file is missing or not a picture SDL_image can read (`error` says why).
std::optional<Image> loadImageFile(const std::string& path, std::string& error);

// A magenta and black checker of 8 px squares: what a missing image shows.
Image placeholderImage(int width, int height);

// Writes `image` as PNG; false (and a line on standard error) on failure.
bool savePng(const Image& image, const std::string& path);

} // namespace engine
