// The --screenshot pictures: drawn only in the frames they are taken of on
// the headless platform, and written as compressed PNG files.

#include "program/screenshots.h"

#include "engine/backend/headless/headless_platform.h"
#include "engine/backend/sdl/image_io.h"
#include "engine/main/main_loop.h"
#include "engine/scene/canvas.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <vector>

namespace {

namespace fs = std::filesystem;
using engine::HeadlessPlatform;
using engine::MainLoop;
using engine::SceneTree;
using tumblepaw::Options;
using tumblepaw::ScreenshotTaker;

// Stands for the offscreen renderer: notes the virtual frame each drawn
// frame was, and gives a small picture of a colour.
class FrameRecordingDriver : public engine::RenderDriver {
public:
    explicit FrameRecordingDriver(const HeadlessPlatform& platform) : platform_(platform) {}
    void beginFrame(engine::Vector2, engine::Color) override { drawn.push_back(platform_.framesRun()); }
    void submit(const engine::Canvas&) override {}
    void endFrame(const engine::ScreenAdjustmentState&) override {}
    std::optional<engine::Image> readPixels() override {
        engine::Image image{8, 4, std::vector<uint8_t>(8 * 4 * 4, 200)};
        return image;
    }
    std::vector<uint64_t> drawn;

private:
    const HeadlessPlatform& platform_;
};

class ScreenshotsTest : public testing::Test {
protected:
    void SetUp() override {
        engine::resetServers();
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    const fs::path dir = fs::temp_directory_path() / ("tumblepaw_shots_" + std::to_string(::getpid()));
};

TEST_F(ScreenshotsTest, HeadlessRunDrawsOnlyTheFramesOfItsPicturesAndNothingAfterTheLast) {
    SceneTree tree;
    HeadlessPlatform platform(60);
    auto recording = std::make_unique<FrameRecordingDriver>(platform);
    FrameRecordingDriver* driver = recording.get();
    platform.nullDriver().setOffscreen(std::move(recording));

    const std::vector<Options::Screenshot> shots{{(dir / "late.png").string(), 1.0},
                                                 {(dir / "early.png").string(), 0.5}};
    ScreenshotTaker taker(shots);
    taker.drawOnlyPictureFrames(platform.nullDriver());
    MainLoop loop(tree, platform);
    loop.maxSeconds = 3;
    loop.beforeFrame = [&taker](SceneTree& t, double elapsed) { taker.beforeFrame(t, elapsed); };
    loop.afterFrame = [&taker](SceneTree& t) { taker.afterFrame(t); };
    loop.run();

    EXPECT_TRUE(taker.allTaken());
    // Frame n ends at n/60 s: the pictures are of frames 30 and 60.
    EXPECT_EQ(driver->drawn, (std::vector<uint64_t>{30, 60}));
    EXPECT_EQ(platform.nullDriver().stats().frames, 180u) << "the headless counts go on for every frame";
    EXPECT_TRUE(fs::exists(dir / "early.png"));
    EXPECT_TRUE(fs::exists(dir / "late.png"));
}

TEST_F(ScreenshotsTest, APictureComesDueInAFrameSlowedMidwayIsTakenFromTheNextFrame) {
    // The time scale changes after the frame has begun: the frame was not
    // expected to reach the picture's time, so it was not drawn.
    SceneTree tree;
    HeadlessPlatform platform(10);
    auto recording = std::make_unique<FrameRecordingDriver>(platform);
    FrameRecordingDriver* driver = recording.get();
    platform.nullDriver().setOffscreen(std::move(recording));
    ScreenshotTaker taker({{(dir / "shot.png").string(), 0.45}});
    taker.drawOnlyPictureFrames(platform.nullDriver());
    MainLoop loop(tree, platform);
    loop.maxSeconds = 1;
    loop.beforeFrame = [&taker](SceneTree& t, double elapsed) {
        taker.beforeFrame(t, elapsed);
        if (t.frameCount() == 3) {
            t.timeScale = 2; // frame 4 ends at 0.3 + 0.2 s instead of 0.4 s
        }
    };
    loop.afterFrame = [&taker](SceneTree& t) { taker.afterFrame(t); };
    loop.run();
    EXPECT_TRUE(taker.allTaken());
    EXPECT_EQ(driver->drawn, (std::vector<uint64_t>{5}));
}

TEST_F(ScreenshotsTest, PicturesAreCompressedAndReadBackAsTaken) {
    // A frame-sized picture of large flat areas, like a game screen.
    engine::Image image{1080, 1920, std::vector<uint8_t>(size_t(1080) * 1920 * 4)};
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            uint8_t* p = &image.rgba[(size_t(y) * image.width + x) * 4];
            p[0] = uint8_t(y / 8);
            p[1] = x < 540 ? 40 : 220;
            p[2] = uint8_t((x / 60) * 13);
            p[3] = 255;
        }
    }
    const fs::path file = dir / "frame.png";
    ASSERT_TRUE(tumblepaw::writePng(file.string(), image));
    EXPECT_LT(fs::file_size(file), image.rgba.size() / 20) << "8 MB of pixels stored uncompressed";

    std::string error;
    std::optional<engine::Image> back = engine::loadImageFile(file.string(), error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width, image.width);
    EXPECT_EQ(back->height, image.height);
    EXPECT_TRUE(back->rgba == image.rgba);
}

} // namespace
