/*
 * Checks that a label keeps its wrapped lines and minimum size until something they depend on
 * changes. A scene holds a label in a box and a render driver that counts measurements. Tests run
 * frames and then compare the count, the lines or the drawn text. The driver's fixed width
 * estimate is what makes the expected line breaks computable by hand.
 */
#include "engine/gui/label.h"

#include "engine/backend/headless/null_render_driver.h"
#include "engine/gui/theme.h"
#include "gui_test_support.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Control;
using engine::Font;
using engine::Label;
using engine::Theme;
using engine::Vector2;

// The headless renderer, counting what it is asked to measure, with the
// fixed estimate of a character's width (so the cases below can give sizes)
// made `widthScale` times as wide.
class CountingDriver : public engine::NullRenderDriver {
public:
    Vector2 measureText(const Font& font, std::string_view utf8) override {
        ++measured;
        Vector2 size = engine::approximateTextSize(font, utf8);
        // Only the width is scaled, so line heights stay the same with the wide driver.
        return {size.x * widthScale, size.y};
    }
    int measured = 0;
    float widthScale = 1;
};

// A new object for each call, so a test can tell a replaced font from one changed in place.
std::shared_ptr<Font> fontOfSize(int size) {
    auto font = std::make_shared<Font>();
    font->size = size;
    return font;
}

// A wrapping label 100 px wide in a 20 px font (11 px a character without a
// renderer's own measure), inside a box with a theme of its own.
struct CaptionScene {
    CaptionScene() {
        tree.setRenderDriver(&driver);
        box->theme = std::make_shared<Theme>();
        label->autowrap = true;
        label->addFontOverride("font", font);
        label->setSize({100, 0});
    }
    void frames(int count) {
        for (int f = 0; f < count; ++f) {
            tree.iterate(1.0 / 60.0);
        }
    }

    // Declared first so that the servers are reset before the tree below is built; the comma
    // expression only supplies a value for the member.
    bool serversReset = (engine::resetServers(), true);
    engine::SceneTree tree;
    CountingDriver driver;
    CountingDriver wide = [] {
        CountingDriver d;
        d.widthScale = 2;
        return d;
    }();
    std::shared_ptr<Font> font = fontOfSize(20);
    // Box and label are owned by the tree and must be declared after it, the label last because it
    // is added to the box.
    Control* box = tree.root()->addChild(std::make_unique<Control>("Box"));
    Label* label = box->addChild(std::make_unique<Label>("Caption", "cat naps all day"));
};

TEST(LabelLayout, ALabelDrawnAgainWithTheSameTextMeasuresNothing) {
    CaptionScene t;
    Label* plain = t.box->addChild(std::make_unique<Label>("Plain", "left\nright"));
    plain->align = engine::HAlign::CENTER;
    t.frames(1);
    ASSERT_GT(t.driver.measured, 0);
    ASSERT_EQ(t.driver.stats().texts, 4u) << "two lines in each t.label";
    int afterFirst = t.driver.measured;
    // The counts of measurements and drawn texts mean different things: measuring stops after the
    // first frame, while the four lines are still drawn on the last one.
    t.frames(30);
    EXPECT_EQ(t.driver.measured, afterFirst);
    EXPECT_EQ(t.driver.stats().texts, 4u);
    EXPECT_EQ(t.label->lines(), (std::vector<std::string>{"cat naps", "all day"}));
    // This label has no font override. The size fits two 32 px lines, with "right" as the wider: 5
    // * 0.55 * 32 = 88.
    EXPECT_EQ(plain->getMinimumSize(), (Vector2{88, 64}));
    EXPECT_EQ(t.driver.measured, afterFirst) << "asking for the lines and the size measures nothing either";
}

TEST(LabelLayout, TheLinesAndTheSizeFollowWhatTheyDependOn) {
    struct Case {
        const char* what;
        std::function<void(CaptionScene&)> change;
        std::vector<std::string> lines;
        Vector2 minimumSize;
    };
    // At 11 px a character, "cat naps" is 88 px and fits in 100, while "cat naps all" is 132 and
    // does not. Spacing of 3 makes it 14 px: "cat naps" is then 112 and breaks, but "all day" is
    // 98 and fits. A wrapping label reports a minimum width of 0; with wrapping off it is the
    // whole text, 16 * 11 = 176.
    const Case cases[] = {
        {"new text", [](CaptionScene& t) { t.label->setText("a cat naps"); }, {"a cat", "naps"}, {0, 40}},
        {"another font",
         [](CaptionScene& t) { t.label->addFontOverride("font", fontOfSize(10)); },
         {"cat naps all day"},
         {0, 10}},
        {"the same font given a new size in place",
         [](CaptionScene& t) { t.font->size = 10; },
         {"cat naps all day"},
         {0, 10}},
        {"the same font given wider spacing in place",
         [](CaptionScene& t) { t.font->extraSpacingChar = 3; },
         {"cat", "naps", "all day"},
         {0, 60}},
        {"a wider rectangle",
         [](CaptionScene& t) {
             t.label->setSize({200, 0});
         },
         {"cat naps all day"},
         {0, 20}},
        {"wrapping off", [](CaptionScene& t) { t.label->autowrap = false; }, {"cat naps all day"}, {176, 20}},
        {"the font now from a new theme on the box",
         [](CaptionScene& t) {
             // The label's own override goes before a theme, so it has to be removed for the box's
             // theme to supply the font.
             t.label->removeFontOverride("font");
             auto theme = std::make_shared<Theme>();
             theme->fonts["Label/font"] = fontOfSize(10);
             t.box->theme = theme;
         },
         {"cat naps all day"},
         {0, 10}},
        {"another renderer, measuring wider",
         [](CaptionScene& t) { t.tree.setRenderDriver(&t.wide); },
         {"cat", "naps", "all", "day"},
         {0, 80}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh scene for each case, laid out once first, so that there are stored lines which
        // the change has to make stale.
        CaptionScene t;
        t.frames(1);
        ASSERT_EQ(t.label->lines(), (std::vector<std::string>{"cat naps", "all day"}));
        c.change(t);
        t.frames(1);
        EXPECT_EQ(t.label->lines(), c.lines);
        EXPECT_EQ(t.label->getMinimumSize(), c.minimumSize);
    }
}

TEST(LabelLayout, RevealedCharactersDrawOnlyTheirPartOfTheLines) {
    CaptionScene t;
    // Has to be on before the frame runs, or there would be no commands to read back.
    t.driver.setKeepCommands(true);
    t.label->visibleCharacters = 10;
    t.frames(1);
    std::vector<std::string> drawn;
    for (const auto& command : t.driver.lastCommands()) {
        if (command.kind == engine::DrawCommand::Kind::TEXT) {
            drawn.push_back(command.text);
        }
    }
    // The space dropped at the line break does not use up a character: 8 from "cat naps" and 2
    // from "all day" make the 10.
    EXPECT_EQ(drawn, (std::vector<std::string>{"cat naps", "al"}));
}

} // namespace
