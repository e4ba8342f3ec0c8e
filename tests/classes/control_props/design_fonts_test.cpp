// Vietnamese has no fonts of its own, so a push of the language's fonts
// changes nothing: each text keeps the font it already has. Every text of
// the game's screens is therefore made in its preset's Latin font, and a game
// restarted in Vietnamese (or a level list made after a switch to it) shows
// the designed sizes and face, not the renderer's default font at one size.

#include "apps/pux-font-manager/pux_font_manager.h"
#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/control_props/level_button.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/level_controller/level_controller_scene.h"
#include "classes/main_menu/main_menu.h"
#include "classes/support/tone_track.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/gui/gui.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tumblepaw {
namespace {

namespace fs = std::filesystem;

// The size each preset is designed at.
const std::pair<const char*, int> PRESET_SIZES[] = {
    {"UI_SM", 36}, {"UI_MD", 48}, {"UI_LG", 60}, {"UI_XL", 100}};

// The font slot of the kinds fonts are pushed to; nullptr for the others.
const char* slotOf(const engine::Node& node) {
    const std::string kind = engine::kindName(node);
    return kind == "Label" || kind == "Button" ? "font" : kind == "RichTextLabel" ? "normal_font" : nullptr;
}

// Every text control of `scene` in a preset group has that preset's Latin
// font; gives how many were checked.
int expectDesignFonts(engine::Node& scene) {
    int checked = 0;
    std::vector<engine::Node*> pending{&scene};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        for (engine::Node* child : node->getChildren()) {
            pending.push_back(child);
        }
        const char* slot = slotOf(*node);
        int size = 0;
        for (auto [tag, presetSize] : PRESET_SIZES) {
            if (node->isInGroup(tag)) {
                size = presetSize;
            }
        }
        if (slot == nullptr || size == 0) {
            continue;
        }
        SCOPED_TRACE(node->getPath());
        auto font = static_cast<engine::Control*>(node)->getFontOverride(slot);
        ++checked;
        if (font == nullptr || font->data == nullptr) {
            ADD_FAILURE() << "no font of its own";
            continue;
        }
        EXPECT_EQ(font->data->path(), "fonts/RifficBold.ttf");
        EXPECT_TRUE(font->data->isValid());
        EXPECT_EQ(font->size, size);
    }
    return checked;
}

class DesignFonts : public ::testing::Test {
protected:
    DesignFonts() {
        userDir =
            fs::temp_directory_path() / ("tumblepaw_design_fonts_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(userDir);
    }
    ~DesignFonts() override {
        tree.reset();
        engine::resetServers();
        fs::remove_all(userDir);
    }

    // One start of the game in the same user folder as the starts before.
    void launch() {
        tree.reset();
        engine::resetServers();
        engine::installHeadlessServers(engine::servers());
        engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        engine::servers().storage.setUserDir(userDir);
        engine::servers().translation.setLocale("en_US");
        tree = std::make_unique<engine::SceneTree>();
        engine::Node* root = tree->root();
        root->addChild(std::make_unique<pux::PUXVCSaves>());
        root->addChild(std::make_unique<PUXFontManager>());
        auto* parser = root->addChild(std::make_unique<BeatmapParser>());
        parser->vanilla_beatmaps.push_back(testing::toneTrack("Biscuit Sky", "Band"));
        parser->vanilla_ids.push_back("biscuitsky");
        parser->hell_beatmaps.push_back(testing::toneTrack("Kiln of Teeth", "Band"));
        parser->hell_ids.push_back("kilnofteeth");
        root->addChild(std::make_unique<ResourceLoader>());
        menu = root->getNode<MainMenu>("MainMenu");
        tree->iterate(1.0 / 60);
    }

    fs::path userDir;
    std::unique_ptr<engine::SceneTree> tree;
    MainMenu* menu = nullptr;
};

TEST_F(DesignFonts, AGameRestartedInVietnameseShowsEveryTextInItsPresetsLatinFont) {
    launch();
    menu->_Main_LanguageSelector(4);
    ASSERT_EQ(engine::servers().translation.getLocale(), "vi_VN");
    launch();
    ASSERT_EQ(engine::servers().translation.getLocale(), "vi_VN");
    // The menu, and the consent screen still over it.
    EXPECT_GT(expectDesignFonts(*tree->root()), 30);
    // Level buttons made now, and a level.
    menu->prepareLevelList("vanilla");
    tree->iterate(1.0 / 60);
    EXPECT_GT(expectDesignFonts(*tree->root()), 32);
    std::unique_ptr<LevelController> level = buildLevelControllerScene(std::make_unique<LevelController>());
    EXPECT_GT(expectDesignFonts(*level), 5);
}

TEST_F(DesignFonts, TheLanguagesFontsStillReplaceTheDesignFontsWhenPushed) {
    launch();
    menu->_Main_LanguageSelector(1);
    const auto* fonts = tree->root()->getNode<PUXFontManager>(PUXFontManager::NODE_NAME);
    auto* play = menu->getNode<engine::Control>("Main/BtnPlay");
    EXPECT_EQ(play->getFontOverride("font"), fonts->findFont("ja_JP:UI_XL"));
    // Vietnamese after Japanese keeps the Japanese fonts, as a failed push does.
    menu->_Main_LanguageSelector(4);
    EXPECT_EQ(play->getFontOverride("font"), fonts->findFont("ja_JP:UI_XL"));
}

TEST(DesignFont, IsTheLatinFontAtThePresetsSizeAndNothingForOtherTags) {
    engine::resetServers();
    engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    for (auto [tag, size] : PRESET_SIZES) {
        auto font = PUXFontManager::designFont(tag);
        ASSERT_NE(font, nullptr) << tag;
        EXPECT_EQ(font->size, size);
        EXPECT_EQ(font->data->path(), "fonts/RifficBold.ttf");
        EXPECT_TRUE(font->useFilter);
    }
    EXPECT_EQ(PUXFontManager::designFont("UI_HUGE"), nullptr);
    EXPECT_EQ(PUXFontManager::designFont(""), nullptr);
    engine::resetServers();
}

} // namespace
} // namespace tumblepaw
