// A screen of translatable labels and buttons drawn offscreen in each of the
// five languages, in the order a player could pick them. The pictures are
// written to $TUMBLEPAW_SCREENSHOT_DIR (or the temporary folder) to be
// looked at; the test checks what can be checked without eyes: every
// language changes the picture, and Vietnamese, which has no fonts of its
// own, is drawn in the fonts of the language shown before it.

#include "apps/pux-font-manager/pux_font_manager.h"
#include "classes/control_props/control_props.h"
#include "engine/backend/sdl/image_io.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/core/log.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/h_separator.h"
#include "engine/gui/panel.h"
#include "engine/gui/theme.h"
#include "engine/gui/v_box_container.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/texture.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

using engine::Control;

// Fills in the node while the caller still owns it, then hands it to `parent` and returns the
// pointer that addChild gives, so a caller can go on setting it up. The groups tie it to the loop
// below: "translatable" is the group whose texts are reloaded, "pux-font" the one fonts are pushed
// to, and `preset` names the size, such as UI_XL. T needs a translation_code and a font_color, and
// must be a ControlProps for that reload.
template <class T>
T* add(engine::Node* parent, std::unique_ptr<T> node, const char* code, const char* preset,
       engine::Color colour) {
    node->translation_code = code;
    node->font_color = colour;
    node->addToGroup("pux-font");
    node->addToGroup(preset);
    node->addToGroup("translatable");
    return parent->addChild(std::move(node));
}

TEST(TranslatedScreen, EveryLanguageIsDrawnAndVietnameseKeepsTheFontsBeforeIt) {
    // Servers, textures and themes are held outside the test, so what an earlier test left there
    // is cleared or pointed at this data folder before anything is loaded.
    engine::resetServers();
    engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    engine::TextureCache::instance().setDataDir(TUMBLEPAW_DATA_DIR);
    engine::Theme::clearCache();
    ASSERT_GT(engine::servers().translation.loadCatalogues(std::filesystem::path(TUMBLEPAW_DATA_DIR) /
                                                           "translations"),
              0);
    std::string error;
    auto driver = engine::OffscreenRenderDriver::create(error);
    // A machine that cannot draw offscreen skips the test with the driver's reason instead of
    // failing it.
    if (!driver) {
        GTEST_SKIP() << error;
    }
    engine::servers().translation.setLocale("en_US");

    // Declared after `driver`, so it is destroyed first: the tree is given only a bare pointer to
    // the driver.
    engine::SceneTree tree;
    tree.setRenderDriver(driver.get());
    engine::LogCapture quiet;
    auto* fonts = tree.root()->addChild(std::make_unique<PUXFontManager>());

    auto bg = std::make_unique<engine::ColorRect>("Bg", engine::Color::fromHtml("#fff4e0"));
    bg->setAnchorsPreset(Control::LayoutPreset::FULL_RECT);
    bg->theme = engine::Theme::load("resources/main_menu.json");
    Control* screen = tree.root()->addChild(std::move(bg));
    auto panel = std::make_unique<engine::Panel>("Panel");
    // Positions count from the parent: the panel spans 60 to 1020 of the 1080 wide picture, and
    // the list, 840 wide at 60 within it, spans 120 to 960.
    panel->position = {60, 160};
    panel->setSize({960, 1600});
    engine::Panel* p = screen->addChild(std::move(panel));
    auto box = std::make_unique<engine::VBoxContainer>("List");
    box->position = {60, 60};
    box->setSize({840, 1480});
    engine::VBoxContainer* list = p->addChild(std::move(box));

    const engine::Color purple = engine::Color::fromHtml("#735bc7");
    const engine::Color white{1, 1, 1, 1};
    auto* title = add(list, std::make_unique<TranslatableLabel>("Title"), "SET_TITLE", "UI_XL", purple);
    title->align = engine::HAlign::CENTER;
    add(list, std::make_unique<TranslatableLabel>("World"), "CC_TITLE", "UI_MD", purple)->align =
        engine::HAlign::CENTER;
    list->addChild(std::make_unique<engine::HSeparator>("Sep"));
    for (const char* code : {"BTN_PLAY", "MM_SETTINGS", "MM_LANGUAGE", "BTN_BACK"}) {
        add(list, std::make_unique<TranslatableButton>(code), code, "UI_LG", white);
    }
    auto* hint = add(list, std::make_unique<TranslatableLabel>("Hint"), "TUT_1", "UI_SM", purple);
    hint->autowrap = true;

    std::filesystem::path out = std::getenv("TUMBLEPAW_SCREENSHOT_DIR") != nullptr
                                    ? std::filesystem::path(std::getenv("TUMBLEPAW_SCREENSHOT_DIR"))
                                    : std::filesystem::temp_directory_path() / "tumblepaw_screens";
    std::filesystem::create_directories(out);

    // Empty at first, so the first language only has to give some pixels. After that each picture
    // is compared with the one just before it, not with all the earlier ones.
    std::vector<uint8_t> previous;
    std::shared_ptr<const engine::Font> fontBefore;
    // The order matters: vi_VN comes straight after ja_JP, so the font it must keep is the one the
    // title had in Japanese.
    for (const char* locale : {"en_US", "ru_RU", "zh_CN", "ja_JP", "vi_VN"}) {
        engine::servers().translation.setLocale(locale);
        tree.callGroup("translatable", [](engine::Node* n) { dynamic_cast<ControlProps*>(n)->loadLocale(); });
        fonts->pushFontToGroup("pux-font");
        tree.iterate(1.0 / 60.0);
        tree.iterate(1.0 / 60.0);
        std::optional<engine::Image> image = driver->readPixels();
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width, 1080);
        EXPECT_NE(image->rgba, previous) << locale << " looks like the language before it";
        previous = image->rgba;
        EXPECT_TRUE(engine::savePng(*image, (out / (std::string(locale) + ".png")).string()));
        // The fonts are compared as pointers, so the title must hold the very same font object,
        // not a similar one. The text check shows that the words did change to the current
        // locale's.
        if (std::string(locale) == "vi_VN") {
            EXPECT_EQ(title->getFont("font"), fontBefore);
            EXPECT_EQ(title->getText(), engine::servers().translation.tr("SET_TITLE"));
        }
        // Stored only after the check above; any earlier and the font would be compared with
        // itself.
        fontBefore = title->getFont("font");
    }
    std::cout << "screens written to " << out << "\n";
}

} // namespace
