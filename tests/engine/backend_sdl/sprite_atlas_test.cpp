// The atlas index and the quads an atlas image is drawn with.

#include "engine/backend/sdl/sprite_atlas.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine {
namespace {

// A 40x20 image whose kept part is x 4..35, y 2..17, placed at (100, 50) of
// its page, with an opaque core x 10..29, y 6..13.
AtlasPlacement placement() {
    AtlasPlacement p;
    p.width = 40;
    p.height = 20;
    p.content = {4, 2, 32, 16};
    p.pageX = 100;
    p.pageY = 50;
    p.core = {10, 6, 20, 8};
    return p;
}

TEST(SpriteAtlas, PiecesCoverTheKeptPartOfTheSourceAtItsPlace) {
    struct Case {
        const char* what;
        Rect2 src;
        Rect2 dest;
        // The one piece expected (destination corners, then page texels).
        Vector2 from, to, texFrom, texTo;
    };
    const Case cases[] = {
        {"whole image at twice its size",
         {0, 0, 40, 20},
         {-40, -20, 80, 40},
         {-32, -16},
         {32, 16},
         {100, 50},
         {132, 66}},
        {"a source inside the kept part",
         {8, 4, 10, 5},
         {0, 0, 10, 5},
         {0, 0},
         {10, 5},
         {104, 52},
         {114, 57}},
        {"a source reaching into the margin",
         {0, 0, 10, 10},
         {0, 0, 20, 20},
         {8, 4},
         {20, 20},
         {100, 50},
         {106, 58}},
        // Mirrored by a negative destination width: the kept part mirrors with it.
        {"a mirrored destination", {0, 0, 40, 20}, {40, 0, -40, 20}, {36, 2}, {4, 18}, {100, 50}, {132, 66}},
    };
    for (const Case& c : cases) {
        std::array<AtlasPiece, 5> out;
        ASSERT_EQ(atlasPieces(placement(), c.src, c.dest, OpaqueSplit::NONE, out), 1) << c.what;
        EXPECT_EQ(out[0].destFrom, c.from) << c.what;
        EXPECT_EQ(out[0].destTo, c.to) << c.what;
        EXPECT_EQ(out[0].texFrom, c.texFrom) << c.what;
        EXPECT_EQ(out[0].texTo, c.texTo) << c.what;
        EXPECT_FALSE(out[0].opaque) << c.what;
    }
    // All margin: nothing to draw.
    std::array<AtlasPiece, 5> out;
    EXPECT_EQ(atlasPieces(placement(), {0, 0, 4, 20}, {0, 0, 4, 20}, OpaqueSplit::CORE, out), 0);
    EXPECT_EQ(atlasPieces(placement(), {36, 0, 4, 20}, {0, 0, 4, 20}, OpaqueSplit::CORE, out), 0);
}

TEST(SpriteAtlas, OpaqueCoreSplitTilesTheKeptPartExactly) {
    std::array<AtlasPiece, 5> out;
    // An odd scale and offset, so the edges are not round numbers.
    const Rect2 dest(13.37f, -7.1f, 40 * 1.139f, 20 * 1.139f);
    const int n = atlasPieces(placement(), {0, 0, 40, 20}, dest, OpaqueSplit::CORE, out);
    ASSERT_EQ(n, 5);
    double area = 0;
    int opaque = 0;
    for (int i = 0; i < n; ++i) {
        area += double(out[size_t(i)].destTo.x - out[size_t(i)].destFrom.x) *
                double(out[size_t(i)].destTo.y - out[size_t(i)].destFrom.y);
        opaque += out[size_t(i)].opaque ? 1 : 0;
    }
    EXPECT_EQ(opaque, 1);
    EXPECT_NEAR(area, 32 * 16 * 1.139 * 1.139, 1e-2);
    // The core's edges are, bit for bit, its neighbours' edges: no crack, no overlap.
    const AtlasPiece& core = out[4];
    ASSERT_TRUE(core.opaque);
    EXPECT_EQ(core.destFrom.y, out[0].destTo.y);
    EXPECT_EQ(core.destTo.y, out[1].destFrom.y);
    EXPECT_EQ(core.destFrom.x, out[2].destTo.x);
    EXPECT_EQ(core.destTo.x, out[3].destFrom.x);
    EXPECT_EQ(out[2].destFrom.y, core.destFrom.y);
    EXPECT_EQ(out[3].destTo.y, core.destTo.y);
    EXPECT_EQ(core.texFrom, Vector2(106, 54));
    EXPECT_EQ(core.texTo, Vector2(126, 62));

    // A source that misses the core is one blended piece; a wholly opaque image one opaque piece.
    EXPECT_EQ(atlasPieces(placement(), {4, 2, 5, 3}, {0, 0, 5, 3}, OpaqueSplit::CORE, out), 1);
    EXPECT_FALSE(out[0].opaque);
    AtlasPlacement solid = placement();
    solid.opaque = true;
    EXPECT_EQ(atlasPieces(solid, {0, 0, 40, 20}, {0, 0, 40, 20}, OpaqueSplit::CORE, out), 1);
    EXPECT_TRUE(out[0].opaque);
}

TEST(SpriteAtlas, IndexReadsBackAndAPlacementOutsideItsPageIsRefused) {
    AtlasIndex index;
    index.pages.push_back({"sprites/atlas/common_0.png", 256, 128, 2, 2});
    index.images["sprites/a.png"] = placement();
    index.images["sprites/a.png"].clampDepth = ClampDepth({0.001f, 0.002f, 0.004f, 0.008f, 0.5f});
    index.images["sprites/b.png"] = placement();
    std::string error;
    const std::optional<AtlasIndex> back = readAtlasIndex(writeAtlasIndex(index), error);
    ASSERT_TRUE(back) << error;
    ASSERT_EQ(back->pages.size(), 1u);
    EXPECT_EQ(back->pages[0].path, "sprites/atlas/common_0.png");
    EXPECT_EQ(back->pages[0].height, 128);
    const AtlasPlacement& p = back->images.at("sprites/a.png");
    EXPECT_EQ(p.content, placement().content);
    EXPECT_EQ(p.core, placement().core);
    EXPECT_EQ(p.pageX, 100);
    ASSERT_TRUE(p.clampDepth);
    EXPECT_EQ(p.clampDepth->samples(), index.images["sprites/a.png"].clampDepth->samples());
    // An index without it leaves the depth unknown.
    EXPECT_FALSE(back->images.at("sprites/b.png").clampDepth);

    struct Broken {
        const char* what;
        std::function<void(AtlasIndex&)> change;
    };
    const Broken broken[] = {
        {"past the page's edge", [](AtlasIndex& i) { i.images["sprites/a.png"].pageX = 230; }},
        {"on a page that is not there", [](AtlasIndex& i) { i.images["sprites/a.png"].page = 1; }},
        {"kept part outside the image", [](AtlasIndex& i) { i.images["sprites/a.png"].content.w = 40; }},
        {"white block off the page", [](AtlasIndex& i) { i.pages[0].whiteX = 254; }},
        {"a clamp depth below zero",
         [](AtlasIndex& i) {
             i.images["sprites/a.png"].clampDepth = ClampDepth({-0.1f, 0, 0, 0, 0});
         }},
    };
    for (const Broken& b : broken) {
        AtlasIndex changed = index;
        b.change(changed);
        EXPECT_FALSE(readAtlasIndex(writeAtlasIndex(changed), error)) << b.what;
    }
    EXPECT_FALSE(readAtlasIndex("{\"version\": 1, \"pages\": [", error));
    EXPECT_FALSE(readAtlasIndex("{\"version\": 7, \"pages\": [], \"images\": {}}", error));
}

} // namespace
} // namespace engine
