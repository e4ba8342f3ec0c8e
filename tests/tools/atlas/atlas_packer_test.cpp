// The atlas packer: what it keeps of an image, the opaque core it finds,
// and pages whose pixels are the images' own with their edges repeated.

#include "tools/atlas/atlas_packer.h"

#include "engine/backend/sdl/gl_texture_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace tumblepaw::atlas {
namespace {

using engine::Image;
using engine::PixelRect;

// A w x h image whose alpha at (x, y) is alpha(x, y); the colour tells pixels apart.
Image makeImage(int w, int h, const std::function<int(int, int)>& alpha) {
    Image im{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &im.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            p[0] = uint8_t(x * 7 + 1);
            p[1] = uint8_t(y * 11 + 2);
            p[2] = uint8_t(w + h);
            p[3] = uint8_t(alpha(x, y));
        }
    }
    return im;
}

const uint8_t* pixel(const Image& im, int x, int y) {
    return &im.rgba[(size_t(y) * size_t(im.width) + size_t(x)) * 4];
}

// Opaque inside [x0, x1) x [y0, y1), half transparent on its one-pixel rim, clear elsewhere.
std::function<int(int, int)> block(int x0, int y0, int x1, int y1) {
    return [=](int x, int y) {
        if (x >= x0 && x < x1 && y >= y0 && y < y1) {
            return 255;
        }
        if (x >= x0 - 1 && x <= x1 && y >= y0 - 1 && y <= y1) {
            return 128;
        }
        return 0;
    };
}

TEST(AtlasPacker, KeepsOnePixelOfMarginAndFindsTheOpaqueCore) {
    struct Case {
        const char* what;
        Image image;
        PixelRect kept;
        PixelRect core;
    };
    const Case cases[] = {
        // Rim at 3..12, so one transparent pixel more each side; the core
        // loses a pixel on every side, none of which is the image's edge.
        {"block in a margin", makeImage(20, 16, block(4, 4, 12, 12)), {2, 2, 12, 12}, {5, 5, 6, 6}},
        // Touching the image's edges: nothing to trim there, and filtering
        // clamps at the edge, so the core keeps those sides.
        {"opaque to the edges", makeImage(10, 8, [](int, int) { return 255; }), {0, 0, 10, 8}, {0, 0, 10, 8}},
        {"nothing visible", makeImage(6, 6, [](int, int) { return 0; }), {}, {}},
        // Translucent everywhere: kept whole, no core.
        {"all translucent", makeImage(6, 4, [](int, int) { return 40; }), {0, 0, 6, 4}, {}},
        // The widest opaque rectangle wins over a tall thin one.
        {"largest of two",
         makeImage(16, 16, [](int x, int y) { return (y >= 8 && y < 14) || (x == 1) ? 255 : 0; }),
         {0, 0, 16, 16},
         {0, 9, 16, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keptPart(c.image), c.kept) << c.what;
        EXPECT_EQ(opaqueCore(c.image), c.core) << c.what;
    }
}

TEST(AtlasPacker, PagesHoldEachImageWithItsEdgesRepeatedAndNothingOverlaps) {
    std::vector<Source> common;
    for (int i = 0; i < 6; ++i) {
        common.push_back({"sprites/s" + std::to_string(i) + ".png",
                          makeImage(10 + 3 * i, 8 + 2 * i, block(2, 1, 6 + 3 * i, 6 + 2 * i))});
    }
    common.push_back({"sprites/huge.png", makeImage(40, 40, [](int, int) { return 255; })});
    std::vector<Source> world = {{"sprites/w.png", makeImage(12, 12, [](int, int) { return 255; })}};
    Options options;
    options.maxPageSize = 48;
    options.padding = 2;
    options.standaloneArea = 1000;
    options.coreMinArea = 16;
    const Build build = pack({{"common", common}, {"world", world}}, options, "sprites/atlas/");

    // The large image stays out; the six others need more than one page; the world has its own.
    ASSERT_EQ(build.index.images.size(), 7u);
    EXPECT_EQ(build.index.images.count("sprites/huge.png"), 0u);
    ASSERT_GE(build.pages.size(), 3u);
    EXPECT_EQ(build.index.pages.back().path, "sprites/atlas/world/0.png");
    EXPECT_EQ(build.index.images.at("sprites/w.png").page, int(build.pages.size()) - 1);

    std::vector<std::vector<int>> owner(build.pages.size());
    for (size_t p = 0; p < build.pages.size(); ++p) {
        const Image& page = build.pages[p];
        EXPECT_LE(page.width, options.maxPageSize);
        EXPECT_LE(page.height, options.maxPageSize);
        owner[p].assign(size_t(page.width) * size_t(page.height), -1);
        // Every page's white block.
        const auto& meta = build.index.pages[p];
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < 4; ++x) {
                const uint8_t* w = pixel(page, meta.whiteX + x, meta.whiteY + y);
                EXPECT_TRUE(w[0] == 255 && w[1] == 255 && w[2] == 255 && w[3] == 255) << meta.path;
            }
        }
    }
    int id = 0;
    for (const auto& sources : {common, world}) {
        for (const Source& s : sources) {
            auto found = build.index.images.find(s.path);
            if (found == build.index.images.end()) {
                continue;
            }
            const engine::AtlasPlacement& pl = found->second;
            EXPECT_EQ(pl.content, keptPart(s.image)) << s.path;
            // Its clamp depth, of the premultiplied texels the game uploads.
            Image premultiplied = s.image;
            engine::premultiplyAlpha(premultiplied);
            engine::ClampDepth depth;
            depth.add(premultiplied.rgba.data(), premultiplied.rgba.size() / 4);
            ASSERT_TRUE(pl.clampDepth) << s.path;
            EXPECT_EQ(pl.clampDepth->samples(), depth.samples()) << s.path;
            EXPECT_GT(depth.at(2.0f), 0) << s.path; // the fixtures' colours are saturated enough
            const Image& page = build.pages[size_t(pl.page)];
            const int pad = options.padding;
            for (int y = -pad; y < pl.content.h + pad; ++y) {
                for (int x = -pad; x < pl.content.w + pad; ++x) {
                    // Inside: the image's own pixel; in the padding: the nearest edge pixel.
                    const int sx = pl.content.x + std::clamp(x, 0, pl.content.w - 1);
                    const int sy = pl.content.y + std::clamp(y, 0, pl.content.h - 1);
                    const int px = pl.pageX + x, py = pl.pageY + y;
                    ASSERT_TRUE(px >= 0 && py >= 0 && px < page.width && py < page.height) << s.path;
                    EXPECT_EQ(std::memcmp(pixel(page, px, py), pixel(s.image, sx, sy), 4), 0)
                        << s.path << " at " << x << "," << y;
                    int& o = owner[size_t(pl.page)][size_t(py) * size_t(page.width) + size_t(px)];
                    EXPECT_EQ(o, -1) << s.path << " overlaps another image";
                    o = id;
                }
            }
            ++id;
            // The core, where there is one, is opaque in the image.
            for (int y = pl.core.y; y < pl.core.y + pl.core.h; ++y) {
                for (int x = pl.core.x; x < pl.core.x + pl.core.w; ++x) {
                    EXPECT_EQ(pixel(s.image, x, y)[3], 255) << s.path;
                }
            }
        }
    }
    EXPECT_TRUE(build.index.images.at("sprites/w.png").opaque);
    EXPECT_FALSE(build.index.images.at("sprites/s5.png").opaque);
    EXPECT_FALSE(build.index.images.at("sprites/s5.png").core.empty());
}

} // namespace
} // namespace tumblepaw::atlas
