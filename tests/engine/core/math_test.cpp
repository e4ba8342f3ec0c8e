/*
 * Checks the small value types and helpers the engine computes with: transforms, rectangles,
 * colours, interpolated values and random numbers. The tests share no state, and their inputs are
 * fixed, including the random seeds, so a failure repeats on the next run. Geometry is compared
 * approximately because rotation brings float rounding, while colours and values are compared
 * exactly, with numbers chosen to allow it.
 */
#include "engine/core/color.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/value.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::Color;
using engine::Rect2;
using engine::Transform2D;
using engine::Vector2;

TEST(Transform2D, ComposesScaleRotationTranslationAndInverts) {
    struct Case {
        Vector2 position;
        float rotation;
        Vector2 scale;
        Vector2 point;
        Vector2 expected;
    };
    const float quarter = static_cast<float>(engine::PI / 2);
    // The point is scaled first, then rotated, then moved. In the fifth case (1, 0) becomes (2,
    // 0), then (0, 2), then (5, 7). The last case fixes the order of the first two steps: rotating
    // before mirroring would give (0, 1).
    const Case cases[] = {
        {{10, 20}, 0, {1, 1}, {1, 2}, {11, 22}},
        {{0, 0}, 0, {-1, 1}, {3, 4}, {-3, 4}}, // mirrored on x
        {{0, 0}, 0, {2, -3}, {1, 1}, {2, -3}},
        {{0, 0}, quarter, {1, 1}, {1, 0}, {0, 1}}, // y down: +x turns to +y
        {{5, 5}, quarter, {2, 2}, {1, 0}, {5, 7}},
        {{0, 0}, quarter, {-1, 1}, {1, 0}, {0, -1}},
    };
    for (const Case& c : cases) {
        Transform2D t = Transform2D::fromTRS(c.position, c.rotation, c.scale);
        EXPECT_TRUE(t.xform(c.point).isEqualApprox(c.expected))
            << t.xform(c.point).x << "," << t.xform(c.point).y;
        // An inverse exists only while neither scale is zero, so new cases need non-zero scales.
        EXPECT_TRUE(t.inverse().xform(t.xform(c.point)).isEqualApprox(c.point));
        EXPECT_TRUE((t * t.inverse()).isEqualApprox(Transform2D()));
    }
    Transform2D parent = Transform2D::fromTRS({100, 0}, 0, {2, 2});
    Transform2D child = Transform2D::translation({5, 0});
    // The right-hand transform applies first: (0, 0) moves to (5, 0), doubles to (10, 0) and ends
    // at (110, 0).
    EXPECT_TRUE((parent * child).xform({0, 0}).isEqualApprox({110, 0}))
        << "the child's move is scaled by the parent";
}

TEST(Rect2, HasPointIncludesTheStartEdgesOnly) {
    Rect2 r(10, 10, 20, 20);
    EXPECT_TRUE(r.hasPoint({10, 10}));
    // The far edges at 30 are outside, so two rectangles that touch don't both claim a point on
    // the shared edge.
    EXPECT_TRUE(r.hasPoint({29.9f, 29.9f}));
    EXPECT_FALSE(r.hasPoint({30, 15}));
    EXPECT_FALSE(r.hasPoint({15, 30}));
    EXPECT_FALSE(r.hasPoint({9, 15}));
}

TEST(Color, ReadsHtmlAndPacksToRgba32) {
    struct Case {
        const char* html;
        uint32_t rgba;
    };
    // Red is the highest byte and alpha the lowest. Without alpha digits the colour is opaque, and
    // a short form doubles its digits, so #fff is ffffffff.
    const Case cases[] = {
        {"#735bc7", 0x735bc7ffu},   {"735bc7", 0x735bc7ffu},  {"#fff", 0xffffffffu},
        {"#00000080", 0x00000080u}, {"#FF8000", 0xff8000ffu},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Color::fromHtml(c.html).toRgba32(), c.rgba) << c.html;
    }
    EXPECT_EQ(Color::parseHtml("#12345"), std::nullopt);
    EXPECT_EQ(Color::parseHtml("#gg0000"), std::nullopt);
    EXPECT_EQ((Color{0.5f, 1, 1, 1} * Color{0.5f, 0.5f, 1, 0.5f}), (Color{0.25f, 0.5f, 1, 0.5f}));
    // 2 clamps to ff and -1 to 00; 0.5 is 127.5 of 255 and rounds up to 80 in hex.
    EXPECT_EQ((Color{2, -1, 0.5f, 1}).toRgba32(), 0xff0080ffu) << "channels are clamped";
}

TEST(Value, InterpolatesComponentWiseAndSwitchesBooleans) {
    using engine::interpolateValue;
    using engine::Value;
    EXPECT_EQ(std::get<double>(interpolateValue(2.0, 4.0, 0.5)), 3.0);
    EXPECT_EQ(std::get<Vector2>(interpolateValue(Vector2{0, 10}, Vector2{10, 0}, 0.25)),
              (Vector2{2.5f, 7.5f}));
    EXPECT_EQ(std::get<Color>(interpolateValue(Color{0, 0, 0, 0}, Color{1, 1, 1, 1}, 0.5)),
              (Color{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(std::get<double>(interpolateValue(0.0, 10.0, 1.2)), 12.0) << "overshoot extrapolates";
    // A boolean has no middle, so it keeps the start value until the weight reaches 1.
    EXPECT_EQ(std::get<bool>(interpolateValue(true, false, 0.99)), true);
    EXPECT_EQ(std::get<bool>(interpolateValue(true, false, 1.0)), false);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    engine::Random a(42);
    engine::Random b(42);
    engine::Random c(43);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t va = a.next();
        EXPECT_EQ(va, b.next());
        // Once a difference is found, the short circuit stops drawing from c. That is harmless, as
        // one difference is enough.
        differs = differs || va != c.next();
    }
    EXPECT_TRUE(differs);
    std::set<int> seen;
    // With six possible values, 2000 draws leave practically no chance of missing one.
    for (int i = 0; i < 2000; ++i) {
        int v = a.randiRange(-2, 3);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 3);
        seen.insert(v);
        double f = a.randf();
        ASSERT_GE(f, 0.0);
        ASSERT_LT(f, 1.0);
    }
    EXPECT_EQ(seen.size(), 6u) << "both ends are reachable";
    std::vector<int> items{1, 2, 3, 4, 5, 6, 7, 8};
    std::vector<int> shuffled = items;
    a.shuffle(shuffled);
    // Shows that no item is lost or doubled; it does not require that the order changed.
    EXPECT_TRUE(std::is_permutation(items.begin(), items.end(), shuffled.begin()));
}

} // namespace
