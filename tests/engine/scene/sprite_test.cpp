/*
 * Checks how an image file becomes a texture size, a sprite rectangle and a draw command. The
 * fixture writes a PNG header for a 120 by 40 image into a temporary folder and points the shared
 * texture cache there, so the tests name the image by its path within that folder. The drawing
 * tests put a sprite in a tree, set its fields, iterate once and read back what the headless
 * driver recorded. The cache is one instance shared by the tests, so its data folder is set before
 * a test and reset after it.
 */
#include "engine/backend/headless/null_render_driver.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using engine::Rect2;
using engine::Sprite;
using engine::TextureCache;
using engine::Vector2;

// A data folder with one PNG header of the given size (enough for sizes).
class SpriteTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time out of each other's folder.
        dir = std::filesystem::temp_directory_path() / ("tumblepaw_sprite_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "sprites");
        writePngHeader(dir / "sprites" / "sheet.png", 120, 40);
        TextureCache::instance().setDataDir(dir.string());
    }
    void TearDown() override {
        // The cache instance outlives the fixture, so it is pointed away before the folder is
        // deleted.
        TextureCache::instance().setDataDir("");
        std::filesystem::remove_all(dir);
    }
    static void writePngHeader(const std::filesystem::path& path, uint32_t w, uint32_t h) {
        std::vector<uint8_t> bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                   0,    0,   0,   13,  'I',  'H',  'D',  'R'};
        // PNG stores its numbers with the high byte first: 120 is written as 0, 0, 0, 120.
        for (uint32_t v : {w, h}) {
            for (int shift = 24; shift >= 0; shift -= 8) {
                bytes.push_back(static_cast<uint8_t>(v >> shift));
            }
        }
        // Together with the eight size bytes, the first five complete the 13 bytes announced for
        // IHDR; the four zeros fill the place of its checksum.
        bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    std::filesystem::path dir;
};

TEST_F(SpriteTest, TexturesAreLoadedOnceWithTheirPixelSize) {
    engine::Texture a = TextureCache::instance().load("sprites/sheet.png");
    engine::Texture b = TextureCache::instance().load("sprites/sheet.png");
    EXPECT_TRUE(a == b) << "one shared texture per path";
    EXPECT_EQ(a.size(), (Vector2{120, 40}));
    EXPECT_FALSE(a.isPlaceholder());
    EXPECT_EQ(a.path(), "sprites/sheet.png");
}

TEST_F(SpriteTest, MissingTextureSaysSoOnceAndGivesAPlaceholder) {
    testing::internal::CaptureStderr();
    engine::Texture t = TextureCache::instance().load("sprites/missing.png");
    TextureCache::instance().load("sprites/missing.png");
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(t.isPlaceholder());
    EXPECT_GT(t.width(), 0);
    // A diagnostic ends in one newline, so one newline for two loads means the second load stayed
    // quiet.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("sprites/missing.png"), std::string::npos);
}

TEST_F(SpriteTest, RectFollowsCentringOffsetFramesAndRegion) {
    struct Case {
        bool centered;
        Vector2 offset;
        int hframes;
        int frame;
        std::optional<Rect2> region;
        Rect2 rect;
        Rect2 source;
    };
    // For three frames, a cell is 120 / 3 = 40 wide, so frame 2 starts at x = 80 and its centred
    // rectangle at -20. An offset is added after centring: -60 + 10 = -50 and -20 - 5 = -25. A
    // region replaces the whole image as the source and gives the rectangle its size.
    const Case cases[] = {
        {true, {0, 0}, 1, 0, std::nullopt, Rect2(-60, -20, 120, 40), Rect2(0, 0, 120, 40)},
        {false, {0, 0}, 1, 0, std::nullopt, Rect2(0, 0, 120, 40), Rect2(0, 0, 120, 40)},
        {true, {10, -5}, 1, 0, std::nullopt, Rect2(-50, -25, 120, 40), Rect2(0, 0, 120, 40)},
        {true, {0, 0}, 3, 2, std::nullopt, Rect2(-20, -20, 40, 40), Rect2(80, 0, 40, 40)},
        {false, {0, 0}, 1, 0, Rect2(10, 10, 20, 30), Rect2(0, 0, 20, 30), Rect2(10, 10, 20, 30)},
    };
    for (const Case& c : cases) {
        engine::SceneTree tree;
        engine::NullRenderDriver driver;
        driver.setKeepCommands(true);
        tree.setRenderDriver(&driver);
        auto* s = tree.root()->addChild(std::make_unique<Sprite>("Body", "sprites/sheet.png"));
        s->centered = c.centered;
        s->offset = c.offset;
        s->hframes = c.hframes;
        s->frame = c.frame;
        s->regionRect = c.region;
        EXPECT_EQ(s->getRect(), c.rect);
        // A step of zero seconds still draws a frame, which is what fills the command list.
        tree.iterate(0);
        ASSERT_EQ(driver.lastCommands().size(), 1u);
        EXPECT_EQ(driver.lastCommands()[0].dest, c.rect);
        EXPECT_EQ(driver.lastCommands()[0].src, c.source);
    }
}

TEST_F(SpriteTest, FlipMirrorsAboutTheSpritesOwnCentre) {
    engine::SceneTree tree;
    engine::NullRenderDriver driver;
    driver.setKeepCommands(true);
    tree.setRenderDriver(&driver);
    auto* s = tree.root()->addChild(std::make_unique<Sprite>("Body", "sprites/sheet.png"));
    s->position = {500, 500};
    s->centered = false;
    s->flipH = true;
    tree.iterate(0);
    const auto& cmd = driver.lastCommands().at(0);
    // The left edge of the image is drawn on the right, the rectangle stays put.
    EXPECT_TRUE(cmd.transform.xform({0, 0}).isEqualApprox({620, 500}));
    // With the flip, x goes to 620 - x, so 120 lands on 500, while y is just moved by 500.
    // Mirroring about the sprite's origin instead would put the image between 380 and 500.
    EXPECT_TRUE(cmd.transform.xform({120, 40}).isEqualApprox({500, 540}));
}

} // namespace
