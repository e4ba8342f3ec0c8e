// Images decoded off the main thread: what the texture store takes is the
// file's pixels premultiplied, exactly as it would have decoded them itself;
// what it cannot take (never queued, taken already, undecodable) it decodes
// itself; what has nothing to decode is never queued.

#include "offscreen_support.h"

#include "engine/backend/sdl/gl_texture_store.h"
#include "engine/backend/sdl/image_io.h"
#include "engine/backend/sdl/image_preloader.h"
#include "engine/scene/texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <thread>

namespace engine::test {
namespace {

// Half-transparent colours whose premultiplied values need rounding.
Rgba translucent(int x, int y) {
    return Rgba{(x * 37) % 256, (y * 53) % 256, 200, (x + y) % 2 == 0 ? 128 : 51};
}

// Waits for the workers; a minute is far beyond any machine's decoding of
// these small images, so running out of it means they never finish.
template <typename Done> bool waitFor(Done done) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (!done()) {
        if (std::chrono::steady_clock::now() > giveUp) {
            return false;
        }
        std::this_thread::yield();
    }
    return true;
}

Texture fileTexture(const std::string& path) {
    auto data = std::make_shared<TextureData>();
    data->path = data->filePath = path;
    data->width = 17;
    data->height = 9;
    return Texture(std::move(data));
}

TEST(ImagePreloader, HandsOverTheFilesPixelsPremultipliedOnceEach) {
    const std::string path = writePng("preload_translucent.png", 17, 9, &translucent);
    std::string error;
    std::optional<Image> expected = loadImageFile(path, error);
    ASSERT_TRUE(expected) << error;
    premultiplyAlpha(*expected);

    ImagePreloader preloader(2);
    Texture texture = fileTexture(path);
    preloader.preload(texture);
    preloader.preload(texture); // queued once
    EXPECT_EQ(preloader.pending(), 1u);
    ASSERT_TRUE(waitFor([&] { return !preloader.ready().empty(); }));
    std::optional<Image> taken = preloader.take(*texture.data());
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->width, 17);
    EXPECT_EQ(taken->height, 9);
    EXPECT_EQ(taken->rgba, expected->rgba);
    EXPECT_EQ(preloader.pending(), 0u);
    EXPECT_FALSE(preloader.take(*texture.data())) << "taken twice";
    EXPECT_FALSE(preloader.take(*fileTexture(path).data())) << "never queued";
}

TEST(ImagePreloader, ReadyImagesAreListedInQueueOrderUntilTaken) {
    std::vector<Texture> textures;
    ImagePreloader preloader(3);
    for (int i = 0; i < 6; ++i) {
        textures.push_back(
            fileTexture(writePng("preload_" + std::to_string(i) + ".png", 17, 9, &translucent)));
        preloader.preload(textures.back());
    }
    // Every image is decoded in the end; waiting for them needs no clock.
    ASSERT_TRUE(waitFor([&] { return preloader.ready().size() == textures.size(); }));
    std::vector<Texture> ready = preloader.ready();
    EXPECT_EQ(ready, textures);
    ASSERT_TRUE(preloader.take(*textures[2].data()));
    ready = preloader.ready();
    EXPECT_EQ(ready.size(), 5u);
    EXPECT_EQ(std::find(ready.begin(), ready.end(), textures[2]), ready.end());
}

TEST(ImagePreloader, QueuesOnlyFilesThatAreStillToDecode) {
    ImagePreloader preloader(1);
    Texture made = Texture::fromPixels("made", 1, 1, {1, 2, 3, 4});
    Texture placeholder = fileTexture("missing.png");
    std::const_pointer_cast<TextureData>(placeholder.data())->placeholder = true;
    preloader.preload(made);
    preloader.preload(placeholder);
    preloader.preload(Texture());
    EXPECT_EQ(preloader.pending(), 0u);
}

TEST(ImagePreloader, AFileThatCannotBeDecodedIsLeftToTheCaller) {
    // A PNG header with nothing behind it: the size reads, the pixels do not.
    const std::string good = writePng("preload_header_source.png", 17, 9, &translucent);
    const std::string broken = good + ".broken.png";
    {
        std::ifstream in(good, std::ios::binary);
        std::vector<char> head(40);
        in.read(head.data(), std::streamsize(head.size()));
        std::ofstream(broken, std::ios::binary).write(head.data(), in.gcount());
    }
    ImagePreloader preloader(1);
    Texture texture = fileTexture(broken);
    preloader.preload(texture);
    ASSERT_TRUE(waitFor([&] { return !preloader.ready().empty(); }));
    EXPECT_FALSE(preloader.take(*texture.data()));
    EXPECT_EQ(preloader.pending(), 0u);
}

// A texture let go of before it is taken leaves with its pixels, whether
// it waited, was decoding or was done; asked for again, it is decoded again.
TEST(ImagePreloader, AForgottenImageLeavesWithItsPixels) {
    const std::string path = writePng("preload_forgotten.png", 300, 300, &translucent);
    ImagePreloader preloader(1);
    std::vector<Texture> textures;
    for (int i = 0; i < 8; ++i) {
        textures.push_back(fileTexture(path));
        preloader.preload(textures.back());
    }
    // The first is decoding or done, the last waits behind the others.
    preloader.forget(*textures.front().data());
    preloader.forget(*textures.back().data());
    preloader.forget(*fileTexture(path).data()); // never queued: nothing
    ASSERT_TRUE(waitFor([&] { return preloader.ready().size() == textures.size() - 2; }));
    ASSERT_TRUE(waitFor([&] { return preloader.pending() == textures.size() - 2; }));
    EXPECT_FALSE(preloader.take(*textures.front().data()));
    EXPECT_FALSE(preloader.take(*textures.back().data()));
    // Done ones go too.
    preloader.forget(*textures[1].data());
    EXPECT_EQ(preloader.pending(), textures.size() - 3);
    EXPECT_FALSE(preloader.take(*textures[1].data()));
    preloader.preload(textures.back());
    ASSERT_TRUE(waitFor([&] { return preloader.ready().size() == textures.size() - 2; }));
    EXPECT_TRUE(preloader.take(*textures.back().data()));
}

// It returns (no worker is left waiting), and the sanitizer build sees no
// worker touch the preloader after it is gone.
TEST(ImagePreloader, GoingAwayWithImagesQueuedEndsItsWorkers) {
    const std::string path = writePng("preload_many.png", 300, 300, &translucent);
    std::vector<Texture> textures;
    {
        ImagePreloader preloader(2);
        for (int i = 0; i < 40; ++i) {
            textures.push_back(fileTexture(path));
            preloader.preload(textures.back());
        }
        EXPECT_EQ(preloader.pending(), textures.size());
    }
}

} // namespace
} // namespace engine::test
