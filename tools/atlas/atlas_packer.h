#pragma once
// AtlasPacker: lays the game's images out on a few atlas pages at content
// time. Each image loses its transparent margin but one pixel, gets its
// edge pixels repeated around it (so filtering near its edges reads what
// clamping read before), and is shelf-packed with the others of its group
// (images drawn together, such as one world's) onto pages no larger than
// the limit. Very large images (full-screen backgrounds) stay on their own:
// a page would hold little else, and one quad draws them anyway.

#include "engine/backend/sdl/sprite_atlas.h"
#include "engine/scene/canvas.h"

#include <string>
#include <vector>

namespace tumblepaw::atlas {

struct Source {
    std::string path; // under the data folder, as the game names it
    engine::Image image;
};

struct Options {
    int maxPageSize = 4096;
    int padding = 2;
    // Images with more pixels stay out of the atlas.
    long standaloneArea = 1L << 21;
    // Smaller images get no opaque core: two draws would cost more than blending them.
    long coreMinArea = 128L * 128L;
};

struct Build {
    engine::AtlasIndex index;
    std::vector<engine::Image> pages;
};

// Packs each group onto pages of its own, named `<prefix><group name>/<n>.png`
// (a folder a group, so the pages a screen needs can be prefetched as one).
Build pack(const std::vector<std::pair<std::string, std::vector<Source>>>& groups, const Options& options,
           const std::string& pagePrefix);

// The smallest rectangle holding every pixel that is not fully transparent,
// grown by one pixel inside the image; empty for an image with none.
engine::PixelRect keptPart(const engine::Image& image);
// The largest rectangle of fully opaque pixels, shrunk by one pixel on each
// side that is not at the image's edge; empty when there is none.
engine::PixelRect opaqueCore(const engine::Image& image);

} // namespace tumblepaw::atlas
