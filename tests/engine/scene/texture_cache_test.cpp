// Prefetching a folder of images: its PNG files, in name order, each loaded
// once into the cache (a later load is the same texture) and handed to the
// prefetcher; other files, subfolders and a missing folder give nothing.
// Releasing a folder hands its loaded images to the releaser, no others.
// An image packed into the atlas and not shipped as a file of its own takes
// its size from the atlas index; a shipped file's own header comes first.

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

struct PackedImageCase {
    const char* what;
    const char* index; // the atlas index's text; nullptr: no index
    const char* path;
    int width, height;
    bool placeholder;
};

class TextureCachePackedImages : public ::testing::TestWithParam<PackedImageCase> {};

TEST_P(TextureCachePackedImages, SizeComesFromTheFileOrElseTheAtlasIndex) {
    const PackedImageCase& c = GetParam();
    const auto dir =
        std::filesystem::temp_directory_path() / ("tumblepaw_packed_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sprites" / "atlas");
    std::filesystem::create_directories(dir / "art");
    writePngHeader(dir / "art" / "shipped.png", 8, 3);
    if (c.index != nullptr) {
        std::ofstream(dir / TextureCache::ATLAS_INDEX) << c.index;
    }
    TextureCache cache;
    cache.setDataDir(dir.string());
    const Texture t = cache.load(c.path);
    std::filesystem::remove_all(dir);
    EXPECT_EQ(t.width(), c.width) << c.what;
    EXPECT_EQ(t.height(), c.height) << c.what;
    EXPECT_EQ(t.isPlaceholder(), c.placeholder) << c.what;
}

constexpr const char* INDEX = R"({"version": 1, "pages": [], "images": {
    "art/packed.png": {"page": 0, "size": [40, 30]},
    "art/shipped.png": {"page": 0, "size": [40, 30]},
    "art/bad.png": {"page": 0, "size": [0, 30]}}})";

INSTANTIATE_TEST_SUITE_P(
    Cases, TextureCachePackedImages,
    ::testing::Values(PackedImageCase{"packed, not shipped", INDEX, "art/packed.png", 40, 30, false},
                      PackedImageCase{"a shipped file's header wins", INDEX, "art/shipped.png", 8, 3, false},
                      PackedImageCase{"neither shipped nor packed", INDEX, "art/gone.png", 64, 64, true},
                      PackedImageCase{"a size of nothing is no size", INDEX, "art/bad.png", 64, 64, true},
                      PackedImageCase{"no index", nullptr, "art/packed.png", 64, 64, true},
                      PackedImageCase{"a damaged index", "{\"images\": [", "art/packed.png", 64, 64, true}));

} // namespace
} // namespace engine::test
