// The controls drawn offscreen with the game's themes: the colours of the
// style boxes land where the controls are, clipping keeps a scroll list's
// items inside it, and the picture is written out to be looked at
// ($TUMBLEPAW_SCREENSHOT_DIR or the temporary folder).

#include "engine/backend/sdl/image_io.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/gui/gui.h"
#include "gui_test_support.h"

#include <cstdlib>
#include <filesystem>

namespace engine::testing {
namespace {

struct Px {
    int r, g, b;
};

// Rows follow each other without padding, four bytes a pixel, and alpha is left out. Fractions are
// cut off, and the point must lie inside the image. In a picture 1080 wide, {200, 140} starts at
// byte (140 * 1080 + 200) * 4 = 605600.
Px pixel(const Image& image, Vector2 at) {
    size_t i = (static_cast<size_t>(at.y) * image.width + static_cast<size_t>(at.x)) * 4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2]};
}

// Allows 6 steps of 255 in each channel, so slight rounding or blending in the renderer does not
// fail a test: for 9b, which is 155, values 149 to 161 pass.
bool near(Px p, const char* html) {
    Color c = Color::fromHtml(html);
    auto close = [](int v, float f) { return std::abs(v - static_cast<int>(f * 255 + 0.5f)) <= 6; };
    return close(p.r, c.r) && close(p.g, c.g) && close(p.b, c.b);
}

class GuiRender : public GuiFixture {
protected:
    void SetUp() override {
        servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        TextureCache::instance().setDataDir(TUMBLEPAW_DATA_DIR);
        // Keeps themes that earlier tests loaded from being reused here.
        Theme::clearCache();
        std::string error;
        driver = OffscreenRenderDriver::create(error);
        if (!driver) {
            // Where no offscreen renderer can be made, the test is skipped with the reason instead
            // of failing. The macro returns from here, so the tree is not given a null driver.
            GTEST_SKIP() << error;
        }
        tree.setRenderDriver(driver.get());
    }
    // The driver belongs to this class and is destroyed before the tree in the base class, so the
    // tree must let go of it first.
    void TearDown() override { tree.setRenderDriver(nullptr); }

    // Runs two frames and reads back what the second one drew. The picture is also saved under
    // `name`, so two calls in a test need different names.
    Image frame(const char* name) {
        tree.iterate(1.0 / 60.0);
        tree.iterate(1.0 / 60.0);
        std::optional<Image> image = driver->readPixels();
        EXPECT_TRUE(image);
        const char* dir = std::getenv("TUMBLEPAW_SCREENSHOT_DIR");
        std::filesystem::path out = dir != nullptr ? dir : std::filesystem::temp_directory_path();
        savePng(*image, (out / name).string());
        return image ? *image : Image{};
    }

    std::unique_ptr<OffscreenRenderDriver> driver;
};

TEST_F(GuiRender, ThemedControlsDrawTheirBoxesWhereTheyAre) {
    auto bg = std::make_unique<ColorRect>("Bg", Color::fromHtml("#fff4e0"));
    bg->setAnchorsPreset(Control::LayoutPreset::FULL_RECT);
    ColorRect* screen = add(std::move(bg));

    auto s = std::make_unique<HSlider>("Music");
    s->theme = Theme::load("resources/slider.json");
    s->setMax(1);
    s->setStep(0.05);
    // The middle of the range puts the grabber near x 540, well away from the samples at 200 and
    // 900.
    s->setValueNoSignal(0.5);
    HSlider* slider = place(std::move(s), {{100, 100}, {880, 80}}, screen);

    auto o = std::make_unique<OptionButton>("Language");
    o->theme = Theme::load("resources/selector_theme.json");
    for (const char* name : {"English", "日本語", "Русский", "简体中文", "Tiếng Việt"}) {
        o->addItem(name);
    }
    OptionButton* option = place(std::move(o), {{100, 260}, {880, 110}}, screen);

    auto sc = std::make_unique<ScrollContainer>("List");
    sc->theme = Theme::load("resources/scroll.json");
    ScrollContainer* scroll = place(std::move(sc), {{100, 1100}, {880, 500}}, screen);
    VBoxContainer* box = add(std::make_unique<VBoxContainer>("Items"), scroll);
    auto menuTheme = Theme::load("resources/main_menu.json");
    // Eight items of at least 140 px need 1120 px in a list 500 px high. Without clipping they
    // would cover the sample at y 1650, 50 px below the list.
    for (int i = 1; i <= 8; ++i) {
        auto b = std::make_unique<Button>("Track", "Track " + std::to_string(i));
        b->theme = menuTheme;
        b->setMinSize({0, 140});
        add(std::move(b), box);
    }
    auto check = std::make_unique<CheckBox>("Adult", "I am 16 or older");
    check->theme = menuTheme;
    check->setPressed(true);
    place(std::move(check), {{100, 420}, {880, 100}}, screen);
    auto rtl = std::make_unique<RichTextLabel>("Legal");
    rtl->theme = menuTheme;
    rtl->setBbcode("Read our [url=https://example.org/p]Privacy Policy[/url] and [b]agree[/b].");
    place(std::move(rtl), {{100, 560}, {880, 200}}, screen);
    tree.iterate(1.0 / 60.0);

    Image closed = frame("gui_controls.png");
    ASSERT_GT(closed.width, 0);
    // The slider's position is relative to the background, which starts at 0, 0, so it can be used
    // as a picture coordinate: 100 + 80 / 2 = 140.
    float trackY = slider->position.y + slider->getSize().y / 2;
    // Left of the grabber the filled part, right of it the empty track.
    EXPECT_TRUE(near(pixel(closed, {200, trackY}), "#9b84f0"));
    EXPECT_TRUE(near(pixel(closed, {900, trackY}), "#4a3a63"));
    // The selector's face, inside its border.
    EXPECT_TRUE(near(pixel(closed, {500, 270}), "#fffaf0"));
    // Below the scroll list nothing of its items shows: the background does.
    EXPECT_TRUE(near(pixel(closed, {540, 1650}), "#fff4e0"));

    option->openPopup();
    Image open = frame("gui_controls_popup.png");
    // The panel's rectangle is in the popup's own coordinates; the transform turns it into
    // viewport coordinates, which index the picture.
    Rect2 panel = option->popup()->viewportTransform().xformRect(option->popup()->panelRect());
    EXPECT_TRUE(near(pixel(open, panel.position + Vector2{panel.size.x / 2, 10}), "#fffaf0"));
    // The same point in the earlier picture must differ, which proves that the colour comes from
    // the popup and not from what lies beneath it.
    EXPECT_FALSE(near(pixel(closed, panel.position + Vector2{panel.size.x / 2, 10}), "#fffaf0"));
}

} // namespace
} // namespace engine::testing
