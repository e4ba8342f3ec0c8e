#pragma once
// GlTextureCoverage: which parts of an image are fully transparent, fully
// opaque or in between, kept in square cells of texels, so the renderer can
// draw a big image as pieces: nothing where every texel is transparent (it
// would not change a pixel), without blending where every texel is opaque
// (blending would give the very same pixels), and blended only in between.
// On a software rasterizer every blended or transparent pixel costs real
// time, and the game's backgrounds are big images that are mostly one or the
// other.
//
// A cell's class looks one texel beyond its edges, because bilinear
// filtering at a point inside the cell reads the neighbouring texels too.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace engine {

class GlTextureCoverage {
public:
    enum class Cell : uint8_t { EMPTY, OPAQUE, MIXED };

    // A rectangle of texels [x0, x1) x [y0, y1).
    struct Piece {
        float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool opaque = false;
    };

    static constexpr int CELL_TEXELS = 32;

    // From RGBA pixels (only the alpha channel is read).
    GlTextureCoverage(int width, int height, const uint8_t* rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    bool fullyOpaque() const { return opaqueCells_ == cells_.size(); }
    // The class of the cell holding texel (x, y).
    Cell cellAt(int x, int y) const;
    // Class of the whole texel rectangle: EMPTY or OPAQUE when every cell it
    // touches is, MIXED otherwise.
    Cell classify(float x0, float y0, float x1, float y1) const;
    // The parts of the texel rectangle that can change a pixel, as a few
    // rectangles that do not overlap (runs of cells merged across rows and
    // down columns). Their edges are the rectangle's own edges or cell edges.
    void split(float x0, float y0, float x1, float y1, std::vector<Piece>& out) const;

private:
    // The rectangle lies within the image (and is not empty).
    bool inside(float x0, float y0, float x1, float y1) const;
    // Cell index range [c0, c1) touched by texels [from, to) along an axis.
    static void cellRange(float from, float to, int cells, int& c0, int& c1);

    int width_ = 0;
    int height_ = 0;
    int columns_ = 0;
    int rows_ = 0;
    size_t opaqueCells_ = 0;
    std::vector<Cell> cells_;
};

} // namespace engine
