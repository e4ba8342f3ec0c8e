// Control rectangles: anchors follow the parent or the viewport, the size
// never drops below the minimum, properties for tweens reach the rectangle.

#include "engine/gui/label.h"
#include "gui_test_support.h"

namespace engine::testing {
namespace {

using Preset = Control::LayoutPreset;

struct AnchorCase {
    Preset preset;
    Rect2 expected; // in a 1080 x 1920 viewport, for a 200 x 100 control
};

class AnchorPresets : public GuiFixture, public ::testing::WithParamInterface<AnchorCase> {};

// The size is given before the preset, which keeps it on the axes it does not stretch. CENTER
// gives (1080 - 200) / 2 = 440 and (1920 - 100) / 2 = 910; TOP_WIDE replaces the width but keeps
// the height of 100.
TEST_P(AnchorPresets, PlaceTheControlInTheViewport) {
    auto c = std::make_unique<Control>("C");
    c->setSize({200, 100});
    c->setAnchorsPreset(GetParam().preset);
    Control* control = add(std::move(c));
    EXPECT_EQ(control->getRect(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorPresets,
                         ::testing::Values(AnchorCase{Preset::FULL_RECT, {{0, 0}, {1080, 1920}}},
                                           AnchorCase{Preset::CENTER, {{440, 910}, {200, 100}}},
                                           AnchorCase{Preset::BOTTOM_RIGHT, {{880, 1820}, {200, 100}}},
                                           AnchorCase{Preset::TOP_WIDE, {{0, 0}, {1080, 100}}},
                                           AnchorCase{Preset::CENTER_BOTTOM, {{440, 1820}, {200, 100}}}));

class ControlLayout : public GuiFixture {};

TEST_F(ControlLayout, AnchoredControlsFollowAResizeAndKeepAMove) {
    auto screen = std::make_unique<Control>("Screen");
    screen->setAnchorsPreset(Preset::FULL_RECT);
    Control* s = add(std::move(screen));
    auto b = std::make_unique<Control>("Box");
    b->setSize({200, 100});
    b->setAnchorsPreset(Preset::CENTER);
    Control* box = add(std::move(b), s);

    // The box is centred in its parent, so the resize has to pass through the full-rect screen
    // first: (1440 - 200) / 2 = 620.
    tree.setViewportSize({1440, 1920});
    EXPECT_EQ(s->getSize(), (Vector2{1440, 1920}));
    EXPECT_EQ(box->getPosition(), (Vector2{620, 910}));

    // A tween moves it; the next layout keeps the new place.
    ASSERT_TRUE(box->setProperty("rect_position:y", Value(100.0)));
    // x is worked out again from the anchor, back to 440, while the moved y stays at 100.
    tree.setViewportSize({1080, 1920});
    EXPECT_EQ(box->getPosition(), (Vector2{440, 100}));
}

// A panel anchored across the screen with 40 px margins and capped at 940:
// its design width where there is room, the room less the margins where not.
struct CappedCase {
    float viewportWidth;
    // Insets in the order left, top, right, as the cases below show.
    SafeArea safe;
    Rect2 expected;
};

class CappedPanel : public GuiFixture, public ::testing::WithParamInterface<CappedCase> {};

// The margins count from the safe area. With insets of 60 left and 20 right in 864 px, the panel
// starts at 60 + 40 = 100 and is 864 - 80 - 80 = 704 wide. Where the cap applies, the panel is
// centred in the room it had: at 1080 px that is 1000 wide from x 40, so 940 starts at 70.
TEST_P(CappedPanel, KeepsItsMarginsInsideTheSafeArea) {
    tree.setViewportSize({GetParam().viewportWidth, 1920});
    tree.setSafeArea(GetParam().safe);
    auto p = std::make_unique<Control>("Panel");
    // Both vertical anchors sit at the middle, so the offsets -700 and 700 fix the height at 1400.
    // A top inset of 120 moves the middle from 960 to 1020 and the top edge from 260 to 320.
    p->setAnchors(0, 0.5f, 1, 0.5f);
    p->setOffsets(40, -700, -40, 700);
    // A 0 leaves that axis without a cap: the height stays 1400.
    p->setMaxLayoutSize({940, 0});
    p->setAnchorArea(Control::AnchorArea::SAFE_AREA);
    Control* panel = add(std::move(p));
    EXPECT_EQ(panel->getRect(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CappedPanel,
    ::testing::Values(CappedCase{1080, {}, {{70, 260}, {940, 1400}}},            // room: the design width
                      CappedCase{864, {}, {{40, 260}, {784, 1400}}},             // 20:9: margins kept
                      CappedCase{2400, {}, {{730, 260}, {940, 1400}}},           // centred on a wide screen
                      CappedCase{864, {0, 120, 0, 0}, {{40, 320}, {784, 1400}}}, // a notch above
                      CappedCase{864, {60, 0, 20, 0}, {{100, 260}, {704, 1400}}}));

TEST_F(ControlLayout, ACappedPanelFollowsTheSafeAreaAndKeepsAMove) {
    auto p = std::make_unique<Control>("Panel");
    p->setAnchors(0, 0, 1, 0);
    p->setOffsets(40, 100, -40, 300);
    p->setMaxLayoutSize({940, 0});
    p->setAnchorArea(Control::AnchorArea::SAFE_AREA);
    Control* panel = add(std::move(p));
    auto c = std::make_unique<Control>("Child");
    c->setAnchors(0, 0, 1, 0);
    c->setOffsets(20, 0, -20, 50);
    Control* child = add(std::move(c), panel);

    // The panel is already in the tree, so both changes must lay it out again, and its child with
    // it: 864 - 80 = 784 for the panel, 784 - 40 = 744 for the child.
    tree.setViewportSize({864, 1920});
    tree.setSafeArea({0, 80, 0, 0});
    EXPECT_EQ(panel->getRect(), (Rect2{{40, 180}, {784, 200}}));
    EXPECT_EQ(child->getRect(), (Rect2{{20, 0}, {744, 50}}));

    // A slide moves it off to the left; it stays capped and comes back.
    panel->setPosition({-824, 180});
    // The move from 40 to -824 is a shift of -864, and it is kept on top of the new layout: the
    // capped panel would stand at 70, so it lands at 70 - 864 = -794.
    tree.setViewportSize({1080, 1920});
    EXPECT_EQ(panel->getRect(), (Rect2{{-794, 180}, {940, 200}}));
    panel->setPosition({70, 180});
    // Position 70, 180 was the panel's laid-out place, so no shift remains, and losing the 80 px
    // inset takes y from 180 to 100.
    tree.setSafeArea({});
    EXPECT_EQ(panel->getRect(), (Rect2{{70, 100}, {940, 200}}));
}

TEST_F(ControlLayout, TheSizeIsNeverBelowTheMinimum) {
    auto l = std::make_unique<Label>("L", "A rather long caption");
    Label* label = add(std::move(l));
    label->setSize({10, 10});
    Vector2 text = label->measureText(*label->getFont("font"), "A rather long caption");
    EXPECT_GE(label->getSize().x, text.x);
    ASSERT_TRUE(label->setProperty("rect_min_size:x", Value(2000.0)));
    // No frame runs in between: raising the minimum grows the size at once.
    EXPECT_EQ(label->getSize().x, 2000);
    EXPECT_EQ(std::get<Vector2>(*label->getProperty("rect_min_size")).x, 2000);
    ASSERT_TRUE(label->setProperty("modulate:a", Value(0.25)));
    EXPECT_FLOAT_EQ(label->modulate.a, 0.25f);
}

TEST_F(ControlLayout, AutowrapBreaksAtSpacesAndBetweenCjkCharacters) {
    // Makes a character one unit wide, so the widths below are character counts.
    auto measure = [](std::string_view s) { return static_cast<float>(utf8Length(s)); };
    // "aa bb" fills the five units exactly and still fits; the space at the break is dropped.
    EXPECT_EQ(wrapText("aa bb cc", 5, measure), (std::vector<std::string>{"aa bb", "cc"}));
    EXPECT_EQ(wrapText("日本語のテキスト", 3, measure),
              (std::vector<std::string>{"日本語", "のテキ", "スト"}));
    // A word longer than the width is kept whole and overflows its line.
    EXPECT_EQ(wrapText("averyverylongword x", 4, measure),
              (std::vector<std::string>{"averyverylongword", "x"}));
    // Two newlines in a row keep the empty line between them.
    EXPECT_EQ(wrapText("a\n\nb", 10, measure), (std::vector<std::string>{"a", "", "b"}));
}

} // namespace
} // namespace engine::testing
