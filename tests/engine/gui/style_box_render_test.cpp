// Flat style boxes drawn offscreen and read back: round corners fade over
// about one pixel at every radius and scale, straight edges and circles sit
// exactly where the box is, the border ring meets the fill without a seam,
// the shadow lies under the box, and tint and opacity apply once.
// The pictures are written to $TUMBLEPAW_SCREENSHOT_DIR (or the temporary
// folder) to be looked at.

#include "engine/backend/sdl/image_io.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/gui/style_box.h"
#include "engine/gui/style_box_rounded.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

namespace engine::testing {
namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

const Color BACKDROP = Color::fromHtml("#20a040");
const Color FILL = Color::fromHtml("#fffaf0");
const Color BORDER = Color::fromHtml("#3020c0");

class StyleBoxRender : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        driver = OffscreenRenderDriver::create(error);
        if (!driver) {
            GTEST_SKIP() << error;
        }
    }

    // One frame of `box` over the backdrop, saved under `name`.
    Image draw(const StyleBox& box, Rect2 rect, const std::string& name, Color tint = Color(1, 1, 1, 1),
               const Transform2D& xf = {}, Vector2 viewport = {480, 480}) {
        driver->beginFrame(viewport, BACKDROP);
        Canvas canvas(driver.get());
        box.draw(canvas, rect, tint, xf);
        commands = canvas.commands().size();
        driver->submit(canvas);
        driver->endFrame({});
        std::optional<Image> image = driver->readPixels();
        EXPECT_TRUE(image);
        const char* dir = std::getenv("TUMBLEPAW_SCREENSHOT_DIR");
        std::filesystem::path out = dir != nullptr ? dir : std::filesystem::temp_directory_path();
        if (image) {
            savePng(*image, (out / name).string());
        }
        return image ? *image : Image{};
    }

    static Rgb at(const Image& image, int x, int y) {
        size_t i = (size_t(y) * size_t(image.width) + size_t(x)) * 4;
        return {image.rgba[i] / 255.0f, image.rgba[i + 1] / 255.0f, image.rgba[i + 2] / 255.0f};
    }
    // How far `p` lies along the way from colour `from` to colour `to` (0 to 1).
    static float mix(Rgb p, Color from, Color to) {
        float dr = to.r - from.r, dg = to.g - from.g, db = to.b - from.b;
        float t =
            ((p.r - from.r) * dr + (p.g - from.g) * dg + (p.b - from.b) * db) / (dr * dr + dg * dg + db * db);
        return std::clamp(t, 0.0f, 1.0f);
    }
    // How far `p` lies from every mix of the two colours (0: it is one of them).
    static float offMix(Rgb p, Color a, Color b) {
        float t = mix(p, a, b);
        float r = a.r + (b.r - a.r) * t - p.r, g = a.g + (b.g - a.g) * t - p.g,
              bl = a.b + (b.b - a.b) * t - p.b;
        return std::sqrt(r * r + g * g + bl * bl);
    }
    static bool near(Rgb p, Color c, float tolerance = 3 / 255.0f) {
        return std::abs(p.r - c.r) <= tolerance && std::abs(p.g - c.g) <= tolerance &&
               std::abs(p.b - c.b) <= tolerance;
    }

    std::unique_ptr<OffscreenRenderDriver> driver;
    size_t commands = 0;
};

struct CornerCase {
    float radius;
    float scale;
};

// Every corner, at every size and scale: the part of the corner square the
// fill covers is a quarter disc's area, and the fade across the arc is about
// one pixel wide (a hard or stepped edge has no pixels in between, a blurred
// one has several rows of them).
TEST_F(StyleBoxRender, CornersFadeOverAboutOnePixelAtEveryRadiusAndScale) {
    const CornerCase cases[] = {{4, 1}, {12, 1}, {46, 1}, {200, 1}, {10, 3}, {150, 0.5f}, {3, 2}};
    for (const CornerCase& c : cases) {
        SCOPED_TRACE("radius " + std::to_string(c.radius) + " at scale " + std::to_string(c.scale));
        const float side = 2 * c.radius + 20;
        Transform2D xf = Transform2D::translation({20, 20}) * Transform2D::scaling({c.scale, c.scale});
        Image image =
            draw(*StyleBox::flat(FILL, c.radius), {{0, 0}, {side, side}},
                 "style_box_corner_" + std::to_string(int(c.radius)) + ".png", Color(1, 1, 1, 1), xf);
        ASSERT_GT(image.width, 0);
        const float r = c.radius * c.scale;
        const int n = int(std::lround(r));
        const int x0 = 20, y0 = 20;
        for (int corner = 0; corner < 4; ++corner) {
            // The corner square, in pixels.
            int left = corner % 2 == 0 ? x0 : x0 + int(std::lround(side * c.scale)) - n;
            int top = corner / 2 == 0 ? y0 : y0 + int(std::lround(side * c.scale)) - n;
            float covered = 0;
            int between = 0;
            for (int y = top; y < top + n; ++y) {
                for (int x = left; x < left + n; ++x) {
                    float t = mix(at(image, x, y), BACKDROP, FILL);
                    covered += t;
                    between += t > 0.1f && t < 0.9f;
                }
            }
            const float arc = std::numbers::pi_v<float> * r / 2;
            EXPECT_NEAR(covered, std::numbers::pi_v<float> * r * r / 4, 0.25f * arc + 1)
                << "corner " << corner;
            EXPECT_GE(between, int(0.4f * arc)) << "corner " << corner;
            EXPECT_LE(between, int(2.2f * arc) + 2) << "corner " << corner;
        }
    }
}

// Rounding changes only the corners: the straight edges lie on the box's
// own edges, pixel for pixel, also under scale (a camera's zoom) and moved.
TEST_F(StyleBoxRender, StraightEdgesLieOnTheBoxEdges) {
    const Transform2D transforms[] = {Transform2D(), Transform2D::scaling({2, 2}),
                                      Transform2D::translation({13, 7})};
    for (const Transform2D& xf : transforms) {
        auto box = StyleBox::flat(FILL, 24, 5, BORDER);
        Image image = draw(*box, {{40, 50}, {160, 90}}, "style_box_edges.png", Color(1, 1, 1, 1), xf);
        ASSERT_GT(image.width, 0);
        Vector2 p0 = xf.xform({40, 50}), p1 = xf.xform({200, 140});
        int left = int(p0.x), top = int(p0.y), right = int(p1.x), bottom = int(p1.y);
        int midX = (left + right) / 2, midY = (top + bottom) / 2;
        EXPECT_TRUE(near(at(image, left - 1, midY), BACKDROP));
        EXPECT_TRUE(near(at(image, left, midY), BORDER));
        EXPECT_TRUE(near(at(image, right - 1, midY), BORDER));
        EXPECT_TRUE(near(at(image, right, midY), BACKDROP));
        EXPECT_TRUE(near(at(image, midX, top - 1), BACKDROP));
        EXPECT_TRUE(near(at(image, midX, top), BORDER));
        EXPECT_TRUE(near(at(image, midX, bottom - 1), BORDER));
        EXPECT_TRUE(near(at(image, midX, bottom), BACKDROP));
        // The border is exactly its width, then the fill.
        int border = int(std::lround(5 * xf.getScale().x));
        EXPECT_TRUE(near(at(image, left + border - 1, midY), BORDER));
        EXPECT_TRUE(near(at(image, left + border, midY), FILL));
        EXPECT_TRUE(near(at(image, midX, bottom - border), BORDER));
        EXPECT_TRUE(near(at(image, midX, bottom - border - 1), FILL));
    }
}

// The level list's number badge: a 92 px box with a radius of half that is a
// circle 92 px across, its border ring all round, its fill inside, and
// along every radius each pixel a mix of fill and border or of border and
// backdrop, never a third colour (a seam lets the backdrop through between
// ring and fill; a dark halo is darker than both).
TEST_F(StyleBoxRender, BadgeIsACircleWithASeamlessRing) {
    auto badge = StyleBox::flat(FILL, 46, 4, BORDER);
    Image image = draw(*badge, {{100, 100}, {92, 92}}, "style_box_badge.png");
    ASSERT_GT(image.width, 0);
    const float cx = 146, cy = 146;
    for (int angle = 0; angle < 360; angle += 15) {
        SCOPED_TRACE("at " + std::to_string(angle) + " degrees");
        float a = float(angle) * std::numbers::pi_v<float> / 180;
        Vector2 dir{std::cos(a), std::sin(a)};
        // Out from the centre: fill, then the ring, then the backdrop.
        for (float d = 0; d < 52; d += 0.5f) {
            Rgb p = at(image, int(cx + dir.x * d), int(cy + dir.y * d));
            float off = std::min(offMix(p, FILL, BORDER), offMix(p, BORDER, BACKDROP));
            EXPECT_LT(off, 0.06f) << "at distance " << d;
        }
        EXPECT_TRUE(near(at(image, int(cx + dir.x * 36), int(cy + dir.y * 36)), FILL));
        EXPECT_TRUE(near(at(image, int(cx + dir.x * 44), int(cy + dir.y * 44)), BORDER, 0.08f));
        EXPECT_TRUE(near(at(image, int(cx + dir.x * 49), int(cy + dir.y * 49)), BACKDROP));
    }
    // 92 px across both ways: the inside whole, the soft rim by how much of
    // each pixel is not backdrop.
    float across = 84, down = 84;
    for (int i = 0; i < 14; ++i) {
        for (int x : {90 + i, 188 + i}) {
            across += mix(at(image, x, 146), BACKDROP, BORDER);
            down += mix(at(image, 146, x), BACKDROP, BORDER);
        }
    }
    EXPECT_NEAR(across, 92, 1.0f);
    EXPECT_NEAR(down, 92, 1.0f);
}

// The shadow shows around the box, as far out as its size, and the box
// covers it; beyond it the backdrop.
TEST_F(StyleBoxRender, ShadowLiesUnderTheBoxAndAroundIt) {
    auto box = StyleBox::flat(FILL, 16, 3, BORDER);
    box->shadowColor = Color(0, 0, 0, 0.5f);
    box->shadowSize = 8;
    Image image = draw(*box, {{100, 100}, {200, 100}}, "style_box_shadow.png");
    ASSERT_GT(image.width, 0);
    const Color shadowed = BACKDROP * Color(0.5f, 0.5f, 0.5f, 1);
    EXPECT_TRUE(near(at(image, 200, 95), shadowed));
    EXPECT_TRUE(near(at(image, 95, 150), shadowed));
    EXPECT_TRUE(near(at(image, 200, 91), BACKDROP));
    EXPECT_TRUE(near(at(image, 200, 209), BACKDROP));
    EXPECT_TRUE(near(at(image, 200, 101), BORDER));
    EXPECT_TRUE(near(at(image, 200, 150), FILL));
    // The shadow's corner is round too, about the box's corner centre: out
    // along the diagonal, shadow just past the box, then the backdrop.
    EXPECT_TRUE(near(at(image, 100, 100), shadowed));
    EXPECT_TRUE(near(at(image, 96, 96), BACKDROP));
}

// A tinted, half-transparent box: the fill is its colour times the tint,
// laid once over the backdrop; the border's colour never shows through it.
// A box with no fill is only its ring.
TEST_F(StyleBoxRender, TintAndOpacityApplyOnceToFillAndBorder) {
    auto box = StyleBox::flat(FILL, 20, 6, BORDER);
    const Color tint(1, 0.5f, 0.5f, 0.5f);
    Image image = draw(*box, {{100, 100}, {200, 120}}, "style_box_tinted.png", tint);
    ASSERT_GT(image.width, 0);
    auto over = [](Color c, Color t) {
        Color tinted = c * t;
        return Color(BACKDROP.r + (tinted.r - BACKDROP.r) * t.a, BACKDROP.g + (tinted.g - BACKDROP.g) * t.a,
                     BACKDROP.b + (tinted.b - BACKDROP.b) * t.a, 1);
    };
    EXPECT_TRUE(near(at(image, 200, 160), over(FILL, tint)));
    EXPECT_TRUE(near(at(image, 200, 102), over(BORDER, tint)));
    EXPECT_TRUE(near(at(image, 102, 160), over(BORDER, tint)));

    auto ring = StyleBox::flat(Color(0, 0, 0, 0), 20, 6, BORDER);
    Image outline = draw(*ring, {{100, 100}, {200, 120}}, "style_box_ring_only.png");
    EXPECT_TRUE(near(at(outline, 200, 160), BACKDROP));
    EXPECT_TRUE(near(at(outline, 200, 103), BORDER));
    EXPECT_TRUE(near(at(outline, 297, 160), BORDER));
    // Inside the ring's corner, at the inner arc's centre side, the backdrop.
    EXPECT_TRUE(near(at(outline, 113, 113), BACKDROP));
}

// A box is a handful of quads whatever its radius, not one per row.
TEST_F(StyleBoxRender, ABoxIsAFewQuadsAtAnyRadius) {
    for (float radius : {8.0f, 32.0f, 46.0f, 120.0f}) {
        auto box = StyleBox::flat(FILL, radius, 5, BORDER);
        box->shadowColor = Color(0, 0, 0, 0.3f);
        box->shadowSize = 8;
        draw(*box, {{100, 100}, {250, 250}}, "style_box_quads.png");
        // Shadow and fill: four corners and three straight parts each; the ring: four and four.
        EXPECT_LE(commands, 22u) << "radius " << radius;
    }
}

// The corner masks are made once per size and shared by every box.
TEST(StyleBoxRounded, MasksAreChosenBySizeOnScreenAndShared) {
    EXPECT_EQ(StyleBoxRounded::maskRadiusFor(4), 4);
    EXPECT_EQ(StyleBoxRounded::maskRadiusFor(46), 45);
    EXPECT_EQ(StyleBoxRounded::maskRadiusFor(200), 181);
    EXPECT_EQ(StyleBoxRounded::maskRadiusFor(1000), 256);
    Texture a = StyleBoxRounded::cornerMask(16, 0);
    EXPECT_EQ(a, StyleBoxRounded::cornerMask(16, 0));
    EXPECT_FALSE(a == StyleBoxRounded::cornerMask(16, 8));
    ASSERT_EQ(a.width(), 16);
    const auto& px = a.data()->pixels;
    // Bottom-right texel deep inside, top-left one outside the quarter disc.
    EXPECT_EQ(px[(15 * 16 + 15) * 4 + 3], 255);
    EXPECT_EQ(px[3], 0);
}

} // namespace
} // namespace engine::testing
