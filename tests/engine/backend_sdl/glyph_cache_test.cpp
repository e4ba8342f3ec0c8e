// The game's fonts on the offscreen renderer: the baseline read from the font
// files is where SDL_ttf draws, and the Chinese and Japanese faces of the one
// shared collection each draw their own glyphs.

#include "offscreen_support.h"

#include "engine/backend/sdl/glyph_cache.h"
#include "engine/servers/font.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace engine::test {
namespace {

// Compares font metrics with the glyph cache's ascent, then the pixels of two faces from one file,
// then the cache's counts around measuring and laying out text. The pixel test draws through the
// driver, while the last test builds a cache of its own so that its counts start at zero. Each
// test sets the data folder before loading, because relative font paths depend on it.
struct FaceCase {
    const char* path; // under the data folder, or absolute
    int face;
};

const FaceCase GAME_FACES[] = {
    {"fonts/RifficBold.ttf", 0},
    {"fonts/KarloCham.otf", 0},
    {"fonts/YRDZSTMedium.ttf", 2},
    {"fonts/GenShinGothicMonospaceBold.ttf", 0},
    {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 0},
    {"/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf", 0},
};

TEST(GlyphCache, TheBaselineReadFromTheFontIsWhereSdlTtfPutsIt) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    int checked = 0;
    for (const FaceCase& c : GAME_FACES) {
        Font font;
        font.data = FontData::load(c.path, c.face);
        if (!font.data->isValid()) {
            continue; // a font that is not installed or not built
        }
        ASSERT_TRUE(font.data->metrics().isValid()) << c.path;
        // The ascents are compared without tolerance, so rounding that differs at a single size
        // fails the test.
        for (int size : {12, 30, 36, 42, 47, 54, 60, 94, 100}) {
            font.size = size;
            EXPECT_EQ(font.data->metrics().ascentPixels(size), d->glyphs().ascent(font))
                << c.path << " at " << size;
        }
        // Reached only by faces that loaded, so a run where every font was skipped fails below
        // instead of passing with nothing compared.
        ++checked;
    }
    EXPECT_GE(checked, 1);
}

TEST(GlyphCache, ChineseAndJapaneseFacesOfOneSharedCollectionDrawTheirOwnGlyphs) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    Font zh;
    zh.data = FontData::load("fonts/YRDZSTMedium.ttf", 2);
    Font ja;
    ja.data = FontData::load("fonts/GenShinGothicMonospaceBold.ttf", 0);
    if (!zh.data->isValid() || !ja.data->isValid()) {
        GTEST_SKIP() << "the packaged fonts are not built";
    }
    // With two separate files the pictures would differ even if the face index were ignored, so
    // the comparison below needs one file.
    ASSERT_EQ(zh.data->file(), ja.data->file());
    zh.size = ja.size = 64;
    auto draw = [&](const Font& font) {
        Canvas canvas(d);
        // Characters whose Chinese and Japanese forms differ.
        canvas.drawText(font, "直骨", {8, 8}, Color(1, 1, 1), Transform2D());
        d->beginFrame({160, 96}, Color(0, 0, 0, 1));
        d->submit(canvas);
        d->endFrame({});
        // Returned by value, so the first picture survives the second draw on the same driver.
        return *d->readPixels();
    };
    Image a = draw(zh);
    Image b = draw(ja);
    int inkA = 0, differing = 0;
    for (int y = 0; y < a.height; ++y) {
        for (int x = 0; x < a.width; ++x) {
            Rgba pa = pixelAt(a, x, y);
            Rgba pb = pixelAt(b, x, y);
            inkA += pa.g > 128 ? 1 : 0;
            // White text on black lets green alone stand for coverage. Values of 255 and 100 count
            // as different, 200 and 100 do not, which leaves out small antialiasing differences.
            differing += std::abs(pa.g - pb.g) > 128 ? 1 : 0;
        }
    }
    // Without this, a blank first picture against an inked second one would pass the difference
    // check.
    EXPECT_GT(inkA, 400);
    EXPECT_GT(differing, 100);
}

TEST(GlyphCache, MeasuringRendersNoGlyphAndDrawingRendersEachOnce) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    Font font;
    font.data = FontData::load("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    if (!font.data->isValid()) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    font.size = 41;
    GlyphCache cache(offscreenWindow()->gl(), d->textures());
    // Eight inked characters but five distinct ones, since a, v and e repeat.
    const std::string text = "Wave wave";
    const Vector2 measured = cache.measure(font, text);
    EXPECT_GT(measured.x, 0);
    EXPECT_EQ(cache.glyphCount(), 0u);
    EXPECT_EQ(cache.pageCount(), 0u);

    cache.reservePage();
    // The second call must find the page already reserved and add none.
    cache.reservePage();
    EXPECT_EQ(cache.pageCount(), 1u);

    float right = 0;
    cache.layout(font, text, {0, 0},
                 [&](const GlyphCache::Quad& q) { right = std::max(right, q.dest.end().x); });
    // W, a, v, e and w; a space has no ink.
    EXPECT_EQ(cache.glyphCount(), 5u);
    EXPECT_EQ(cache.pageCount(), 1u);
    EXPECT_EQ(cache.measure(font, text), measured);
    // Ink may reach slightly past the measured width, hence two pixels of slack.
    EXPECT_LE(right, measured.x + 2);
    cache.layout(font, text, {0, 0}, [](const GlyphCache::Quad&) {});
    EXPECT_EQ(cache.glyphCount(), 5u);
}

} // namespace
} // namespace engine::test
