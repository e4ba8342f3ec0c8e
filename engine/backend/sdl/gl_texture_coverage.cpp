/*
 * The constructor reads the alpha channel once and files one class per cell; later questions are
 * answered from that grid, and the pixel pointer is not kept. classify() and split() first let
 * inside() turn away rectangles that leave the image, then use cellRange() to find the cells
 * touched. Where nothing is known the answer is MIXED or a blended piece, which assumes nothing
 * about the pixels.
 */
#include "engine/backend/sdl/gl_texture_coverage.h"

#include <algorithm>
#include <cmath>

namespace engine {

GlTextureCoverage::GlTextureCoverage(int width, int height, const uint8_t* rgba)
    : width_(std::max(0, width)), height_(std::max(0, height)) {
    // Rounds up so that a partial cell at the right or bottom edge still counts: a width of 100
    // gives (100 + 31) / 32 = 4 columns.
    columns_ = (width_ + CELL_TEXELS - 1) / CELL_TEXELS;
    rows_ = (height_ + CELL_TEXELS - 1) / CELL_TEXELS;
    // MIXED is the starting class, so an image given without pixels is blended everywhere.
    cells_.assign(size_t(columns_) * size_t(rows_), Cell::MIXED);
    if (rgba == nullptr) {
        return;
    }
    // A cell stops being read as soon as it is known to be mixed.
    const int C = CELL_TEXELS;
    for (int row = 0; row < rows_; ++row) {
        // The one-texel margin is cut off at the image's edges: row 1 reads texel rows 31 to 64,
        // while row 0 starts at 0.
        int y0 = std::max(0, row * C - 1), y1 = std::min(height_, (row + 1) * C + 1);
        for (int col = 0; col < columns_; ++col) {
            int x0 = std::max(0, col * C - 1), x1 = std::min(width_, (col + 1) * C + 1);
            bool anyInk = false, allSolid = true;
            // Mixed means some ink and not all solid, so the loop goes on while either half is
            // still open. The test is made between texel rows; a row once begun is read to its
            // end.
            for (int y = y0; y < y1 && (allSolid || !anyInk); ++y) {
                const uint8_t* p = rgba + (size_t(y) * size_t(width_) + size_t(x0)) * 4 + 3;
                for (int x = x0; x < x1; ++x, p += 4) {
                    anyInk = anyInk || *p != 0;
                    allSolid = allSolid && *p == 255;
                }
            }
            Cell c = !anyInk ? Cell::EMPTY : allSolid ? Cell::OPAQUE : Cell::MIXED;
            cells_[size_t(row) * size_t(columns_) + size_t(col)] = c;
            opaqueCells_ += c == Cell::OPAQUE ? 1 : 0;
        }
    }
}

GlTextureCoverage::Cell GlTextureCoverage::cellAt(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) {
        return Cell::MIXED;
    }
    return cells_[size_t(y / CELL_TEXELS) * size_t(columns_) + size_t(x / CELL_TEXELS)];
}

bool GlTextureCoverage::inside(float x0, float y0, float x1, float y1) const {
    return x0 >= 0 && y0 >= 0 && x1 <= float(width_) && y1 <= float(height_) && x0 < x1 && y0 < y1;
}

void GlTextureCoverage::cellRange(float from, float to, int cells, int& c0, int& c1) {
    // With 32-texel cells, texels 40 to 65 give floor(1.25) = 1 and ceil(2.03) = 3, so cells 1 and
    // 2. An end exactly on a cell edge, such as 64, does not take in the next cell.
    c0 = std::clamp(int(std::floor(from / float(CELL_TEXELS))), 0, cells);
    c1 = std::clamp(int(std::ceil(to / float(CELL_TEXELS))), c0, cells);
}

GlTextureCoverage::Cell GlTextureCoverage::classify(float x0, float y0, float x1, float y1) const {
    // A rectangle reaching outside the image samples clamped edges: leave it as it is.
    if (!inside(x0, y0, x1, y1)) {
        return Cell::MIXED;
    }
    int c0, c1, r0, r1;
    cellRange(x0, x1, columns_, c0, c1);
    cellRange(y0, y1, rows_, r0, r1);
    // inside() has ensured x0 < x1 <= width and the same for y, so the range holds at least this
    // cell.
    Cell first = cells_[size_t(r0) * size_t(columns_) + size_t(c0)];
    for (int r = r0; r < r1; ++r) {
        for (int c = c0; c < c1; ++c) {
            if (cells_[size_t(r) * size_t(columns_) + size_t(c)] != first) {
                return Cell::MIXED;
            }
        }
    }
    return first;
}

void GlTextureCoverage::split(float x0, float y0, float x1, float y1, std::vector<Piece>& out) const {
    if (!inside(x0, y0, x1, y1)) {
        // Pieces are appended; what the caller already has in `out` stays.
        out.push_back({x0, y0, x1, y1, false});
        return;
    }
    int c0, c1, r0, r1;
    cellRange(x0, x1, columns_, c0, c1);
    cellRange(y0, y1, rows_, r0, r1);
    const float C = float(CELL_TEXELS);
    // Edges are cell edges, except the rectangle's own, which are kept exactly.
    auto xAt = [&](int col) { return col <= c0 ? x0 : col >= c1 ? x1 : float(col) * C; };
    auto yAt = [&](int row) { return row <= r0 ? y0 : row >= r1 ? y1 : float(row) * C; };

    // Runs of one class along each row; a run that repeats the one above
    // exactly grows that rectangle downwards.
    struct Open {
        int c0, c1, rowStart;
        Cell cell;
    };
    // `open` holds the rectangles that reach down to the current row, `next` those that will reach
    // the row after it.
    std::vector<Open> open, next;
    auto emit = [&](const Open& o, int rowEnd) {
        out.push_back({xAt(o.c0), yAt(o.rowStart), xAt(o.c1), yAt(rowEnd), o.cell == Cell::OPAQUE});
    };
    for (int r = r0; r < r1; ++r) {
        next.clear();
        const Cell* row = cells_.data() + size_t(r) * size_t(columns_);
        for (int c = c0; c < c1;) {
            Cell k = row[c];
            int end = c + 1;
            while (end < c1 && row[end] == k) {
                ++end;
            }
            if (k != Cell::EMPTY) {
                // Only a run with the same columns and the same class can extend a rectangle; a
                // wider or narrower one starts anew, which keeps each piece a plain rectangle.
                auto same = std::find_if(open.begin(), open.end(), [&](const Open& o) {
                    return o.c0 == c && o.c1 == end && o.cell == k;
                });
                if (same != open.end()) {
                    // The copy keeps its old rowStart, and erasing it from `open` marks it as
                    // continued.
                    next.push_back(*same);
                    open.erase(same);
                } else {
                    next.push_back({c, end, r, k});
                }
            }
            c = end;
        }
        // Whatever is left in `open` was not repeated in this row, so it ends at this row's top
        // edge.
        for (const Open& o : open) {
            emit(o, r);
        }
        open.swap(next);
    }
    // Rectangles still growing after the last row have no later row to close them.
    for (const Open& o : open) {
        emit(o, r1);
    }
}

} // namespace engine
