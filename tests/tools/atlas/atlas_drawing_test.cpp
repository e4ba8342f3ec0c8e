// Images drawn from atlas pages give the picture they give drawn from their
// own files (scaled, turned, mirrored, cut, tinted, next to a rectangle),
// in one draw call.

#include "engine/backend/sdl/image_io.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/scene/texture.h"
#include "tools/atlas/atlas_packer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace tumblepaw::atlas {
namespace {

namespace fs = std::filesystem;
using engine::Image;

// Sharp colour steps everywhere, so a texel read from a neighbour shows.
Image checker(int w, int h, int margin, int cell) {
    // The buffer starts as zeros, so the margin the loops skip stays fully transparent black.
    Image im{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4, 0)};
    for (int y = margin; y < h - margin; ++y) {
        for (int x = margin; x < w - margin; ++x) {
            uint8_t* p = &im.rgba[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // With cell 3, the pixel (4, 7) is in cell (1, 2); the sum 3 is odd, so it takes the
            // odd colours.
            const bool odd = ((x / cell) + (y / cell)) % 2 != 0;
            p[0] = odd ? 250 : 10;
            // Green climbs by 9 per column and wraps at 256: column 39 gives 351, stored as 95.
            p[1] = uint8_t(x * 9);
            p[2] = odd ? 20 : 240;
            // A translucent rim inside an image with a margin.
            p[3] = margin > 0 && (x == margin || y == margin) ? 120 : 255;
        }
    }
    return im;
}

// Remembers the cache's data folder when built, so it must be made before setDataDir is called.
// The destructor also runs when an ASSERT leaves the test early, which puts the shared cache back
// and removes the files.
struct DataFolder {
    fs::path dir = fs::temp_directory_path() / ("tumblepaw_atlas_drawing_" + std::to_string(::getpid()));
    std::string oldDataDir = engine::TextureCache::instance().dataDir();
    ~DataFolder() {
        engine::TextureCache::instance().setDataDir(oldDataDir);
        // The error_code form does not throw on a file error; an exception leaving a destructor
        // would end the whole test program.
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

TEST(AtlasDrawing, AtlasImagesDrawTheSamePictureAsTheirOwnFilesInFewerDrawCalls) {
    std::string error;
    auto offscreen = engine::OffscreenRenderDriver::create(error);
    ASSERT_NE(offscreen, nullptr) << error;
    engine::GlRenderDriver& gl = offscreen->gl();

    DataFolder data;
    std::vector<Source> sources = {{"sprites/margin.png", checker(24, 20, 4, 3)},
                                   {"sprites/solid.png", checker(16, 16, 0, 2)},
                                   {"sprites/large.png", checker(40, 36, 2, 5)}};
    // The files are saved under the same relative paths that become the index's keys, so one path
    // names both an image's own file and its place on the page.
    for (const Source& s : sources) {
        fs::create_directories((data.dir / s.path).parent_path());
        ASSERT_TRUE(engine::savePng(s.image, (data.dir / s.path).string()));
    }
    Options options;
    options.maxPageSize = 128;
    options.coreMinArea = 64;
    const Build build = pack({{"common", sources}}, options, "sprites/atlas/");
    ASSERT_EQ(build.pages.size(), 1u);
    // The opaque part of large.png is 35x31 at (3, 3), past the margin and the translucent rim.
    // Losing a pixel on each side leaves a core of 33x29 at (4, 4).
    ASSERT_FALSE(build.index.images.at("sprites/large.png").core.empty());
    fs::create_directories((data.dir / build.index.pages[0].path).parent_path());
    ASSERT_TRUE(engine::savePng(build.pages[0], (data.dir / build.index.pages[0].path).string()));
    // The temporary stream closes at the end of this statement, so the index is complete on disk
    // before the cache is pointed at the folder.
    std::ofstream(data.dir / "sprites/atlas/atlas.json") << engine::writeAtlasIndex(build.index);

    auto& cache = engine::TextureCache::instance();
    cache.setDataDir(data.dir.string());
    const engine::Texture margin = cache.load("sprites/margin.png");
    const engine::Texture solid = cache.load("sprites/solid.png");
    const engine::Texture large = cache.load("sprites/large.png");
    using engine::Rect2, engine::Transform2D, engine::Color, engine::Vector2;
    const Color white(1, 1, 1, 1);
    // Draws one fixed scene in the given mode and hands back its pixels and draw call count, so
    // the two runs differ in nothing but the mode.
    auto frame = [&](engine::GlRenderDriver::Drawing drawing, size_t& drawCalls) {
        gl.setDrawing(drawing);
        engine::Canvas canvas(&gl);
        // Fractional positions and sizes make the samples fall between texels, where a wrong
        // neighbour would change the colour.
        canvas.drawTexture(large, Rect2(1.3f, 2.6f, 40 * 1.7f, 36 * 1.7f), std::nullopt, white,
                           Transform2D());
        canvas.drawTexture(margin, Rect2(3.3f, 4.7f, 37, 29), std::nullopt, white, Transform2D());
        // A plain rectangle between two images: the single draw call expected below holds only if
        // it does not split the batch.
        canvas.drawRect(Rect2(50, 8, 20, 6), Color(0.2f, 0.7f, 0.4f, 1), Transform2D());
        // The rectangle is centred on the origin, so the image turns about its own middle at (60,
        // 60); the negative x scale mirrors it.
        canvas.drawTexture(solid, Rect2(-8, -8, 16, 16), std::nullopt, white,
                           Transform2D::fromTRS({60, 60}, 0.3f, {-1.6f, 1.3f}));
        canvas.drawTexture(solid, Rect2(10, 60, 24, 24), Rect2(4, 4, 8, 8), Color(1, 0.5f, 0.8f, 0.6f),
                           Transform2D());
        // This cut starts at (0, 0), in the transparent margin that packing trims: the part kept
        // of margin.png starts at (3, 3). The missing texels must still draw as transparent.
        canvas.drawTexture(margin, Rect2(40, 70, 24, 20), Rect2(0, 0, 14, 12), white, Transform2D());
        canvas.drawTexture(large, Rect2(70, 20, 20, 18), std::nullopt, Color(1, 1, 1, 0.7f), Transform2D());
        gl.beginFrame({96, 96}, Color(0.1f, 0.1f, 0.15f, 1));
        gl.submit(canvas);
        gl.endFrame(engine::ScreenAdjustmentState{});
        drawCalls = gl.stats().drawCalls;
        return *gl.readPixels();
    };
    size_t referenceCalls = 0, atlasCalls = 0;
    const Image reference = frame(engine::GlRenderDriver::Drawing::REFERENCE, referenceCalls);
    const Image atlas = frame(engine::GlRenderDriver::Drawing::FAST, atlasCalls);
    gl.setDrawing(engine::GlRenderDriver::Drawing::FAST);

    // The largest difference in any channel of any pixel, so a single wrong texel is not averaged
    // away.
    int worst = 0;
    for (size_t i = 0; i < reference.rgba.size(); ++i) {
        worst = std::max(worst, std::abs(int(reference.rgba[i]) - int(atlas.rgba[i])));
    }
    EXPECT_LE(worst, 1);
    // Six images and a rectangle, one page: one draw call instead of one each.
    EXPECT_EQ(referenceCalls, 7u);
    EXPECT_EQ(atlasCalls, 1u);
}

} // namespace
} // namespace tumblepaw::atlas
