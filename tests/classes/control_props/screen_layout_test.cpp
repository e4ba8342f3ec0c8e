// Every screen of the game laid out on every phone and tablet shape, in each
// of the five languages: the consent card, the main menu's screens, the
// level's intro, HUD, pause menu and end screens, and the tutorial dialogs.
// On each, with a display that has a notch at the top, a home bar at the
// foot and rounded corners at the sides:
// - every visible control lies inside the viewport less the safe area
//   (what covers the whole viewport, a backdrop or a blocker, may reach under
//   the cut-outs);
// - no two controls the player can press or drag overlap (what a blocker
//   over the whole screen covers cannot be pressed);
// - no text is pushed out of its box: a label or a button whose text needs
//   more room than the layout gave it has overflowed, and so has a row that
//   runs out of its column;
// - the win card's timing line stays clear of the cheering cat below it, at
//   the top of every hop.
// Text is measured in the real fonts where offscreen drawing is available.

#include "apps/pux-font-manager/pux_font_manager.h"
#include "classes/level_controller/lane_touch_zone.h"
#include "classes/level_controller/level_test_fixture.h"
#include "classes/main_menu/main_menu.h"
#include "classes/my_music/my_music.h"
#include "classes/support/booted_game_fixture.h"
#include "classes/support/song_files.h"
#include "classes/tutorial_controller/tutorial_controller.h"
#include "engine/backend/headless/null_render_driver.h"
#include "engine/backend/sdl/offscreen_render_driver.h"
#include "engine/core/log.h"
#include "engine/core/screen_shape.h"
#include "engine/gui/gui.h"
#include "engine/scene/sprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <tuple>

namespace tumblepaw::testing {
namespace {

using engine::Control;
using engine::Rect2;
using engine::Vector2;

// A notch, a home bar, rounded corners.
constexpr engine::SafeArea DISPLAY{24, 90, 24, 60};
// Layouts land on fractions of a unit; a rounding is no overflow.
constexpr float SLACK = 1.0f;

bool seen(const engine::Node& node) {
    for (const engine::Node* n = &node; n != nullptr; n = n->getParent()) {
        if (const auto* item = dynamic_cast<const engine::Node2D*>(n)) {
            if (!item->visible || item->modulate.a <= 0.01f) {
                return false;
            }
        }
    }
    return true;
}

bool pressable(const engine::Node& node) {
    return dynamic_cast<const engine::BaseButton*>(&node) != nullptr ||
           dynamic_cast<const engine::HSlider*>(&node) != nullptr ||
           dynamic_cast<const engine::TouchButton*>(&node) != nullptr;
}

bool contains(const Rect2& outer, const Rect2& inner) {
    return inner.position.x >= outer.position.x - SLACK && inner.position.y >= outer.position.y - SLACK &&
           inner.end().x <= outer.end().x + SLACK && inner.end().y <= outer.end().y + SLACK;
}

bool overlap(const Rect2& a, const Rect2& b) {
    return a.position.x < b.end().x - SLACK && b.position.x < a.end().x - SLACK &&
           a.position.y < b.end().y - SLACK && b.position.y < a.end().y - SLACK;
}

bool isAncestor(const engine::Node* older, const engine::Node* node) {
    for (const engine::Node* n = node->getParent(); n != nullptr; n = n->getParent()) {
        if (n == older) {
            return true;
        }
    }
    return false;
}

const engine::ScrollContainer* scrolledBy(const engine::Node& node) {
    for (const engine::Node* n = node.getParent(); n != nullptr; n = n->getParent()) {
        if (const auto* scroll = dynamic_cast<const engine::ScrollContainer*>(n)) {
            return scroll;
        }
    }
    return nullptr;
}

std::string describe(const Rect2& r) {
    std::ostringstream out;
    out << "(" << r.position.x << ", " << r.position.y << ") " << r.size.x << " x " << r.size.y;
    return out.str();
}

std::string pathOf(const engine::Node& node) {
    std::string path = node.name();
    for (const engine::Node* n = node.getParent(); n != nullptr && n->getParent() != nullptr;
         n = n->getParent()) {
        path = n->name() + "/" + path;
    }
    return path;
}

void collect(engine::Node* node, std::vector<engine::Node2D*>& out) {
    for (engine::Node* child : node->getChildren()) {
        if (auto* item = dynamic_cast<engine::Node2D*>(child); item != nullptr && seen(*item)) {
            out.push_back(item);
            collect(child, out);
        }
    }
}

// Where a sprite's picture lies on the screen.
Rect2 spriteRect(const engine::Sprite& sprite) {
    const Vector2 size = sprite.texture.size();
    const engine::Transform2D t = sprite.globalTransform();
    const Vector2 a = t.xform(size * -0.5f);
    const Vector2 b = t.xform(size * 0.5f);
    const Vector2 lo{std::min(a.x, b.x), std::min(a.y, b.y)};
    const Vector2 hi{std::max(a.x, b.x), std::max(a.y, b.y)};
    return {lo, hi - lo};
}

// Where a sprite's picture lies on the screen, turned as it is drawn.
Rect2 turnedSpriteRect(const engine::Sprite& sprite) {
    const Vector2 half = sprite.texture.size() * 0.5f;
    const engine::Transform2D t = sprite.globalTransform();
    Vector2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
    for (Vector2 corner : {Vector2{-half.x, -half.y}, Vector2{half.x, -half.y}, Vector2{-half.x, half.y},
                           Vector2{half.x, half.y}}) {
        const Vector2 p = t.xform(corner);
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    return {lo, hi - lo};
}

class ScreenLayoutTest : public BootedGameFixture,
                         public ::testing::WithParamInterface<std::tuple<int, const char*>> {
protected:
    ScreenLayoutTest() : BootedGameFixture("layout") {}

    void SetUp() override {
        const auto [width, locale] = GetParam();
        engine::servers().translation.setLocale(locale);
        tree->setViewportSize({static_cast<float>(width), engine::VIEWPORT_HEIGHT});
        tree->setSafeArea(DISPLAY);
        // Real glyphs where the machine can draw offscreen; nothing is drawn.
        std::string why;
        if (auto offscreen = engine::OffscreenRenderDriver::create(why)) {
            measurer.setOffscreen(std::move(offscreen));
            measurer.setOffscreenDrawing(engine::NullRenderDriver::OffscreenDrawing::PAUSED);
        }
        tree->setRenderDriver(&measurer);
        root->addChild(std::make_unique<PUXFontManager>());
        // The longest names of the game's tracks and artists.
        for (const char* name : {"On & On (feat. Varnhold)", "Lanternfish Parade", "Cobalt Puddles"}) {
            for (auto* pack : {&parser->vanilla_beatmaps, &parser->hell_beatmaps}) {
                BeatmapParser::Beatmap b = makeBeatmap(120, {{0, 16, 0}, {8, 16, 1}, {16, 16, 0}}, 30);
                b.track_name = name;
                b.artist = "Tiny Lighthouse Club";
                pack->push_back(std::move(b));
            }
            parser->vanilla_ids.push_back(std::string("v") + name);
            parser->hell_ids.push_back(std::string("h") + name);
        }
        parser->tutorial_beatmaps.push_back(makeBeatmap(120, {{0, 16, 0}}, 30));
        director = root->addChild(std::make_unique<ResourceLoader>("tests_words_for_a_save"));
        frame();
        if (engine::servers().translation.getLocale() != locale) {
            // A language the start-up does not take from the system: chosen
            // in the menu, as a player does.
            menu()->_Main_LanguageSelector(MainMenu::languageIndex(locale));
            frame();
        }
        ASSERT_EQ(engine::servers().translation.getLocale(), locale);
    }
    void TearDown() override { tree->setRenderDriver(nullptr); }

    // Checks what is visible under `screen`; `what` names it in failures.
    void checkScreen(engine::Node* screen, const std::string& what) {
        ASSERT_NE(screen, nullptr) << what;
        SCOPED_TRACE(what + " at " + std::to_string(std::get<0>(GetParam())) + " wide in " +
                     std::get<1>(GetParam()));
        const Rect2 viewport{{0, 0}, tree->viewportSize()};
        const Rect2 safe = tree->safeRect();
        std::vector<engine::Node2D*> items;
        if (auto* self = dynamic_cast<engine::Node2D*>(screen); self == nullptr || seen(*self)) {
            collect(screen, items);
        }
        std::vector<const Control*> presses;
        int controls = 0;
        for (engine::Node2D* item : items) {
            if (auto* sprite = dynamic_cast<engine::Sprite*>(item)) {
                // The pictures a screen lays out itself (the end screen's
                // stars); the scenery's own sprites are not controls.
                if (dynamic_cast<Control*>(sprite->getParent()) != nullptr && sprite->texture) {
                    EXPECT_TRUE(contains(safe, spriteRect(*sprite)))
                        << pathOf(*sprite) << " at " << describe(spriteRect(*sprite));
                }
                continue;
            }
            auto* control = dynamic_cast<Control*>(item);
            if (control == nullptr) {
                continue;
            }
            ++controls;
            const Rect2 r = control->getGlobalRect();
            // A lane's touch zone draws nothing and may reach the screen's
            // edges, where a finger can still press.
            const bool backdrop = contains(r, viewport) || dynamic_cast<LaneTouchZone*>(control) != nullptr;
            if (const engine::ScrollContainer* scroll = scrolledBy(*control)) {
                // Scrolled content is cut at its container's edges; across,
                // it stays within them.
                const Rect2 frame = scroll->getGlobalRect();
                EXPECT_GE(r.position.x, frame.position.x - SLACK) << pathOf(*control);
                EXPECT_LE(r.end().x, frame.end().x + SLACK) << pathOf(*control);
            } else if (!backdrop) {
                EXPECT_TRUE(contains(safe, r))
                    << pathOf(*control) << " at " << describe(r) << " outside " << describe(safe);
            }
            if (backdrop && control->mouseFilter == engine::MouseFilter::STOP) {
                // A blocker over the whole screen: what lies under it cannot
                // be pressed (a dimmed level under its pause menu).
                presses.clear();
            } else if (pressable(*control)) {
                presses.push_back(control);
            }
            if (const auto* box = dynamic_cast<const engine::VBoxContainer*>(control->getParent())) {
                // A column holds its rows: one that runs out of it has overflowed.
                EXPECT_TRUE(contains(box->getGlobalRect(), r))
                    << pathOf(*control) << " at " << describe(r) << " runs out of its column "
                    << describe(box->getGlobalRect());
            }
            checkText(*control);
        }
        EXPECT_GT(controls, 0) << "nothing visible";
        for (size_t i = 0; i < presses.size(); ++i) {
            for (size_t j = i + 1; j < presses.size(); ++j) {
                if (isAncestor(presses[i], presses[j]) || isAncestor(presses[j], presses[i])) {
                    continue;
                }
                EXPECT_FALSE(overlap(presses[i]->getGlobalRect(), presses[j]->getGlobalRect()))
                    << pathOf(*presses[i]) << " at " << describe(presses[i]->getGlobalRect()) << " overlaps "
                    << pathOf(*presses[j]) << " at " << describe(presses[j]->getGlobalRect());
            }
        }
    }

    // A text that needs more than its box has overflowed it (the control
    // grows to what its text needs, out of its place).
    void checkText(const Control& control) {
        const Vector2 given = control.layoutSize();
        const Vector2 needs = control.getMinimumSize();
        if (const auto* label = dynamic_cast<const engine::Label*>(&control)) {
            if (label->getText().empty()) {
                return;
            }
            EXPECT_LE(needs.y, std::max(given.y, control.getMinSize().y) + SLACK)
                << pathOf(control) << " needs " << needs.y << " high for \"" << label->getText() << "\"";
            const auto font = label->getFont("font");
            for (const std::string& line : label->lines()) {
                EXPECT_LE(control.measureText(*font, line).x, control.getSize().x + SLACK)
                    << pathOf(control) << ": \"" << line << "\"";
            }
        } else if (const auto* button = dynamic_cast<const engine::Button*>(&control)) {
            if (!button->getText().empty()) {
                EXPECT_LE(needs.x, std::max(given.x, control.getMinSize().x) + SLACK)
                    << pathOf(control) << " needs " << needs.x << " wide for \"" << button->getText() << "\"";
            }
        } else if (const auto* rich = dynamic_cast<const engine::RichTextLabel*>(&control)) {
            EXPECT_LE(rich->contentHeight(), control.getSize().y + SLACK) << pathOf(control);
        }
    }

    // Over two seconds of the win card's cheering cat, the timing line above
    // it is never covered by its pictures.
    void expectTimingLineClearOfTheCat(LevelController* level, const std::string& what) {
        SCOPED_TRACE(what + " at " + std::to_string(std::get<0>(GetParam())) + " wide in " +
                     std::get<1>(GetParam()));
        auto* line = level->getNodeOrNull<engine::Label>(LevelController::ScreenPaths::TIMING_SCORE);
        ASSERT_NE(line, nullptr);
        ASSERT_TRUE(line->isVisibleInTree());
        ASSERT_FALSE(line->getText().empty());
        engine::Node* cat =
            level->getNodeOrNull(LevelController::ScreenPaths::END_PANEL)->getNodeOrNull("CatDummy");
        ASSERT_NE(cat, nullptr);
        float top = 1e9f;
        for (int i = 0; i < 120; ++i) {
            frame();
            std::vector<engine::Node2D*> parts;
            collect(cat, parts);
            for (engine::Node2D* part : parts) {
                auto* sprite = dynamic_cast<engine::Sprite*>(part);
                if (sprite != nullptr && sprite->texture) {
                    top = std::min(top, turnedSpriteRect(*sprite).position.y);
                }
            }
        }
        EXPECT_LE(line->getGlobalRect().end().y, top + SLACK)
            << "\"" << line->getText() << "\" at " << describe(line->getGlobalRect()) << ", the cat up to "
            << top;
    }

    MainMenu* menu() const { return dynamic_cast<MainMenu*>(director->mainMenu.get()); }
    void settle() { run(MainMenu::SCREEN_SLIDE_TIME + 0.2); }
    void menuScreen(const char* group, const char* node) {
        menu()->setScreen(group);
        settle();
        checkScreen(menu()->getNodeOrNull(node), node);
    }

    engine::NullRenderDriver measurer;
    engine::LogCapture quiet;
};

TEST_P(ScreenLayoutTest, TheConsentCardAndTheMenusFitTheScreen) {
    checkScreen(root->getNodeOrNull("ConsentScreen"), "the consent card");
    root->getNode("ConsentScreen")->queueFree();
    frame();

    checkScreen(menu()->getNodeOrNull("Main"), "the main screen");
    menuScreen("settings", "Settings");
    menuScreen("controls", "Controls");
    menuScreen("timing", "Timing");
    menuScreen("credits", "Credits");
    menuScreen("choose_content", "ChooseContent");
    for (const char* world : {"vanilla", "hell"}) {
        menu()->prepareLevelList(world);
        menuScreen("level_list", "LevelList");
        menu()->_LevelList_LvlSelected(world, 1);
        settle();
        checkScreen(menu()->getNodeOrNull("LevelDetails"), std::string("the details in ") + world);
        // The chosen difficulty stands out wider than the others.
        menu()->LevelDetailsSelectDifficulty(2);
        settle();
        checkScreen(menu()->getNodeOrNull("LevelDetails"), std::string("hard chosen in ") + world);
    }
}

TEST_P(ScreenLayoutTest, MyMusicsListAndCardsFitTheScreen) {
    root->getNode("ConsentScreen")->queueFree();
    auto library = std::make_unique<MyMusic>(fixtureCharter());
    library->setFolder(userDir / "music");
    MyMusic* music = root->addChild(std::move(library));
    frame();
    // No song yet: the list says where to put them.
    menu()->prepareLevelList("music");
    menuScreen("level_list", "LevelList");

    std::filesystem::create_directories(userDir / "music");
    // A long name is cut within the fault it is named in.
    std::ofstream(userDir / "music" / "A broken file from an old mixtape, side B (Bonus Track).mp3")
        << "no audio";
    writeWav(userDir / "music" / "Summer Evening Walk (Live at the Park, Remastered Edition).wav", 3);
    writeWav(userDir / "music" / "Waiting.wav", 2);
    music->scan();
    music->chartNow(0);
    music->chartNow(1);
    menu()->prepareLevelList("music");
    menuScreen("level_list", "LevelList");
    for (int song : {1, 2}) {
        menu()->_LevelList_LvlSelected("music", song);
        settle();
        checkScreen(menu()->getNodeOrNull("LevelDetails"), "the details of song " + std::to_string(song));
    }
}

TEST_P(ScreenLayoutTest, TheLevelsScreensFitTheScreen) {
    root->getNode("ConsentScreen")->queueFree();
    for (const char* pack : {"vanilla", "hell"}) {
        director->createLevel(pack, 0, 2);
        auto* level = dynamic_cast<LevelController*>(director->lvlController.get());
        ASSERT_NE(level, nullptr);
        const std::string in = std::string(" of ") + pack;
        // Half-way through the intro its texts cross the middle of the screen.
        run(LevelController::INTRO_TIME / 2);
        checkScreen(level->getNode(LevelController::Paths::GUI), "the intro" + in);
        run(LevelController::INTRO_TIME / 2 + 0.1);
        ASSERT_TRUE(level->playing);
        checkScreen(level->getNode(LevelController::Paths::GUI), "the HUD" + in);
        level->_GUI_BtnPause();
        frame();
        checkScreen(level->getNode(LevelController::Paths::GUI), "the pause menu" + in);
        level->_GUI_BtnPause();
        // Presses far off either way, for the longest timing line.
        level->timing.add(-0.2994);
        level->timing.add(0.1);
        level->drawWinScreen();
        run(3);
        checkScreen(level->getNode(LevelController::Paths::GUI), "the win screen" + in);
        expectTimingLineClearOfTheCat(level, "the win screen" + in);
    }
    director->createLevel("vanilla", 1, 0);
    run(LevelController::INTRO_TIME + 0.1);
    auto* level = dynamic_cast<LevelController*>(director->lvlController.get());
    level->drawLoseScreen();
    run(1.5);
    checkScreen(level->getNode(LevelController::Paths::GUI), "the lose screen");
}

TEST_P(ScreenLayoutTest, TheTutorialsDialogsFitTheScreen) {
    root->getNode("ConsentScreen")->queueFree();
    director->createTutorial();
    auto* tutorial = dynamic_cast<TutorialController*>(director->lvlController.get());
    ASSERT_NE(tutorial, nullptr);
    frame();
    for (int n = 1; n <= 9; ++n) {
        auto* dialog = dynamic_cast<engine::Node2D*>(tutorial->dialog(n));
        ASSERT_NE(dialog, nullptr) << n;
        dialog->show();
        frame();
        checkScreen(tutorial->getNode(TutorialController::DIALOGS), "tutorial dialog " + std::to_string(n));
        dialog->hide();
    }
}

INSTANTIATE_TEST_SUITE_P(EveryShapeAndLanguage, ScreenLayoutTest,
                         ::testing::Combine(::testing::Values(864, 948, 1080, 1440, 2400),
                                            ::testing::ValuesIn(MainMenu::LANGUAGES)),
                         [](const auto& info) {
                             std::string locale = std::get<1>(info.param);
                             return std::to_string(std::get<0>(info.param)) + "_" + locale;
                         });

} // namespace
} // namespace tumblepaw::testing
