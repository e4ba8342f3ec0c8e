// A run without pictures must lay the menus out exactly as a drawn run does:
// controls sized by their text (the language list's rows, the level
// buttons' captions) sit where the player sees them, so a scripted tap in a
// headless run presses what it presses on screen. Every text of the menu,
// the consent screen and the level list is measured by the headless
// renderer and by the offscreen OpenGL renderer, in every language, and
// every control's rectangle is compared between the two runs.

#include "apps/pux-font-manager/pux_font_manager.h"
#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/main_menu/main_menu.h"
#include "classes/support/tone_track.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/backend/headless/null_render_driver.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/gui/gui.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace tumblepaw {
namespace {

namespace fs = std::filesystem;

// One offscreen renderer for the whole run: a GL context takes a while.
engine::RenderDriver* offscreen() {
    static std::unique_ptr<engine::OffscreenRenderDriver> driver;
    static bool tried = false;
    if (!tried) {
        tried = true;
        std::string error;
        driver = engine::OffscreenRenderDriver::create(error);
        if (!driver) {
            ADD_FAILURE() << "no offscreen renderer: " << error;
        }
    }
    return driver.get();
}

// A text drawn in a font, as one control shows it.
struct ShownText {
    std::string where;
    std::shared_ptr<const engine::Font> font;
    std::string text;
};

// What one run laid out: every control's rectangle by its path, and every
// text with its font.
struct Layout {
    std::map<std::string, engine::Rect2> rects;
    std::vector<ShownText> texts;
};

void collect(engine::Node* node, Layout& out) {
    if (auto* control = dynamic_cast<engine::Control*>(node)) {
        const std::string path = control->getPath();
        out.rects[path] = control->getGlobalRect();
        if (auto* label = dynamic_cast<engine::Label*>(control)) {
            out.texts.push_back({path, label->getFont("font"), label->getText()});
            for (const std::string& line : label->lines()) {
                out.texts.push_back({path + " (line)", label->getFont("font"), line});
            }
        } else if (auto* selector = dynamic_cast<engine::OptionButton*>(control)) {
            for (int i = 0; i < selector->getItemCount(); ++i) {
                out.texts.push_back({path + " item", selector->getFont("font"), selector->getItemText(i)});
            }
        } else if (auto* button = dynamic_cast<engine::Button*>(control)) {
            out.texts.push_back({path, button->getFont("font"), button->getText()});
        }
        if (auto* list = dynamic_cast<engine::PopupList*>(control)) {
            for (int i = 0; i < 5; ++i) {
                out.rects[path + " row " + std::to_string(i)] = list->itemRect(i);
            }
        }
    }
    for (engine::Node* child : node->getChildren()) {
        collect(child, out);
    }
}

enum class Pictures { NONE, OFFSCREEN };

// A first launch in `locale`: the menu with the consent screen over it, the
// vanilla level list made, the language list open.
Layout launch(const std::string& locale, Pictures pictures) {
    const fs::path userDir =
        fs::temp_directory_path() / ("tumblepaw_text_layout_" + std::to_string(::getpid()));
    fs::remove_all(userDir);
    engine::resetServers();
    engine::installHeadlessServers(engine::servers());
    engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    engine::servers().storage.setUserDir(userDir);
    engine::servers().translation.setLocale(locale);
    engine::NullRenderDriver driver;
    // An offscreen renderer behind the headless one, as --screenshot plugs it in.
    struct Borrowed : engine::RenderDriver {
        engine::RenderDriver* target;
        explicit Borrowed(engine::RenderDriver* t) : target(t) {}
        void beginFrame(engine::Vector2 size, engine::Color clear) override {
            target->beginFrame(size, clear);
        }
        void submit(const engine::Canvas& canvas) override { target->submit(canvas); }
        void endFrame(const engine::ScreenAdjustmentState& a) override { target->endFrame(a); }
        std::optional<engine::Image> readPixels() override { return target->readPixels(); }
        engine::Vector2 measureText(const engine::Font& font, std::string_view utf8) override {
            return target->measureText(font, utf8);
        }
    };
    if (pictures == Pictures::OFFSCREEN) {
        driver.setOffscreen(std::make_unique<Borrowed>(offscreen()));
    }
    Layout out;
    {
        auto tree = std::make_unique<engine::SceneTree>();
        tree->setRenderDriver(&driver);
        engine::Node* root = tree->root();
        root->addChild(std::make_unique<pux::PUXVCSaves>());
        root->addChild(std::make_unique<PUXFontManager>());
        auto* parser = root->addChild(std::make_unique<BeatmapParser>());
        for (const char* name : {"Biscuit Sky", "On & On (feat. Varnhold)", "Lanternfish Parade"}) {
            parser->vanilla_beatmaps.push_back(testing::toneTrack(name, "Tumblepaw Band"));
            parser->vanilla_ids.push_back(BeatmapParser::makeId(name));
        }
        parser->hell_beatmaps.push_back(testing::toneTrack("Kiln of Teeth", "Tumblepaw Band"));
        parser->hell_ids.push_back("kilnofteeth");
        root->addChild(std::make_unique<ResourceLoader>());
        auto* menu = root->getNode<MainMenu>("MainMenu");
        for (int i = 0; i < 3; ++i) {
            tree->iterate(1.0 / 60);
        }
        menu->prepareLevelList("vanilla");
        menu->languageSelector()->openPopup();
        for (int i = 0; i < 3; ++i) {
            tree->iterate(1.0 / 60);
        }
        collect(root, out);
        tree->setRenderDriver(nullptr);
    }
    engine::resetServers();
    fs::remove_all(userDir);
    return out;
}

TEST(MenuTextLayout, HeadlessRunsLayTheMenusOutAsDrawnRunsInEveryLanguage) {
    engine::RenderDriver* gl = offscreen();
    ASSERT_NE(gl, nullptr);
    for (const char* locale : {"en_US", "ja_JP", "ru_RU", "zh_CN", "vi_VN"}) {
        SCOPED_TRACE(locale);
        const Layout headless = launch(locale, Pictures::NONE);
        const Layout drawn = launch(locale, Pictures::OFFSCREEN);
        ASSERT_GT(headless.texts.size(), 20u);
        // Each text as the headless renderer measures it and as OpenGL draws it.
        engine::NullRenderDriver null;
        for (const ShownText& t : headless.texts) {
            ASSERT_NE(t.font, nullptr) << t.where;
            EXPECT_EQ(null.measureText(*t.font, t.text), gl->measureText(*t.font, t.text))
                << t.where << ": " << t.text;
        }
        // And so every control where the drawn run puts it.
        ASSERT_EQ(headless.rects.size(), drawn.rects.size());
        for (const auto& [path, rect] : drawn.rects) {
            auto it = headless.rects.find(path);
            ASSERT_NE(it, headless.rects.end()) << path;
            EXPECT_EQ(it->second.position, rect.position) << path;
            EXPECT_EQ(it->second.size, rect.size) << path;
        }
    }
}

} // namespace
} // namespace tumblepaw
