// The window platform on SDL's offscreen video driver: events pushed into
// SDL's queue come out of pollEvents as presses of the actions and as
// pointer events in viewport coordinates, and a drawn frame reaches the
// renderer's pixels.

#include "engine/backend/sdl/sdl_platform.h"

#include "offscreen_support.h"

#include "engine/backend/sdl/gl_texture_store.h"
#include "engine/backend/sdl/image_io.h"
#include "engine/backend/sdl/sdl_audio_driver.h"
#include "engine/backend/sdl/sprite_atlas.h"
#include "engine/main/main_loop.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/deferred_audio_driver.h"
#include "engine/servers/servers.h"
#include "engine/servers/storage.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include <unistd.h>

namespace engine::test {
namespace {

struct Recorder : Node {
    Recorder() : Node("Recorder") {}
    void input(const InputEvent& e) override { events.push_back(e); }
    std::vector<InputEvent> events;
};

struct Box : Node2D {
    Box() : Node2D("Box") {}
    void draw(Canvas& canvas) override {
        canvas.drawRect(Rect2(0, 0, 540, 960), Color(0, 1, 0), drawTransform());
    }
};

struct SdlPlatformWindow : ::testing::Test {
    void SetUp() override {
        ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
        resetServers();
        std::string error;
        platform = SdlPlatform::create(SdlPlatform::Options{}, error);
        ASSERT_NE(platform, nullptr) << error;
    }
    void TearDown() override {
        platform.reset();
        resetServers();
    }
    std::unique_ptr<SdlPlatform> platform;
};

void pushKey(Uint32 type, SDL_Scancode code) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    SDL_PushEvent(&e);
}

void pushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
}

TEST_F(SdlPlatformWindow, SdlEventsBecomeActionsAndPointerEvents) {
    EXPECT_EQ(platform->viewportSize(), Vector2(1080, 1920));
    servers().input.bindKey("player_right", "J");
    SceneTree tree;
    Recorder* rec = tree.root()->addChild(std::make_unique<Recorder>());
    // Let the window's own start-up events pass first.
    platform->pollEvents(tree);
    tree.iterate(0);
    rec->events.clear();

    pushKey(SDL_KEYDOWN, SDL_SCANCODE_J);
    pushFinger(SDL_FINGERDOWN, 11, 0.25f, 0.5f);
    pushFinger(SDL_FINGERDOWN, 12, 0.75f, 0.5f);
    platform->pollEvents(tree);
    tree.iterate(1.0 / 60);
    EXPECT_TRUE(servers().input.isActionPressed("player_right"));
    EXPECT_TRUE(servers().input.isActionJustPressed("player_right"));
    EXPECT_FALSE(servers().input.isActionPressed("player_left"));

    std::vector<InputEvent> pointers;
    for (const InputEvent& e : rec->events) {
        if (e.type == InputEvent::Type::POINTER_DOWN) {
            pointers.push_back(e);
        }
    }
    ASSERT_EQ(pointers.size(), 2u);
    EXPECT_NE(pointers[0].finger, pointers[1].finger);
    EXPECT_TRUE(pointers[0].position.isEqualApprox({270, 960}, 0.5f));
    EXPECT_TRUE(pointers[1].position.isEqualApprox({810, 960}, 0.5f));

    pushKey(SDL_KEYUP, SDL_SCANCODE_J);
    platform->pollEvents(tree);
    tree.iterate(1.0 / 60);
    EXPECT_FALSE(servers().input.isActionPressed("player_right"));
}

void pushWindowEvent(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    SDL_PushEvent(&e);
}

void pushAppEvent(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

TEST_F(SdlPlatformWindow, FocusAndBackgroundReachTheTreeOnceEach) {
    SceneTree tree;
    int lost = 0;
    int gained = 0;
    tree.focusLost.connect(tree.root(), [&] { ++lost; });
    tree.focusGained.connect(tree.root(), [&] { ++gained; });
    platform->pollEvents(tree);
    tree.iterate(0);
    lost = gained = 0;

    // A key held while the window loses the focus is let go.
    pushKey(SDL_KEYDOWN, SDL_SCANCODE_J);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    // A phone going to the background reports it twice more.
    pushAppEvent(SDL_APP_WILLENTERBACKGROUND);
    pushAppEvent(SDL_APP_DIDENTERBACKGROUND);
    platform->pollEvents(tree);
    tree.iterate(1.0 / 60);
    EXPECT_EQ(lost, 1);
    EXPECT_FALSE(tree.hasFocus());
    // The press is seen in one fixed step, the release in the next.
    tree.iterate(1.0 / 60);
    EXPECT_FALSE(servers().input.isActionPressed("player_right"));

    pushAppEvent(SDL_APP_DIDENTERFOREGROUND);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    platform->pollEvents(tree);
    tree.iterate(1.0 / 60);
    EXPECT_EQ(gained, 1);
    EXPECT_TRUE(tree.hasFocus());
}

TEST(SdlPlatformShape, WindowSizeSetsTheViewportAndTheSafeAreaIsReported) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    resetServers();
    SdlPlatform::Options options;
    options.width = 390;
    options.height = 844;
    options.safeArea = SafeArea{0, 100, 0, 60};
    std::string error;
    auto phone = SdlPlatform::create(options, error);
    ASSERT_NE(phone, nullptr) << error;
    // 1920 * 390 / 844 = 887.2.
    EXPECT_EQ(phone->viewportSize(), Vector2(887, 1920));
    SceneTree tree;
    phone->pollEvents(tree);
    EXPECT_EQ(tree.viewportSize(), Vector2(887, 1920));
    EXPECT_EQ(tree.safeRect(), Rect2(0, 100, 887, 1760));
    // A new safe area (the page's insets after a turn) reaches the tree at the next poll.
    phone->setSafeArea(SafeArea{40, 0, 40, 30});
    phone->pollEvents(tree);
    EXPECT_EQ(tree.safeRect(), Rect2(40, 0, 807, 1890));
    phone.reset();
    resetServers();
}

TEST_F(SdlPlatformWindow, ClosingTheWindowEndsTheLoopEvenWhenCloseRequestsDoNotQuit) {
    // The game turns quitting on a close request off (the phone's setting);
    // the desktop window still closes, and the request is still told.
    SceneTree tree;
    tree.setQuitOnCloseRequest(false);
    int told = 0;
    tree.closeRequested.connect(tree.root(), [&told] { ++told; });
    MainLoop loop(tree, *platform);
    loop.maxSeconds = 5;
    int frames = 0;
    loop.afterFrame = [&frames](SceneTree&) {
        if (++frames == 3) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
    };
    EXPECT_EQ(loop.run(), 0);
    EXPECT_EQ(frames, 4) << "the frame that polled the close request is the last";
    EXPECT_EQ(told, 1);
    EXPECT_LT(tree.time(), 1.0);
}

// A frame goes into the window's pixels, scaled to its drawable size. With
// an identity adjustment it is drawn straight into the window (no colour
// pass) and can be read until it is shown; a window whose frames are read
// after they are shown keeps them in the off-screen target. Both give the
// same picture.
TEST_F(SdlPlatformWindow, FramesAreDrawnIntoTheWindowsPixels) {
    GlRenderDriver& gl = platform->glDriver();
    std::optional<Image> pictures[2];
    for (bool straight : {true, false}) {
        gl.setDrawStraightToWindow(straight);
        SceneTree tree;
        tree.root()->addChild(std::make_unique<Box>());
        tree.setRenderDriver(&gl);
        tree.setViewportSize(platform->viewportSize());
        tree.iterate(1.0 / 60);
        EXPECT_EQ(gl.lastFrameInWindow(), straight);
        std::optional<Image> image = gl.readPixels();
        platform->present();
        ASSERT_TRUE(image) << straight;
        // The window's drawable pixels: 540x960, the viewport scaled by a half.
        EXPECT_EQ(image->width, 540);
        EXPECT_EQ(image->height, 960);
        auto at = [&](int x, int y) {
            return image->rgba[(size_t(y) * size_t(image->width) + size_t(x)) * 4 + 1];
        };
        EXPECT_EQ(at(100, 100), 255) << straight; // inside the box (viewport 540x960 = top-left quarter)
        EXPECT_EQ(at(400, 700), 0) << straight;
        EXPECT_EQ(gl.readPixels().has_value(), !straight) << "a frame shown in the window is gone";
        pictures[straight ? 0 : 1] = std::move(image);
    }
    gl.setDrawStraightToWindow(true);
    EXPECT_EQ(pictures[0]->rgba, pictures[1]->rgba);
}

// Images prefetched while nothing draws them (a splash before its menu) are
// decoded off the main thread and uploaded in the idle time after frames;
// the first frame that draws one then uploads nothing and shows the file.
TEST_F(SdlPlatformWindow, PrefetchedImagesReachTheGpuBeforeTheirFirstFrame) {
    const std::string path = writePng("prefetched_green.png", 64, 64, [](int, int) {
        return Rgba{0, 255, 0, 255};
    });
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    TextureCache& cache = TextureCache::instance();
    cache.setDataDir(folder.string());
    ASSERT_GE(cache.prefetchFolder("."), 1u);
    GlTextureStore& store = platform->glDriver().textures();
    const size_t before = store.uploadedCount();
    Texture texture = cache.load("./prefetched_green.png");
    // Every image of the folder is uploaded in the end, without a frame drawn.
    for (int frame = 0; frame < 100000 && store.uploadedCount() < before + cache.size(); ++frame) {
        platform->present();
    }
    ASSERT_EQ(store.uploadedCount(), before + cache.size());
    const size_t uploaded = store.uploadedCount();
    SceneTree tree;
    auto sprite = std::make_unique<Sprite>("Green");
    sprite->texture = texture;
    sprite->centered = false;
    sprite->scale = {540.0f / 64, 960.0f / 64};
    tree.root()->addChild(std::move(sprite));
    tree.setRenderDriver(&platform->glDriver());
    tree.setViewportSize(platform->viewportSize());
    tree.iterate(1.0 / 60);
    std::optional<Image> image = platform->glDriver().readPixels();
    platform->present();
    EXPECT_EQ(store.uploadedCount(), uploaded);
    ASSERT_TRUE(image);
    Rgba at = pixelAt(*image, 100, 100);
    EXPECT_EQ(at.g, 255);
    EXPECT_EQ(at.r, 0);
    cache.clear();
}

Image filled(int w, int h, Rgba c) {
    Image image{w, h, std::vector<uint8_t>(size_t(w) * size_t(h) * 4)};
    for (size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = uint8_t(c.r);
        image.rgba[i + 1] = uint8_t(c.g);
        image.rgba[i + 2] = uint8_t(c.b);
        image.rgba[i + 3] = uint8_t(c.a);
    }
    return image;
}

// An image the content build packed into an atlas page is drawn from the
// page, so prefetching it decodes and uploads the page (here green, while
// the image's own file is red) during the frames before its screen; the
// screen's first frame then uploads nothing. Released, the page goes, and
// comes back when next drawn.
TEST_F(SdlPlatformWindow, APrefetchedAtlasImageBringsItsPage) {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("tumblepaw_platform_atlas_" + std::to_string(::getpid()));
    fs::create_directories(dir / "sprites/atlas/common");
    ASSERT_TRUE(savePng(filled(8, 8, {255, 0, 0, 255}), (dir / "sprites/red.png").string()));
    ASSERT_TRUE(savePng(filled(32, 32, {0, 255, 0, 255}), (dir / "sprites/atlas/common/0.png").string()));
    AtlasIndex index;
    index.pages.push_back({"sprites/atlas/common/0.png", 32, 32, 24, 24});
    AtlasPlacement placement;
    placement.width = placement.height = 8;
    placement.content = {0, 0, 8, 8};
    placement.pageX = placement.pageY = 4;
    placement.opaque = true;
    index.images["sprites/red.png"] = placement;
    std::ofstream(dir / "sprites/atlas/atlas.json") << writeAtlasIndex(index);

    TextureCache& cache = TextureCache::instance();
    const std::string oldDataDir = cache.dataDir();
    cache.setDataDir(dir.string());
    ASSERT_EQ(cache.prefetchFolder("sprites"), 1u);
    const Texture page = cache.load("sprites/atlas/common/0.png");
    GlTextureStore& store = platform->glDriver().textures();
    for (int frame = 0; frame < 100000 && !store.isResident(page); ++frame) {
        platform->present();
    }
    ASSERT_TRUE(store.isResident(page));
    SceneTree tree;
    auto sprite = std::make_unique<Sprite>("Packed");
    sprite->texture = cache.load("sprites/red.png");
    sprite->centered = false;
    sprite->scale = {540.0f / 8, 960.0f / 8};
    tree.root()->addChild(std::move(sprite));
    tree.setRenderDriver(&platform->glDriver());
    tree.setViewportSize(platform->viewportSize());
    // Whether a frame showed the page's green, and how many uploads it made.
    auto frame = [&](size_t& uploads) {
        const size_t before = store.uploadedCount();
        tree.iterate(1.0 / 60);
        std::optional<Image> image = platform->glDriver().readPixels();
        platform->present();
        uploads = store.uploadedCount() - before;
        const Rgba at = image ? pixelAt(*image, 100, 100) : Rgba{};
        return at.g == 255 && at.r == 0;
    };
    size_t uploads = 0;
    EXPECT_TRUE(frame(uploads));
    EXPECT_EQ(uploads, 0u);

    // Let go of (a part of the game not shown), it is uploaded again when drawn.
    const size_t bytes = store.residentImageBytes();
    EXPECT_EQ(cache.releaseFolder("sprites"), 1u);
    store.collect();
    EXPECT_FALSE(store.isResident(page));
    EXPECT_EQ(bytes - store.residentImageBytes(), size_t(32 * 32 * 4));
    EXPECT_TRUE(frame(uploads));
    EXPECT_EQ(uploads, 1u);
    cache.setDataDir(oldDataDir);
    std::error_code ec;
    fs::remove_all(dir, ec);
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

TEST_F(SdlPlatformWindow, SoundStartedWhileTheDeviceOpensGoesOnOnIt) {
    platform->installServers(servers());
    auto bytes = readWholeFile(std::string(TUMBLEPAW_FIXTURES_DIR) + "/audio/tone_44k_mono.mp3");
    ASSERT_TRUE(bytes);
    auto tone = AudioStream::fromBytes(std::move(*bytes), "tone.mp3");
    // Paused, so it is still there however long the opening takes.
    AudioDriver& sound = servers().audio.driver();
    const VoiceId id = sound.play(tone, 0.2, 1, 1, true);
    ASSERT_NE(id, 0u);
    SceneTree tree;
    for (int i = 0; i < 2000 && platform->openingSound(); ++i) {
        platform->pollEvents(tree);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(platform->openingSound()) << "the sound device never opened";
    auto* deferred = dynamic_cast<DeferredAudioDriver*>(&sound);
    ASSERT_NE(deferred, nullptr);
    ASSERT_TRUE(deferred->handedOver());
    auto* sdl = dynamic_cast<SdlAudioDriver*>(&deferred->playing());
    ASSERT_NE(sdl, nullptr);
    EXPECT_EQ(sdl->activeVoices().size(), 1u);
    EXPECT_TRUE(sound.isActive(id));
    EXPECT_NEAR(sound.position(id), 0.2, 1e-6);
    EXPECT_EQ(sound.outputLatency(), sdl->outputLatency()) << "read from the device";
}

TEST(SdlPlatformSound, ClosingWhileTheDeviceOpensIsClean) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 0);
    resetServers();
    std::string error;
    auto platform = SdlPlatform::create(SdlPlatform::Options{}, error);
    ASSERT_NE(platform, nullptr) << error;
    platform->installServers(servers());
    platform.reset();
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u);
    resetServers();
}

} // namespace
} // namespace engine::test
