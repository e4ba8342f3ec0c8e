// Prefetching a folder of images: its PNG files, in name order, each loaded
// once into the cache (a later load is the same texture) and handed to the
// prefetcher; other files, subfolders and a missing folder give nothing.
// Releasing a folder hands its loaded images to the releaser, no others.

#include "engine/scene/texture.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace engine::test {
namespace {

// The signature and the IHDR chunk's start: all the cache reads of a PNG.
void writePngHeader(const std::filesystem::path& path, uint8_t width, uint8_t height) {
    const uint8_t bytes[24] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',  0, 0, 0, 13,
                               'I',  'H', 'D', 'R', 0,    0,    0,    width, 0, 0, 0, height};
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

struct TextureCachePrefetch : ::testing::Test {
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("tumblepaw_prefetch_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "menu" / "nested");
        writePngHeader(dir / "menu" / "b.png", 4, 2);
        writePngHeader(dir / "menu" / "a.png", 8, 3);
        writePngHeader(dir / "menu" / "nested" / "c.png", 1, 1);
        std::ofstream(dir / "menu" / "notes.txt") << "not an image";
        cache.setDataDir(dir.string());
        cache.setPrefetcher([this](const Texture& t) { handed.push_back(t); });
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
    TextureCache cache;
    std::vector<Texture> handed;
};

TEST_F(TextureCachePrefetch, HandsEachImageOfTheFolderOverInNameOrder) {
    EXPECT_EQ(cache.prefetchFolder("menu"), 2u);
    ASSERT_EQ(handed.size(), 2u);
    EXPECT_EQ(handed[0].path(), "menu/a.png");
    EXPECT_EQ(handed[0].width(), 8);
    EXPECT_EQ(handed[1].path(), "menu/b.png");
    EXPECT_EQ(handed[1].height(), 2);
    // The screen that draws them later loads the very same textures.
    EXPECT_EQ(cache.load("menu/a.png"), handed[0]);
    EXPECT_EQ(cache.load("menu/b.png"), handed[1]);
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextureCachePrefetch, AMissingFolderHasNoImages) {
    EXPECT_EQ(cache.prefetchFolder("nowhere"), 0u);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(cache.size(), 0u);
}

TEST_F(TextureCachePrefetch, WithoutAPrefetcherTheImagesAreOnlyLoaded) {
    cache.setPrefetcher({});
    EXPECT_EQ(cache.prefetchFolder("menu"), 2u);
    EXPECT_TRUE(handed.empty());
    EXPECT_EQ(cache.size(), 2u);
}

TEST_F(TextureCachePrefetch, ReleasingAFolderHandsOverItsLoadedImagesOnly) {
    std::filesystem::create_directories(dir / "menu2");
    writePngHeader(dir / "menu2" / "d.png", 2, 2);
    std::vector<std::string> released;
    cache.setReleaser([&](const Texture& t) { released.push_back(t.path()); });
    EXPECT_EQ(cache.releaseFolder("menu"), 0u) << "nothing loaded yet";
    cache.load("menu/b.png");
    cache.load("menu/nested/c.png");
    cache.load("menu2/d.png");
    EXPECT_EQ(cache.releaseFolder("menu"), 1u);
    EXPECT_EQ(released, std::vector<std::string>{"menu/b.png"});
    EXPECT_EQ(cache.size(), 3u) << "the images stay loaded";
    cache.setReleaser({});
    EXPECT_EQ(cache.releaseFolder("menu2"), 1u);
}

} // namespace
} // namespace engine::test
