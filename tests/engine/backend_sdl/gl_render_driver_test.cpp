// Drawing on SDL's offscreen video driver: the screen adjustment pass,
// tint and opacity down the tree, mirroring, camera and layers, images,
// clipping and text, checked on the pixels read back.

#include "offscreen_support.h"

#include "engine/scene/camera2d.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/screen_adjustment.h"
#include "engine/scene/sprite.h"
#include "engine/servers/font.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <optional>

namespace engine::test {
namespace {

constexpr const char* DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Four stripes of 16 px: red, green, a blue and a grey.
const Color STRIPES[4] = {{1, 0, 0}, {0, 1, 0}, {0.2f, 0.4f, 0.9f}, {0.3f, 0.3f, 0.3f}};

Image drawStripes(GlRenderDriver& d, const ScreenAdjustmentState& adjustment) {
    Canvas canvas(&d);
    for (int i = 0; i < 4; ++i) {
        canvas.drawRect(Rect2(float(i * 16), 0, 16, 16), STRIPES[i], Transform2D());
    }
    d.beginFrame({64, 16}, Color(0, 0, 0, 1));
    d.submit(canvas);
    d.endFrame(adjustment);
    return *d.readPixels();
}

ScreenAdjustmentState adjusted(double saturation, double brightness, Color grade) {
    ScreenAdjustmentState s;
    s.enabled = true;
    s.saturation = saturation;
    s.brightness = brightness;
    s.gradient = {{0, ScreenAdjustment::NEUTRAL}, {1, grade}};
    return s;
}

TEST(GlRenderDriver, ScreenAdjustmentPass) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    const Color neutral = ScreenAdjustment::NEUTRAL;
    Image plain = drawStripes(*d, ScreenAdjustmentState{});
    for (int i = 0; i < 4; ++i) {
        Rgba p = pixelAt(plain, i * 16 + 8, 8);
        EXPECT_NEAR(p.r, STRIPES[i].r * 255, 1);
        EXPECT_NEAR(p.g, STRIPES[i].g * 255, 1);
        EXPECT_NEAR(p.b, STRIPES[i].b * 255, 1);
    }

    struct Case {
        const char* name;
        ScreenAdjustmentState state;
        // Expected colour of a stripe from its plain colour (0..255).
        Rgba (*expect)(Rgba plain);
    };
    const Case cases[] = {
        {"neutral leaves the picture as it is", adjusted(1, 1, neutral), [](Rgba p) { return p; }},
        {"brightness scales", adjusted(1, 0.5, neutral),
         [](Rgba p) {
             return Rgba{int(p.r * 0.5 + 0.5), int(p.g * 0.5 + 0.5), int(p.b * 0.5 + 0.5), 255};
         }},
        // The grade at full luminance is (0.7, 0.5, 0.3); at luminance l the
        // offset is l * (grade - neutral), added to the colour.
        {"colour grade offsets by luminance", adjusted(1, 1, Color(0.7f, 0.5f, 0.3f)),
         [](Rgba p) {
             double l = (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) / 255.0;
             auto add = [](int v, double by) { return std::clamp(int(std::lround(v + by * 255)), 0, 255); };
             return Rgba{add(p.r, 0.2 * l), p.g, add(p.b, -0.2 * l), 255};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Image out = drawStripes(*d, c.state);
        for (int i = 0; i < 4; ++i) {
            Rgba want = c.expect(pixelAt(plain, i * 16 + 8, 8));
            Rgba got = pixelAt(out, i * 16 + 8, 8);
            EXPECT_NEAR(got.r, want.r, 1) << "stripe " << i;
            EXPECT_NEAR(got.g, want.g, 1) << "stripe " << i;
            EXPECT_NEAR(got.b, want.b, 1) << "stripe " << i;
        }
    }
}

// A split (the demonstration's) applies the whole adjustment, colour grade
// included, left of it and leaves the picture as it is right of it.
TEST(GlRenderDriver, SplitAdjustsOnlyLeftOfIt) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    const ScreenAdjustmentState graded = adjusted(0.3, 0.8, Color(0.7f, 0.5f, 0.3f));
    Image plain = drawStripes(*d, ScreenAdjustmentState{});
    Image whole = drawStripes(*d, graded);
    d->setAdjustmentSplit(32.0f);
    Image split = drawStripes(*d, graded);
    d->setAdjustmentSplit(std::nullopt);
    for (int i = 0; i < 4; ++i) {
        const Rgba want = pixelAt(i < 2 ? whole : plain, i * 16 + 8, 8);
        const Rgba got = pixelAt(split, i * 16 + 8, 8);
        EXPECT_EQ(got.r, want.r) << "stripe " << i;
        EXPECT_EQ(got.g, want.g) << "stripe " << i;
        EXPECT_EQ(got.b, want.b) << "stripe " << i;
    }
    // The adjusted side does change.
    EXPECT_NE(pixelAt(whole, 8, 8).r, pixelAt(plain, 8, 8).r);
}

TEST(GlRenderDriver, SaturationZeroIsGreyAndAboveOneIsMoreVivid) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    Image grey = drawStripes(*d, adjusted(0, 1, ScreenAdjustment::NEUTRAL));
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 64; ++x) {
            Rgba p = pixelAt(grey, x, y);
            ASSERT_EQ(p.r, p.g) << x << "," << y;
            ASSERT_EQ(p.g, p.b) << x << "," << y;
        }
    }
    // Grey by luminance, not black: green is the brightest, red darker.
    EXPECT_NEAR(pixelAt(grey, 8, 8).r, 0.2126 * 255, 1);
    EXPECT_NEAR(pixelAt(grey, 24, 8).r, 0.7152 * 255, 1);

    Image plain = drawStripes(*d, ScreenAdjustmentState{});
    Image vivid = drawStripes(*d, adjusted(1.5, 1, ScreenAdjustment::NEUTRAL));
    Rgba before = pixelAt(plain, 40, 8), after = pixelAt(vivid, 40, 8);
    EXPECT_GT(after.b - after.r, before.b - before.r);
}

// A white 4x4 image, and one whose left half is red and right half blue.
Rgba white(int, int) {
    return {255, 255, 255, 255};
}
Rgba redBlue(int x, int) {
    return x < 2 ? Rgba{255, 0, 0, 255} : Rgba{0, 0, 255, 255};
}

struct GlTreeDrawing : ::testing::Test {
    void SetUp() override {
        driver = offscreenDriver();
        ASSERT_NE(driver, nullptr);
        tree.setViewportSize({64, 64});
        tree.setRenderDriver(driver);
    }
    Image frame() {
        tree.iterate(1.0 / 60);
        return *driver->readPixels();
    }
    GlRenderDriver* driver = nullptr;
    SceneTree tree;
};

TEST_F(GlTreeDrawing, TintAndOpacityMultiplyDownTheTree) {
    std::string path = writePng("white.png", 4, 4, white);
    struct Case {
        const char* name;
        Color parentModulate;
        Color parentSelf;
        Color childModulate;
        Rgba expect; // over the black background
    };
    const Case cases[] = {
        {"child alone", Color(), Color(), Color(0.5f, 1, 1, 1), {128, 255, 255, 255}},
        {"parent tint and opacity reach the child",
         Color(1, 0.5f, 1, 0.5f),
         Color(),
         Color(0.5f, 1, 1, 1),
         {64, 64, 128, 255}},
        {"self tint stays with the parent",
         Color(),
         Color(0, 0, 0, 0),
         Color(1, 1, 0, 1),
         {255, 255, 0, 255}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto parent = std::make_unique<Node2D>("Parent");
        parent->modulate = c.parentModulate;
        parent->selfModulate = c.parentSelf;
        auto child = std::make_unique<Sprite>("Child");
        child->texture = TextureCache::instance().load(path);
        child->position = {32, 32};
        child->scale = {8, 8};
        child->modulate = c.childModulate;
        parent->addChild(std::move(child));
        Node* added = tree.root()->addChild(std::move(parent));
        Rgba p = pixelAt(frame(), 32, 32);
        EXPECT_NEAR(p.r, c.expect.r, 1);
        EXPECT_NEAR(p.g, c.expect.g, 1);
        EXPECT_NEAR(p.b, c.expect.b, 1);
        added->queueFree();
        tree.iterate(1.0 / 60);
    }
}

TEST_F(GlTreeDrawing, MirroringAndRotationTurnTheImage) {
    std::string path = writePng("red_blue.png", 4, 4, redBlue);
    struct Case {
        const char* name;
        Vector2 scale;
        bool flipH;
        float rotation;
        bool leftIsRed;
    };
    const Case cases[] = {
        {"as drawn", {8, 8}, false, 0, true},
        {"negative scale mirrors", {-8, 8}, false, 0, false},
        {"flipH mirrors", {8, 8}, true, 0, false},
        {"both mirror back", {-8, 8}, true, 0, true},
        {"half a turn", {8, 8}, false, float(PI), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto s = std::make_unique<Sprite>("S");
        s->texture = TextureCache::instance().load(path);
        s->position = {32, 32};
        s->scale = c.scale;
        s->flipH = c.flipH;
        s->rotation = c.rotation;
        Node* added = tree.root()->addChild(std::move(s));
        Image img = frame();
        Rgba left = pixelAt(img, 24, 32), right = pixelAt(img, 40, 32);
        EXPECT_EQ(left.r > 200, c.leftIsRed);
        EXPECT_EQ(right.b > 200, c.leftIsRed);
        added->queueFree();
        tree.iterate(1.0 / 60);
    }
}

// Width in pixels of the non-black run through row y.
int litWidth(const Image& img, int y) {
    int n = 0;
    for (int x = 0; x < img.width; ++x) {
        Rgba p = pixelAt(img, x, y);
        n += (p.r + p.g + p.b) > 60 ? 1 : 0;
    }
    return n;
}

TEST_F(GlTreeDrawing, CameraZoomScalesTheWorldButNotCanvasLayers) {
    std::string path = writePng("white.png", 4, 4, white);
    auto camera = std::make_unique<Camera2D>("Camera");
    camera->position = {32, 32};
    camera->zoom = {0.5f, 0.5f};
    camera->current = true;
    tree.root()->addChild(std::move(camera));
    auto world = std::make_unique<Sprite>("World");
    world->texture = TextureCache::instance().load(path);
    world->position = {32, 16};
    world->scale = {8, 2}; // 32 px wide in the world
    tree.root()->addChild(std::move(world));
    auto layer = std::make_unique<CanvasLayer>("Layer", 1);
    auto hud = std::make_unique<Sprite>("Hud");
    hud->texture = TextureCache::instance().load(path);
    hud->position = {32, 56};
    hud->scale = {8, 2};
    layer->addChild(std::move(hud));
    tree.root()->addChild(std::move(layer));

    Image img = frame();
    // World point (32, 16) is 16 px above the centre, drawn 8 px above it.
    EXPECT_NEAR(litWidth(img, 24), 16, 1);
    EXPECT_NEAR(litWidth(img, 56), 32, 1);
}

TEST_F(GlTreeDrawing, MissingImageDrawsAMagentaCheckerAndImagesAreShared) {
    auto missing = std::make_unique<Sprite>("Missing");
    missing->texture = TextureCache::instance().load("no/such/image.png");
    missing->centered = false;
    tree.root()->addChild(std::move(missing));
    std::string path = writePng("shared.png", 4, 4, white);
    size_t before = driver->textures().uploadedCount();
    for (int i = 0; i < 3; ++i) {
        auto s = std::make_unique<Sprite>("Shared" + std::to_string(i));
        s->texture = TextureCache::instance().load(path);
        s->position = {float(40 + 8 * i), 60};
        tree.root()->addChild(std::move(s));
    }
    Image img = frame();
    Rgba a = pixelAt(img, 2, 2), b = pixelAt(img, 10, 2);
    EXPECT_EQ(a.r, 255);
    EXPECT_EQ(a.g, 0);
    EXPECT_EQ(a.b, 255);
    EXPECT_EQ(b.r + b.g + b.b, 0);
    // One upload for the placeholder, one for the three sprites' image.
    EXPECT_EQ(driver->textures().uploadedCount() - before, 2u);
}

TEST(GlRenderDriver, ClipKeepsDrawingInsideItsRectangle) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    Canvas canvas(d);
    canvas.pushClip(Rect2(8, 8, 16, 16));
    canvas.drawRect(Rect2(0, 0, 64, 64), Color(1, 1, 1), Transform2D());
    canvas.popClip();
    canvas.drawRect(Rect2(40, 40, 8, 8), Color(0, 1, 0), Transform2D());
    d->beginFrame({64, 64}, Color(0, 0, 0, 1));
    d->submit(canvas);
    d->endFrame({});
    Image img = *d->readPixels();
    EXPECT_EQ(pixelAt(img, 16, 16).r, 255);
    EXPECT_EQ(pixelAt(img, 4, 4).r, 0);
    EXPECT_EQ(pixelAt(img, 30, 16).r, 0);
    EXPECT_EQ(pixelAt(img, 44, 44).g, 255);
}

// The overdraw figure counts the pixels each frame writes: the clear, the
// part of each quad inside the target and its clip, and the colour pass once
// it has run (here by reading the pixels).
TEST(GlRenderDriver, OverdrawCountsThePixelsAFrameWrites) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    struct Case {
        const char* what;
        Rect2 rect;
        float rotation;
        std::optional<Rect2> clip;
        double quadPixels; // of the 64 x 64 target
    };
    const float diagonal = 32 / std::sqrt(2.0f);
    const Case cases[] = {
        {"the whole target", Rect2(0, 0, 64, 64), 0, std::nullopt, 4096},
        {"a quarter", Rect2(0, 0, 32, 32), 0, std::nullopt, 1024},
        {"half of it off the target", Rect2(32, 0, 64, 64), 0, std::nullopt, 2048},
        {"entirely off the target", Rect2(100, 100, 16, 16), 0, std::nullopt, 0},
        {"inside a clip", Rect2(0, 0, 64, 64), 0, Rect2(8, 8, 16, 16), 256},
        // A diamond with its corners on the middles of the target's edges.
        {"turned by 45 degrees", Rect2(-diagonal, -diagonal, 2 * diagonal, 2 * diagonal), 0.785398f,
         std::nullopt, 2048},
    };
    for (const Case& c : cases) {
        Canvas canvas(d);
        if (c.clip) {
            canvas.pushClip(*c.clip);
        }
        Transform2D at;
        if (c.rotation != 0) {
            at = Transform2D::fromTRS(Vector2(32, 32), c.rotation, Vector2(1, 1));
        }
        // Translucent, so that a rectangle over the whole target does not hide the clear.
        canvas.drawRect(c.rect, Color(1, 1, 1, 0.5f), at);
        if (c.clip) {
            canvas.popClip();
        }
        // An identity adjustment needs no pass; a colour grade writes every
        // pixel once more when the picture is read.
        for (bool graded : {false, true}) {
            d->beginFrame({64, 64}, Color(0, 0, 0, 1));
            d->submit(canvas);
            d->endFrame(graded ? adjusted(0.5, 1, Color(0.7f, 0.5f, 0.3f)) : ScreenAdjustmentState{});
            EXPECT_NEAR(d->stats().overdraw(), 1 + c.quadPixels / 4096, 0.01) << c.what;
            ASSERT_TRUE(d->readPixels());
            EXPECT_NEAR(d->stats().overdraw(), (graded ? 2 : 1) + c.quadPixels / 4096, 0.01)
                << c.what << (graded ? ", with the colour pass" : ", read without a pass");
        }
    }
    // A quad too faint to move any pixel by half a step of the 8-bit target
    // (fully transparent, or nearly, its tint counted where it goes above
    // one) is not drawn at all; the reference drawing draws it, to the same
    // picture.
    struct Faint {
        Color color;
        bool drawn;
    };
    const Faint faint[] = {{Color(1, 1, 1, 0), false},
                           {Color(1, 1, 1, 0.0015f), false},
                           {Color(1, 1, 1, 0.004f), true},
                           {Color(2, 2, 2, 0.0015f), true}};
    for (const Faint& f : faint) {
        Canvas canvas(d);
        canvas.drawRect(Rect2(0, 0, 64, 64), f.color, Transform2D());
        Image pictures[2];
        for (auto way : {GlRenderDriver::Drawing::FAST, GlRenderDriver::Drawing::REFERENCE}) {
            d->setDrawing(way);
            d->beginFrame({64, 64}, Color(0.2f, 0.4f, 0.6f, 1));
            d->submit(canvas);
            d->endFrame({});
            if (way == GlRenderDriver::Drawing::FAST) {
                EXPECT_NEAR(d->stats().overdraw(), f.drawn ? 2 : 1, 0.01) << f.color.a;
                EXPECT_EQ(d->stats().drawCalls, f.drawn ? 1u : 0u) << f.color.a;
            }
            pictures[way == GlRenderDriver::Drawing::FAST ? 0 : 1] = *d->readPixels();
        }
        d->setDrawing(GlRenderDriver::Drawing::FAST);
        if (!f.drawn) {
            EXPECT_EQ(pictures[0].rgba, pictures[1].rgba) << f.color.a;
        }
    }
}

// A frame whose adjustment changes nothing is read from the target it was
// drawn into, without the copy pass: the picture is the one the pass gives
// (forced here by a split beyond the frame), within 1/255, translucent
// clear colour and blended layers included.
TEST(GlRenderDriver, IdentityFramesSkipThePassWithTheSamePicture) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    Canvas canvas(d);
    for (int i = 0; i < 4; ++i) {
        canvas.drawRect(Rect2(float(i * 10), float(i * 6), 30, 30),
                        Color(STRIPES[i].r, STRIPES[i].g, STRIPES[i].b, 0.6f), Transform2D());
    }
    for (Color clear : {Color(0.1f, 0.2f, 0.3f, 1), Color(0.8f, 0.4f, 0.2f, 0.5f)}) {
        Image pictures[2];
        for (int passed = 0; passed < 2; ++passed) {
            d->setAdjustmentSplit(passed ? std::optional<float>(1000) : std::nullopt);
            d->beginFrame({64, 64}, clear);
            d->submit(canvas);
            d->endFrame({});
            pictures[passed] = *d->readPixels();
        }
        d->setAdjustmentSplit(std::nullopt);
        ASSERT_EQ(pictures[0].rgba.size(), pictures[1].rgba.size());
        int worst = 0;
        for (size_t i = 0; i < pictures[0].rgba.size(); ++i) {
            worst = std::max(worst, std::abs(int(pictures[0].rgba[i]) - int(pictures[1].rgba[i])));
        }
        EXPECT_LE(worst, 1) << "clear alpha " << clear.a;
    }
}

// Opaque images and rectangles at full opacity are drawn without blending
// and one covering the whole frame hides what came before it; the pixels are
// those blending gives. An image with a transparent pixel stays blended, so
// the transparent pixel shows what is under it (not the image's hidden
// colour), as do translucent tints.
TEST(GlRenderDriver, OpaqueDrawingGivesTheBlendedPicture) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    auto image = [](uint8_t holeAlpha) {
        std::vector<uint8_t> rgba;
        for (int i = 0; i < 16; ++i) {
            const bool hole = i == 5;
            rgba.insert(rgba.end(), {uint8_t(i * 16), 200, 255, hole ? holeAlpha : uint8_t(255)});
        }
        return Texture::fromPixels("test/4x4", 4, 4, rgba);
    };
    const Texture opaque = image(255), holed = image(0);
    const Texture cover = Texture::fromPixels("test/cover", 1, 1, {10, 20, 30, 255});
    struct Case {
        const char* what;
        const Texture* texture;
        float alpha;
        bool covered; // a full-frame opaque image drawn first, then the under rect
        Rgba hole;    // at the image's pixel (1, 1)
        Rgba corner;  // at the image's pixel (0, 0)
        double overdraw;
    };
    const Case cases[] = {
        {"opaque image",
         &opaque,
         1,
         false,
         {80, 200, 255, 255},
         {0, 200, 255, 255},
         1 + 64.0 / 1024 + 16.0 / 1024},
        {"image with a hole",
         &holed,
         1,
         false,
         {0, 255, 0, 255},
         {0, 200, 255, 255},
         1 + 64.0 / 1024 + 16.0 / 1024},
        {"translucent tint",
         &opaque,
         0.5f,
         false,
         {40, 228, 128, 255},
         {0, 228, 128, 255},
         1 + 64.0 / 1024 + 16.0 / 1024},
        {"over a full-frame cover",
         &opaque,
         1,
         true,
         {80, 200, 255, 255},
         {0, 200, 255, 255},
         1 + 64.0 / 1024 + 16.0 / 1024},
    };
    for (const Case& c : cases) {
        Canvas canvas(d);
        if (c.covered) {
            canvas.drawRect(Rect2(0, 0, 8, 8), Color(1, 0, 0), Transform2D()); // hidden by the cover
            canvas.drawTexture(cover, Rect2(-4, -4, 40, 40), std::nullopt, Color(1, 1, 1), Transform2D());
        }
        canvas.drawRect(Rect2(8, 8, 8, 8), Color(0, 1, 0), Transform2D());
        canvas.drawTexture(*c.texture, Rect2(8, 8, 4, 4), std::nullopt, Color(1, 1, 1, c.alpha),
                           Transform2D());
        d->beginFrame({32, 32}, Color(0, 0, 0, 1));
        d->submit(canvas);
        d->endFrame({});
        Image img = *d->readPixels();
        auto near = [](Rgba a, Rgba b) {
            return std::abs(a.r - b.r) <= 1 && std::abs(a.g - b.g) <= 1 && std::abs(a.b - b.b) <= 1 &&
                   a.a == b.a;
        };
        Rgba hole = pixelAt(img, 9, 9), corner = pixelAt(img, 8, 8);
        EXPECT_TRUE(near(hole, c.hole))
            << c.what << ": " << int(hole.r) << " " << int(hole.g) << " " << int(hole.b);
        EXPECT_TRUE(near(corner, c.corner))
            << c.what << ": " << int(corner.r) << " " << int(corner.g) << " " << int(corner.b);
        Rgba outside = pixelAt(img, 2, 2);
        EXPECT_EQ(outside.r, c.covered ? 10 : 0) << c.what;
        EXPECT_EQ(outside.b, c.covered ? 30 : 0) << c.what;
        EXPECT_NEAR(d->stats().overdraw(), c.overdraw, 0.01) << c.what;
    }
}

struct Ink {
    int count = 0;
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
    int red = 0; // pixels clearly red (the outline colour)
};

Ink inkOf(const Image& img) {
    Ink ink;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            Rgba p = pixelAt(img, x, y);
            if (p.r + p.g + p.b > 100) {
                ++ink.count;
                ink.x0 = std::min(ink.x0, x);
                ink.y0 = std::min(ink.y0, y);
                ink.x1 = std::max(ink.x1, x);
                ink.y1 = std::max(ink.y1, y);
            }
            ink.red += p.r > 150 && p.g < 60 ? 1 : 0;
        }
    }
    return ink;
}

Image drawText(GlRenderDriver& d, const Font& font, const std::string& text, Vector2 at) {
    Canvas canvas(&d);
    canvas.drawText(font, text, at, Color(1, 1, 1), Transform2D());
    d.beginFrame({256, 96}, Color(0, 0, 0, 1));
    d.submit(canvas);
    d.endFrame({});
    return *d.readPixels();
}

TEST(GlRenderDriver, TextDrawsInsideItsMeasureWithOutlineAndSpacing) {
    if (!std::filesystem::exists(DEJAVU)) {
        GTEST_SKIP() << "DejaVu Sans is not installed";
    }
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    Font font;
    font.data = FontData::load(DEJAVU);
    font.size = 32;
    const Vector2 at{20, 20};

    Image plain = drawText(*d, font, "Hello", at);
    Ink ink = inkOf(plain);
    Vector2 size = d->measureText(font, "Hello");
    ASSERT_GT(ink.count, 100);
    EXPECT_GE(ink.x0, at.x - 2);
    EXPECT_GE(ink.y0, at.y);
    EXPECT_LE(ink.x1, at.x + size.x + 2);
    EXPECT_LE(ink.y1, at.y + size.y);
    EXPECT_EQ(ink.red, 0);

    // Drawing the same text again renders no new glyph.
    size_t glyphs = d->glyphs().glyphCount();
    drawText(*d, font, "Hello", at);
    EXPECT_EQ(d->glyphs().glyphCount(), glyphs);

    Font spaced = font;
    spaced.extraSpacingChar = 10;
    spaced.extraSpacingSpace = 7;
    EXPECT_FLOAT_EQ(d->measureText(spaced, "Hello").x, size.x + 50);
    EXPECT_FLOAT_EQ(d->measureText(spaced, "He llo").x - d->measureText(font, "He llo").x, 67);
    Font tall = font;
    tall.extraSpacingTop = 5;
    tall.extraSpacingBottom = 3;
    EXPECT_FLOAT_EQ(d->measureText(tall, "a\nb").y, d->measureText(font, "a\nb").y + 16);

    Font outlined = font;
    outlined.outlineSize = 3;
    outlined.outlineColor = Color(1, 0, 0);
    Ink withOutline = inkOf(drawText(*d, outlined, "Hello", at));
    EXPECT_GT(withOutline.red, 100);
    EXPECT_LT(withOutline.x0, ink.x0);
    EXPECT_GT(withOutline.y1, ink.y1);
}

TEST(GlRenderDriver, TextInEveryLanguageOfTheGame) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    // A Latin font lacks kana and hanzi: those come from the fallback faces.
    Font font;
    font.data = FontData::load(DEJAVU);
    font.size = 24;
    for (const char* text : {"Play", "プレイ", "Играть", "开始", "Chơi"}) {
        SCOPED_TRACE(text);
        EXPECT_GT(inkOf(drawText(*d, font, text, {10, 10})).count, 40);
    }
    // A font file that could not be read still draws, with the fallback.
    Font broken;
    broken.data = FontData::load("fonts/does_not_exist.ttf");
    broken.size = 24;
    EXPECT_GT(inkOf(drawText(*d, broken, "Play", {10, 10})).count, 40);
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

// What an opaque upright quad hides is left out (wholly hidden) or trimmed
// (hidden across its whole width or height), with the picture of drawing
// everything; turned, translucent and clipped hiders hide only what they
// surely cover.
TEST(GlRenderDriver, HiddenDrawingIsLeftOutWithThePictureOfDrawingEverything) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    // An opaque image with a colour step every texel, scaled up, so a cut
    // whose texture coordinates were off would show.
    std::vector<uint8_t> rgba;
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            rgba.insert(rgba.end(), {uint8_t(x * 30), uint8_t(y * 30), uint8_t((x + y) % 2 * 200), 255});
        }
    }
    const Texture image = Texture::fromPixels("test/steps", 8, 8, rgba);
    const Color hiderColour(0.9f, 0.3f, 0.1f, 1);
    struct Case {
        const char* what;
        Rect2 under;
        std::optional<Rect2> small; // a second quad under the hider
        Rect2 hider;
        float hiderTurn;
        float hiderAlpha;
        std::optional<Rect2> clip; // the hider's
        double pixels;             // written by the normal drawing, clear included
        double referencePixels;
    };
    const Case cases[] = {
        {"a band across the width", {0, 0, 64, 60}, {}, {0, 24, 64, 40}, 0, 1, {}, 8192, 10496},
        {"a band across the height", {2, 0, 60, 64}, {}, {-5, -5, 30, 80}, 0, 1, {}, 8064, 9536},
        {"a quad wholly under", {0, 0, 64, 60}, Rect2(10, 10, 8, 8), {0, 8, 64, 30}, 0, 1, {}, 9856, 9920},
        {"a turned hider", {0, 0, 64, 60}, {}, {-16, -16, 32, 32}, 0.3f, 1, {}, 8960, 8960},
        {"a translucent hider", {0, 0, 64, 60}, {}, {0, 24, 64, 40}, 0, 0.9f, {}, 10496, 10496},
        {"a clipped hider", {0, 20, 64, 30}, {}, {0, 16, 64, 48}, 0, 1, Rect2(0, 0, 64, 32), 6272, 7040},
    };
    for (const Case& c : cases) {
        Canvas canvas(d);
        canvas.drawTexture(image, c.under, std::nullopt, Color(1, 1, 1, 1), Transform2D());
        if (c.small) {
            canvas.drawTexture(image, *c.small, std::nullopt, Color(1, 1, 1, 1), Transform2D());
        }
        if (c.clip) {
            canvas.pushClip(*c.clip);
        }
        const Transform2D at =
            c.hiderTurn != 0 ? Transform2D::fromTRS({32, 32}, c.hiderTurn, {1, 1}) : Transform2D();
        canvas.drawRect(c.hider, Color(hiderColour.r, hiderColour.g, hiderColour.b, c.hiderAlpha), at);
        if (c.clip) {
            canvas.popClip();
        }
        Image pictures[2];
        double pixels[2] = {0, 0};
        const GlRenderDriver::Drawing ways[2] = {GlRenderDriver::Drawing::FAST,
                                                 GlRenderDriver::Drawing::REFERENCE};
        for (int w = 0; w < 2; ++w) {
            d->setDrawing(ways[w]);
            d->beginFrame({64, 64}, Color(0, 0, 0.2f, 1));
            d->submit(canvas);
            d->endFrame({});
            pixels[w] = d->stats().pixelsTouched;
            pictures[w] = *d->readPixels();
        }
        d->setDrawing(GlRenderDriver::Drawing::FAST);
        int worst = 0;
        for (size_t i = 0; i < pictures[0].rgba.size(); ++i) {
            worst = std::max(worst, std::abs(int(pictures[0].rgba[i]) - int(pictures[1].rgba[i])));
        }
        EXPECT_LE(worst, 1) << c.what;
        EXPECT_NEAR(pixels[0], c.pixels, 2) << c.what;
        EXPECT_NEAR(pixels[1], c.referencePixels, 2) << c.what;
    }
}

// Brightness and saturation at rest (or a grey fade) are applied by each
// quad as it is drawn when no colour leaves 0..1 on the way, and no pass
// runs. The picture is the pass's within two steps: each blended layer
// rounds to 8 bits, in adjusted colours here and in plain ones under the
// pass, and the two roundings can part by a step each way. A frame with a colour
// the adjustment takes below zero, a colour grade, a flash brighter than
// one, a tint above one or a translucent layer over everything takes the
// pass.
TEST(GlRenderDriver, QuadsApplyTheAdjustmentOnlyWhereThatGivesThePassesPicture) {
    GlRenderDriver* d = offscreenDriver();
    ASSERT_NE(d, nullptr);
    std::vector<uint8_t> pale;
    for (int i = 0; i < 16; ++i) {
        const uint8_t a = i == 0 ? 0 : uint8_t(128 + i * 8);
        // Premultiplied, as a pale blue-grey with soft edges.
        pale.insert(pale.end(), {uint8_t(150 * a / 255), uint8_t(170 * a / 255), uint8_t(210 * a / 255), a});
    }
    const Texture image = Texture::fromPixels("test/pale", 4, 4, pale);
    const ScreenAdjustmentState rest = adjusted(1.05, 0.95, ScreenAdjustment::NEUTRAL);
    struct Case {
        const char* what;
        ScreenAdjustmentState adjustment;
        Rect2 extraRect;
        Color extraColor;
        bool eachQuad;
    };
    const Rect2 none(0, 0, 0, 0);
    const Case cases[] = {
        {"at rest", rest, none, Color(), true},
        {"a grey fade", adjusted(0.3, 0.95, ScreenAdjustment::NEUTRAL), none, Color(), true},
        {"a saturated red layer", rest, Rect2(4, 40, 20, 20), Color(1, 0, 0, 0.7f), false},
        {"a colour grade", adjusted(1.05, 0.95, Color(0.7f, 0.5f, 0.3f)), none, Color(), false},
        {"a flash brighter than one", adjusted(1.3, 1.05, ScreenAdjustment::NEUTRAL), none, Color(), false},
        {"a tint above one", rest, Rect2(4, 40, 20, 20), Color(1.3f, 1.3f, 1.3f, 0.5f), false},
        {"a translucent layer over everything", rest, Rect2(-1, -1, 70, 70), Color(0.1f, 0.1f, 0.1f, 0.5f),
         false},
    };
    for (const Case& c : cases) {
        Canvas canvas(d);
        canvas.drawRect(Rect2(0, 0, 40, 40), Color(0.6f, 0.55f, 0.5f, 1), Transform2D());
        canvas.drawRect(Rect2(10, 10, 40, 30), Color(0.3f, 0.35f, 0.45f, 0.6f), Transform2D());
        canvas.drawTexture(image, Rect2(20, 5, 30, 50), std::nullopt, Color(1, 1, 1, 0.8f), Transform2D());
        if (c.extraRect.size.x > 0) {
            canvas.drawRect(c.extraRect, c.extraColor, Transform2D());
        }
        Image pictures[3];
        for (int way = 0; way < 3; ++way) {
            d->setAdjustEachQuad(way == 0);
            d->setDrawing(way == 2 ? GlRenderDriver::Drawing::REFERENCE : GlRenderDriver::Drawing::FAST);
            d->beginFrame({64, 64}, Color(0.3f, 0.35f, 0.4f, 1));
            d->submit(canvas);
            d->endFrame(c.adjustment);
            if (way == 0) {
                EXPECT_EQ(d->lastFrameAdjustedEachQuad(), c.eachQuad) << c.what;
            } else {
                EXPECT_FALSE(d->lastFrameAdjustedEachQuad()) << c.what;
            }
            pictures[way] = *d->readPixels();
            // No pass writes the picture once more.
            EXPECT_NEAR(d->stats().overdraw(), d->stats().pixelsTouched / 4096.0, 1e-9);
        }
        d->setAdjustEachQuad(true);
        d->setDrawing(GlRenderDriver::Drawing::FAST);
        for (int other = 1; other < 3; ++other) {
            int worst = 0;
            for (size_t i = 0; i < pictures[0].rgba.size(); ++i) {
                worst = std::max(worst, std::abs(int(pictures[0].rgba[i]) - int(pictures[other].rgba[i])));
            }
            EXPECT_LE(worst, c.eachQuad ? 2 : 1)
                << c.what << (other == 1 ? " against the pass" : " against the reference");
            if (!c.eachQuad && other == 1) {
                EXPECT_EQ(pictures[0].rgba, pictures[1].rgba) << c.what;
            }
        }
    }
}

} // namespace
} // namespace engine::test
