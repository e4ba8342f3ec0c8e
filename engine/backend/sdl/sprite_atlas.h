#pragma once
// SpriteAtlas: where each of the game's images sits in the atlas pages that
// the content build makes (tools/atlas), so that quads of different images
// drawn one after another share a texture and so a draw call.
//
// An image's transparent margin is trimmed, all but one transparent pixel:
// linear filtering at the cut then reads the same transparent texel it read
// in the whole image, and the part of the quad cut away would have added
// nothing. Each image sits in its page with its edge pixels repeated around
// it, which is what clamping at the edge gave the whole image. A large image
// records its largest fully opaque rectangle, shrunk by one pixel where
// filtering could reach a translucent neighbour, so the renderer can draw
// that part without blending.

#include "engine/backend/sdl/clamp_depth.h"
#include "engine/core/math.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

// A rectangle of whole pixels.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    bool operator==(const PixelRect&) const = default;
};

struct AtlasPlacement {
    int page = 0;
    // The whole image's size in pixels.
    int width = 0;
    int height = 0;
    // The part of the image kept, in its own pixels, and where that part's
    // top-left pixel sits in the page.
    PixelRect content;
    int pageX = 0;
    int pageY = 0;
    // Every pixel of the image is fully opaque.
    bool opaque = false;
    // A part (image pixels) whose filtered samples are all fully opaque; empty: none.
    PixelRect core;
    // How far the screen adjustment takes the image's premultiplied
    // colours below zero (none: not known, the page's own is used).
    std::optional<ClampDepth> clampDepth;
};

struct AtlasIndex {
    struct Page {
        std::string path; // under the data folder
        int width = 0;
        int height = 0;
        // A 4x4 block of opaque white; its centre is what plain rectangles sample.
        int whiteX = 0;
        int whiteY = 0;
    };
    std::vector<Page> pages;
    std::unordered_map<std::string, AtlasPlacement> images;
};

// The index as the content build writes it (JSON) and as the game reads it;
// nothing when the text is not a well-formed index (`error` says why).
std::string writeAtlasIndex(const AtlasIndex& index);
std::optional<AtlasIndex> readAtlasIndex(std::string_view json, std::string& error);

// One quad of an image drawn from the atlas: its corners (top-left and
// bottom-right) in the same local units as the whole image's destination,
// the texels it shows between them, in page pixels, and whether every
// sample is fully opaque. Neighbouring pieces share their corner values
// exactly, so together they cover the same pixels as one quad.
struct AtlasPiece {
    Vector2 destFrom;
    Vector2 destTo;
    Vector2 texFrom;
    Vector2 texTo;
    bool opaque = false;
};

enum class OpaqueSplit { NONE, CORE };

// The quads that draw `src` (image pixels) of a placed image into `dest`:
// none when that part of the image is all trimmed margin, one for the kept
// part, or with OpaqueSplit::CORE up to five: the opaque core and the bands
// around it. Returns how many were written to `out`.
int atlasPieces(const AtlasPlacement& placement, Rect2 src, Rect2 dest, OpaqueSplit split,
                std::array<AtlasPiece, 5>& out);

} // namespace engine
