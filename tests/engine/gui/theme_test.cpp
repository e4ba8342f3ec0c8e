// Theme files and how controls find their looks: override, then the nearest
// theme up the tree that has the item (own kind, then the fallback kind),
// then the built-in looks. A missing or broken file gives defaults.

#include "engine/core/log.h"
#include "engine/gui/button.h"
#include "engine/gui/check_box.h"
#include "engine/gui/label.h"
#include "engine/gui/style_box.h"
#include "engine/gui/theme.h"
#include "gui_test_support.h"

#include <filesystem>
#include <fstream>

namespace engine::testing {
namespace {

// Keys have the form kind/item, split at the slash. Colours come with and without an alpha pair,
// and the boxes cover the flat, texture, line and empty types. The four content margins all
// differ, so reading the sides in a wrong order would change the sums checked below.
constexpr const char* THEME = R"({
  "type": "theme", "default_font_size": 48,
  "colors": {"Button/font_color": "#ff000080", "Label/font_color": "#735bc7"},
  "styleboxes": {
    "Button/normal": {"type": "flat", "bg_color": "#101010", "border_width": 4, "corner_radius": 8,
                      "content_margin": [10, 20, 30, 40]},
    "Button/pressed": {"type": "texture", "texture": "sprites/none.png", "margin": [4, 4, 4, 4]},
    "HSeparator/separator": {"type": "line", "color": "#ffffff", "thickness": 6},
    "Button/focus": {"type": "empty"}
  },
  "icons": {},
  "constants": {"VBoxContainer/separation": 24}
})";

TEST(ThemeParse, ReadsEveryKindOfItem) {
    std::string error;
    auto theme = Theme::parse(THEME, &error);
    ASSERT_NE(theme, nullptr);
    // A clean parse must leave the error text empty, since the bad cases below use a filled one as
    // their sign of trouble.
    EXPECT_EQ(error, "");
    EXPECT_EQ(theme->defaultFontSize, 48);
    EXPECT_EQ(theme->color("Button", "font_color")->toHtml(), "ff000080");
    auto normal = theme->stylebox("Button", "normal");
    ASSERT_NE(normal, nullptr);
    EXPECT_EQ(normal->type, StyleBox::Type::FLAT);
    // The margins run left, top, right, bottom: 10 + 30 gives the width 40 and 20 + 40 the height
    // 60. The border width of 4 is not added on top.
    EXPECT_EQ(normal->minimumSize(), (Vector2{40, 60}));
    // A texture box without content margins puts content inside its nine-patch margins.
    EXPECT_EQ(theme->stylebox("Button", "pressed")->minimumSize(), (Vector2{8, 8}));
    EXPECT_EQ(theme->stylebox("HSeparator", "separator")->thickness, 6);
    EXPECT_EQ(theme->constant("VBoxContainer", "separation"), 24);
    // A missing item reads as empty instead of as some default colour, which is what lets a lookup
    // go on to the next theme.
    EXPECT_FALSE(theme->color("Label", "nothing"));
}

// With parses true the theme is still returned, but the error text must be filled all the same.
struct BadCase {
    const char* text;
    bool parses;
};

class ThemeBadText : public ::testing::TestWithParam<BadCase> {};

TEST_P(ThemeBadText, IsRefusedOrLosesOnlyTheBadEntry) {
    std::string error;
    auto theme = Theme::parse(GetParam().text, &error);
    EXPECT_EQ(theme != nullptr, GetParam().parses);
    EXPECT_NE(error, "");
}

// The first three texts fail as a whole: cut-off JSON, an array at the root, and a file of another
// type. The last three are sound themes with one bad entry each: a colour that is not hex, an
// unknown box type and a key without a slash.
INSTANTIATE_TEST_SUITE_P(
    Cases, ThemeBadText,
    ::testing::Values(BadCase{"{\"type\": \"theme\", \"colors\": {", false}, BadCase{"[1, 2]", false},
                      BadCase{"{\"type\": \"stylebox\", \"stylebox_type\": \"flat\"}", false},
                      BadCase{R"({"type": "theme", "colors": {"Button/font_color": "#zzz"}})", true},
                      BadCase{R"({"type": "theme", "styleboxes": {"Panel/panel": {"type": "round"}}})", true},
                      BadCase{R"({"type": "theme", "constants": {"noslash": 3}})", true}));

class ThemeFiles : public GuiFixture {
protected:
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // directory.
        dir = std::filesystem::temp_directory_path() / ("gui_theme_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir / "resources");
        // The tests load by relative paths such as resources/broken.json, so the storage must
        // point at this directory before the first load.
        servers().storage.setDataDir(dir);
        // Cleared on both sides of a test, so that a theme loaded earlier cannot stand in for the
        // files written here, nor one from here reach a later test.
        Theme::clearCache();
    }
    void TearDown() override {
        Theme::clearCache();
        std::filesystem::remove_all(dir);
    }
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the next load. It does not create directories, hence the one made in SetUp.
    void write(const std::string& rel, const std::string& text) { std::ofstream(dir / rel) << text; }
    std::filesystem::path dir;
};

TEST_F(ThemeFiles, AMissingOrBrokenFileLogsOneLineAndGivesDefaults) {
    write("resources/broken.json", "{\"type\": \"theme\", \"colors\": ");
    for (const char* path : {"resources/broken.json", "resources/missing.json"}) {
        ::testing::internal::CaptureStderr();
        LogCapture log;
        auto theme = Theme::load(path);
        std::string err = ::testing::internal::GetCapturedStderr();
        // Where parse returns null for a broken text, load hands out an empty theme, so callers
        // need no null check for these two failures.
        ASSERT_NE(theme, nullptr);
        EXPECT_TRUE(theme->colors.empty());
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(path), std::string::npos);
        EXPECT_TRUE(log.lines().empty()) << "the game's own log stays clean";
    }
    // A control under the empty theme falls back to the built-in looks.
    auto label = std::make_unique<Label>("L");
    label->theme = Theme::load("resources/broken.json");
    EXPECT_EQ(label->getColor("font_color"), *Theme::builtin().color("Label", "font_color"));

    write("resources/menu_title.json",
          R"({"type": "stylebox", "stylebox_type": "texture", "texture": "sprites/t.png",
              "margin": [64, 40, 64, 40], "content_margin": [72, 24, 72, 32]})");
    ::testing::internal::CaptureStderr();
    auto box = StyleBox::load("resources/menu_title.json");
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(box->type, StyleBox::Type::TEXTURE);
    // The content margin wins over the nine-patch margin: 400 - 72 - 72 = 256 wide and 200 - 24 -
    // 32 = 144 high, starting at (72, 24).
    EXPECT_EQ(box->contentRect({{0, 0}, {400, 200}}), (Rect2{{72, 24}, {256, 144}}));
}

TEST_F(ThemeFiles, ControlsTakeTheNearestThemeThatHasTheItem) {
    auto outer = std::make_shared<Theme>();
    outer->colors["Label/font_color"] = Color::fromHtml("#111111");
    outer->colors["Button/font_color"] = Color::fromHtml("#222222");
    auto inner = std::make_shared<Theme>();
    // The inner theme has no Label colour on purpose: the label has to look past it, while the
    // button must stop at it.
    inner->colors["Button/font_color"] = Color::fromHtml("#333333");

    auto screen = std::make_unique<Control>("Screen");
    screen->theme = outer;
    Control* s = add(std::move(screen));
    auto panel = std::make_unique<Control>("Panel");
    panel->theme = inner;
    Control* p = add(std::move(panel), s);
    Label* label = add(std::make_unique<Label>("Title"), p);
    Button* button = add(std::make_unique<Button>("Play"), p);
    CheckBox* check = add(std::make_unique<CheckBox>("Tick"), p);

    EXPECT_EQ(label->getColor("font_color").toHtml(false), "111111");
    EXPECT_EQ(button->getColor("font_color").toHtml(false), "333333");
    // A check box has no items of its own here: it takes the Button ones.
    EXPECT_EQ(check->getColor("font_color").toHtml(false), "333333");
    button->addColorOverride("font_color", Color::fromHtml("#444444"));
    EXPECT_EQ(button->getColor("font_color").toHtml(false), "444444");
    // The override belongs to the one button. The check box borrows Button items from the theme,
    // not from the button beside it.
    EXPECT_EQ(check->getColor("font_color").toHtml(false), "333333");
}

} // namespace
} // namespace engine::testing
