// Which cells of an image the renderer may leave out: only those whose
// texels, and the one-texel rim bilinear filtering also reads, are all
// transparent.

#include "engine/backend/sdl/gl_texture_coverage.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

using Cell = GlTextureCoverage::Cell;
constexpr int C = GlTextureCoverage::CELL_TEXELS;

// A w x h image, transparent but for the texels `inked` sets (at `alpha`).
std::vector<uint8_t> image(int w, int h, bool (*inked)(int x, int y), uint8_t alpha = 255) {
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4, 0);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            if (inked(x, y)) {
                rgba[(size_t(y) * size_t(w) + size_t(x)) * 4 + 3] = alpha;
            }
        }
    }
    return rgba;
}

TEST(GlTextureCoverage, CellsLookOneTexelPastTheirEdges) {
    struct Case {
        const char* name;
        bool (*inked)(int x, int y);
        Cell expect[2][3]; // rows of cells
    };
    const Case cases[] = {
        {"all transparent",
         [](int, int) { return false; },
         {{Cell::EMPTY, Cell::EMPTY, Cell::EMPTY}, {Cell::EMPTY, Cell::EMPTY, Cell::EMPTY}}},
        {"all opaque",
         [](int, int) { return true; },
         {{Cell::OPAQUE, Cell::OPAQUE, Cell::OPAQUE}, {Cell::OPAQUE, Cell::OPAQUE, Cell::OPAQUE}}},
        // Column C is the first of the middle cell: the left cell's rim reads it.
        {"ink just past a cell's right edge",
         [](int x, int) { return x == C; },
         {{Cell::MIXED, Cell::MIXED, Cell::EMPTY}, {Cell::MIXED, Cell::MIXED, Cell::EMPTY}}},
        {"ink two texels past it",
         [](int x, int) { return x == C + 1; },
         {{Cell::EMPTY, Cell::MIXED, Cell::EMPTY}, {Cell::EMPTY, Cell::MIXED, Cell::EMPTY}}},
        {"opaque right of a transparent column",
         [](int x, int) { return x >= C; },
         {{Cell::MIXED, Cell::MIXED, Cell::OPAQUE}, {Cell::MIXED, Cell::MIXED, Cell::OPAQUE}}},
        {"ink just below the top row",
         [](int, int y) { return y == C; },
         {{Cell::MIXED, Cell::MIXED, Cell::MIXED}, {Cell::MIXED, Cell::MIXED, Cell::MIXED}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto rgba = image(3 * C, 2 * C, c.inked);
        GlTextureCoverage cover(3 * C, 2 * C, rgba.data());
        for (int row = 0; row < 2; ++row) {
            for (int col = 0; col < 3; ++col) {
                EXPECT_EQ(cover.cellAt(col * C + 3, row * C + 3), c.expect[row][col])
                    << "cell " << col << "," << row;
            }
        }
    }
}

TEST(GlTextureCoverage, HalfOpaqueTexelsAreMixed) {
    auto rgba = image(
        C, C, [](int, int) { return true; }, 128);
    GlTextureCoverage cover(C, C, rgba.data());
    EXPECT_EQ(cover.classify(0, 0, C, C), Cell::MIXED);
    EXPECT_FALSE(cover.fullyOpaque());
}

// The pieces cover every texel of an inked cell once and nothing else, and
// keep the asked rectangle's own edges.
TEST(GlTextureCoverage, SplitCoversTheInkedCellsExactlyOnce) {
    // 4x3 cells; ink in a ring of cells around an empty middle, one cell
    // column opaque.
    auto inked = [](int x, int y) {
        int col = x / C, row = y / C;
        bool middle = row == 1 && (col == 1 || col == 2);
        // Keep the rim of the middle free too, so those cells are empty.
        bool nearMiddle = y >= C - 1 && y <= 2 * C && x >= C - 1 && x <= 3 * C;
        return !middle && !nearMiddle;
    };
    const int w = 4 * C, h = 3 * C;
    auto rgba = image(w, h, inked);
    GlTextureCoverage cover(w, h, rgba.data());
    struct Case {
        const char* name;
        float x0, y0, x1, y1;
    };
    const Case cases[] = {{"the whole image", 0, 0, float(w), float(h)},
                          {"a part cutting through cells", 5.5f, 3, float(w) - 7, float(h) - 2.25f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<GlTextureCoverage::Piece> pieces;
        cover.split(c.x0, c.y0, c.x1, c.y1, pieces);
        ASSERT_FALSE(pieces.empty());
        // Count, for texel centres of the asked rectangle, the pieces holding them.
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                float px = float(x) + 0.5f, py = float(y) + 0.5f;
                if (px < c.x0 || px >= c.x1 || py < c.y0 || py >= c.y1) {
                    continue;
                }
                int holders = 0;
                for (const auto& p : pieces) {
                    EXPECT_GE(p.x0, c.x0);
                    EXPECT_LE(p.x1, c.x1);
                    holders += px >= p.x0 && px < p.x1 && py >= p.y0 && py < p.y1 ? 1 : 0;
                }
                bool wanted = cover.cellAt(x, y) != Cell::EMPTY;
                ASSERT_EQ(holders, wanted ? 1 : 0) << "texel " << x << "," << y;
            }
        }
        // Rows of identical runs are merged: the ring is a handful of pieces.
        EXPECT_LE(pieces.size(), 4u);
    }
}

} // namespace
} // namespace engine
