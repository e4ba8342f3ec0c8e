// Images going up to the GPU by bands of rows in idle time: drawn only once
// complete, complete whenever drawn, uploaded once; their opacity judged on
// every band; a released image gives its memory back and is uploaded again
// when drawn.

#include "offscreen_support.h"

#include "engine/backend/sdl/gl_texture_store.h"

#include <gtest/gtest.h>

namespace engine::test {
namespace {

constexpr int WIDTH = 64;
constexpr int BAND_ROWS = GlTextureStore::BAND_BYTES / (WIDTH * 4);
// Three bands, the last one short.
constexpr int HEIGHT = BAND_ROWS * 2 + 100;
const Rgba BAND_COLOURS[3] = {{255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}};

// Each band's rows in a colour of their own, so that a band uploaded to the
// wrong rows, or not at all, shows. `translucentInLastBand`: one pixel of
// the last band is not fully opaque.
Texture bandedTexture(const std::string& name, bool translucentInLastBand) {
    std::vector<uint8_t> rgba(size_t(WIDTH) * HEIGHT * 4);
    for (int y = 0; y < HEIGHT; ++y) {
        const Rgba c = BAND_COLOURS[y / BAND_ROWS];
        for (int x = 0; x < WIDTH; ++x) {
            uint8_t* p = &rgba[(size_t(y) * WIDTH + size_t(x)) * 4];
            p[0] = uint8_t(c.r);
            p[1] = uint8_t(c.g);
            p[2] = uint8_t(c.b);
            p[3] = 255;
        }
    }
    if (translucentInLastBand) {
        rgba[rgba.size() - 1] = 254;
    }
    return Texture::fromPixels(name, WIDTH, HEIGHT, std::move(rgba));
}

// The middle rows of each band drawn one above the other, 16 px each.
Image drawBands(GlRenderDriver& d, const Texture& texture) {
    Canvas canvas(&d);
    for (int band = 0; band < 3; ++band) {
        const float middle = band < 2 ? float(band * BAND_ROWS + BAND_ROWS / 2) : float(2 * BAND_ROWS + 50);
        canvas.drawTexture(texture, Rect2(0, float(band * 16), WIDTH, 16), Rect2(0, middle - 8, WIDTH, 16),
                           Color(1, 1, 1, 1), Transform2D());
    }
    d.beginFrame({WIDTH, 48}, Color(0, 0, 0, 1));
    d.submit(canvas);
    d.endFrame(ScreenAdjustmentState{});
    return *d.readPixels();
}

void expectEveryBand(const Image& image, const std::string& why) {
    for (int band = 0; band < 3; ++band) {
        const Rgba p = pixelAt(image, WIDTH / 2, band * 16 + 8);
        EXPECT_EQ(p.r, BAND_COLOURS[band].r) << why << ", band " << band;
        EXPECT_EQ(p.g, BAND_COLOURS[band].g) << why << ", band " << band;
        EXPECT_EQ(p.b, BAND_COLOURS[band].b) << why << ", band " << band;
    }
}

TEST(GlTextureStore, AnImageGoingUpByBandsIsWholeWhenDrawnAndUploadedOnce) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    GlTextureStore& store = d->textures();
    // A deadline long past: each call uploads exactly one band.
    const GlTextureStore::Deadline past{};
    for (int bandsFirst = 0; bandsFirst <= 3; ++bandsFirst) {
        const std::string why = std::to_string(bandsFirst) + " bands before drawing";
        const Texture texture = bandedTexture("banded" + std::to_string(bandsFirst), false);
        store.collect();
        const size_t uploaded = store.uploadedCount();
        const size_t bytes = store.residentImageBytes();
        for (int band = 0; band < bandsFirst; ++band) {
            EXPECT_EQ(store.upload(texture, past), band == 2) << why;
            EXPECT_EQ(store.isResident(texture), band == 2) << why;
            EXPECT_EQ(store.residentImageBytes() - bytes, size_t(WIDTH) * HEIGHT * 4) << why;
        }
        expectEveryBand(drawBands(*d, texture), why);
        EXPECT_TRUE(store.isResident(texture)) << why;
        expectEveryBand(drawBands(*d, texture), why + ", drawn again");
        EXPECT_EQ(store.uploadedCount() - uploaded, 1u) << why;
        EXPECT_TRUE(store.continueUploads(past)) << why << ": nothing is left half uploaded";
    }
}

TEST(GlTextureStore, OpacityIsJudgedOnEveryBand) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    GlTextureStore& store = d->textures();
    for (bool translucent : {false, true}) {
        const Texture texture = bandedTexture("opacity", translucent);
        while (!store.upload(texture, GlTextureStore::Deadline{})) {
        }
        EXPECT_EQ(store.isOpaque(store.get(texture)), !translucent) << translucent;
    }
}

TEST(GlTextureStore, AReleasedImageGivesItsMemoryBackAndIsUploadedAgainWhenDrawn) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    GlTextureStore& store = d->textures();
    // Released once drawn, and released half uploaded.
    for (int bandsFirst : {3, 1}) {
        const std::string why = std::to_string(bandsFirst) + " bands before the release";
        const Texture texture = bandedTexture("released", false);
        store.collect();
        const size_t bytes = store.residentImageBytes();
        for (int band = 0; band < bandsFirst; ++band) {
            store.upload(texture, GlTextureStore::Deadline{});
        }
        const size_t uploaded = store.uploadedCount();
        store.release(texture);
        store.collect();
        EXPECT_FALSE(store.isResident(texture)) << why;
        EXPECT_EQ(store.residentImageBytes(), bytes) << why;
        EXPECT_TRUE(store.continueUploads(GlTextureStore::Deadline{})) << why;
        expectEveryBand(drawBands(*d, texture), why);
        EXPECT_EQ(store.uploadedCount() - uploaded, 1u) << why;
        EXPECT_EQ(store.residentImageBytes() - bytes, size_t(WIDTH) * HEIGHT * 4) << why;
    }
}

} // namespace
} // namespace engine::test
