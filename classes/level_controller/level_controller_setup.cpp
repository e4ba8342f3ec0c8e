// The level's set-up when it is created, in its fixed order: the pack's
// look, the scenery, the beatmap, the track events, the texts, the pause
// menu's sliders from the save, the fonts, the layout that follows the
// viewport's width, and the intro, whose end starts the clock.

#include "apps/pux-font-manager/pux_font_manager.h"
#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/cat/cat.h"
#include "classes/content_packs/vanilla/antagonist_vanilla.h"
#include "classes/control_props/control_props.h"
#include "classes/level_controller/game_camera.h"
#include "classes/level_controller/level_controller.h"
#include "engine/core/tween.h"
#include "engine/gui/control.h"
#include "engine/gui/h_separator.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_rect.h"
#include "engine/gui/theme.h"
#include "engine/gui/touch_button.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/texture.h"

namespace tumblepaw {

namespace {

using SP = LevelController::ScreenPaths;

void setTheme(const engine::Node& level, const char* path, const char* theme) {
    if (auto* control = level.getNodeOrNull<engine::Control>(path)) {
        control->theme = engine::Theme::load(theme);
    }
}

// A translatable control's text colour, written into its colour slots.
void recolor(const engine::Node& level, const std::string& path, engine::Color color) {
    if (auto* props = dynamic_cast<ControlProps*>(level.getNodeOrNull(path))) {
        props->font_color = color;
        props->applyColor();
    }
}

void setImage(const engine::Node& level, const char* path, const char* texture) {
    if (auto* image = level.getNodeOrNull<engine::TextureRect>(path)) {
        image->texture = engine::TextureCache::instance().load(texture);
    }
}

double viewportWidth(const engine::Node& node) {
    return node.getTree() != nullptr ? node.getTree()->viewportSize().x
                                     : engine::SceneTree::DEFAULT_VIEWPORT.x;
}

} // namespace

void LevelController::setUp() {
    if (contentName == "hell") {
        applyHellLook();
    }
    adoptSceneryWithCat();
    static const std::vector<Beatmap> noPack;
    grabBeatmap(beatmapCollection != nullptr ? *beatmapCollection : noPack, beatmapNumber, beatmapDifficulty);
    // The events of a track are found by its name, known from here on.
    loadEventTimings();
    if (auto* header = getNodeOrNull<engine::Label>(SP::HEADER)) {
        header->setText(trackName);
    }
    if (trackName == "House" && beatmapDifficulty == 2) {
        showSunglasses();
    }
    loadSlidersFromSave();
    pushFonts();
    layOutForViewport();
    writeIntroTexts();
    startIntro();
}

void LevelController::applyHellLook() {
    const engine::Color red = engine::Color::fromHtml(HELL_TEXT_COLOR);
    if (auto* title = getNodeOrNull<engine::Control>(SP::PAUSE_TITLE)) {
        title->addStyleBoxOverride("panel", engine::StyleBox::load("resources/menu_title_hell.json"));
    }
    setTheme(*this, SP::PAUSE_BODY, "resources/main_menu_hell.json");
    for (const char* slider : {SP::BGM_SLIDER, SP::SFX_SLIDER, SP::SCROLL_SPEED_SLIDER}) {
        setTheme(*this, slider, "resources/slider_hell.json");
    }
    recolor(*this, SP::PAUSE_BTN_MENU, red);
    recolor(*this, std::string(SP::PAUSE_BTN_RESTART) + "/Label", red);
    recolor(*this, std::string(SP::PAUSE_BTN_CONTINUE) + "/Label", red);
    setTheme(*this, SP::END_BTN_RESTART, "resources/main_menu_hell.json");
    setTheme(*this, SP::END_BTN_MENU, "resources/main_menu_hell.json");
    recolor(*this, SP::END_BTN_MENU, red);
    recolor(*this, std::string(SP::END_BTN_RESTART) + "/Label", red);
    setImage(*this, SP::WIN_CAPTION, "sprites/gui/in_game/stage_complete_hell.png");
    setImage(*this, SP::LOSE_CAPTION, "sprites/gui/in_game/stage_failed_hell.png");
    if (auto* line = getNodeOrNull<engine::HSeparator>(Paths::HIT_LINE)) {
        line->addStyleBoxOverride("separator", engine::StyleBox::load("resources/hell_line.json"));
    }
    for (const char* path : {Paths::BTN_LEFT, Paths::BTN_RIGHT}) {
        if (auto* button = getNodeOrNull<engine::TouchButton>(path)) {
            button->textureNormal =
                engine::TextureCache::instance().load("sprites/gui/in_game/jump_button_hell.png");
            button->texturePressed =
                engine::TextureCache::instance().load("sprites/gui/in_game/jump_button_pressed_hell.png");
        }
    }
    // Beyond the pack's own rows: the scene's captions and button faces.
    applyHellCaptions();
}

void LevelController::applyHellCaptions() {
    const engine::Color red = engine::Color::fromHtml(HELL_TEXT_COLOR);
    // The menus' own boxes wear the same theme as what they hold.
    setTheme(*this, SP::PAUSE_MENU, "resources/main_menu_hell.json");
    setTheme(*this, SP::END_SCREEN, "resources/main_menu_hell.json");
    // The captions the scene writes in the vanilla purple take the hell red.
    for (const char* caption : {"GUI/PauseMenu/Body/BGMSliderCaption", "GUI/PauseMenu/Body/SFXSliderCaption",
                                "GUI/PauseMenu/Body/ScrollSpeedSliderCaption", "GUI/PauseMenu/Body/SpeedHint",
                                "GUI/EndScreen/Panel/AccuracyCaption"}) {
        recolor(*this, caption, red);
    }
    for (const char* label : {SP::HEADER, SP::ACCURACY_SCORE}) {
        if (auto* control = getNodeOrNull<engine::Control>(label)) {
            control->addColorOverride("font_color", red);
        }
    }
    // Red text needs a dark face: the hell buttons are shown dimmed.
    for (const char* path : {SP::PAUSE_BTN_MENU, SP::PAUSE_BTN_RESTART, SP::PAUSE_BTN_CONTINUE,
                             SP::END_BTN_MENU, SP::END_BTN_RESTART}) {
        auto* button = getNodeOrNull<engine::Control>(path);
        if (button == nullptr) {
            continue;
        }
        for (const char* look : {"normal", "hover", "pressed", "disabled"}) {
            auto face = std::make_shared<engine::StyleBox>(*button->getStyleBox(look));
            face->modulate = face->modulate * HELL_BUTTON_TINT;
            button->addStyleBoxOverride(look, std::move(face));
        }
    }
}

void LevelController::adoptSceneryWithCat() {
    // The antagonist leans towards the cat, so it knows the cat before it
    // enters the tree.
    if (auto* antagonistNode = dynamic_cast<AntagonistVanilla*>(levelAntagonist.get())) {
        antagonistNode->catRef = cat();
    }
    adoptScenery();
}

void LevelController::showSunglasses() {
    if (Cat* c = cat()) {
        if (auto* glasses = c->getNodeOrNull<engine::Node2D>("Parts/Sunglasses")) {
            glasses->show();
        }
    }
    if (engine::Node* a = antagonist()) {
        if (auto* glasses = a->getNodeOrNull<engine::Node2D>(AntagonistVanilla::SUNGLASSES)) {
            glasses->show();
        }
    }
}

void LevelController::loadSlidersFromSave() {
    auto* saves = getNodeOrNull<pux::PUXVCSaves>(std::string("/root/") + pux::PUXVCSaves::NODE_NAME);
    if (saves == nullptr) {
        return;
    }
    struct Row {
        const char* slider;
        const char* key;
        double fallback;
    };
    const Row rows[] = {{SP::BGM_SLIDER, "bgm_volume", 1.0},
                        {SP::SFX_SLIDER, "sfx_volume", 1.0},
                        {SP::SCROLL_SPEED_SLIDER, "scrollspeed", 0.4}};
    for (const Row& row : rows) {
        if (auto* slider = getNodeOrNull<engine::HSlider>(row.slider)) {
            slider->setValue(saves->getNumberValue(row.key, row.fallback));
        }
    }
    // Only the player's own moves of the slider count as a change.
    scrollspeedChanged = false;
}

void LevelController::pushFonts() {
    if (auto* fonts = getNodeOrNull<PUXFontManager>(std::string("/root/") + PUXFontManager::NODE_NAME)) {
        fonts->pushFontToGroup("pux-font");
    }
}

void LevelController::layOutForViewport() {
    const auto w = static_cast<float>(viewportWidth(*this));
    if (auto* left = getNodeOrNull<engine::Control>(Paths::BTN_LEFT)) {
        left->setPosition({w / 2 - (w / 2) * 0.5f - BTN_RADIUS, left->getPosition().y});
    }
    if (auto* right = getNodeOrNull<engine::Control>(Paths::BTN_RIGHT)) {
        right->setPosition({w / 2 + (w / 2) * 0.5f - BTN_RADIUS, right->getPosition().y});
    }
    for (const char* mark : {Paths::HIT_OK, Paths::HIT_GOOD, Paths::HIT_PERFECT, Paths::ROW_COUNTER}) {
        if (auto* node = getNodeOrNull<engine::Node2D>(mark)) {
            node->position.x = w / 2;
        }
    }
}

void LevelController::writeIntroTexts() {
    if (auto* content = getNodeOrNull<engine::Label>(SP::CONTENT)) {
        if (contentName == "vanilla") {
            content->setText("VANILLA");
        } else if (contentName == "hell") {
            content->setText("HELL");
        }
    }
    if (auto* difficulty = getNodeOrNull<engine::Label>(SP::DIFFICULTY)) {
        static const char* const names[3] = {"EASY", "MEDIUM", "HARD"};
        if (beatmapDifficulty >= 0 && beatmapDifficulty < 3) {
            difficulty->setText(names[beatmapDifficulty]);
        }
    }
    if (auto* levelLabel = getNodeOrNull<engine::Label>(SP::LEVEL)) {
        levelLabel->setText(trackArtist + "\n" + trackName);
    }
}

void LevelController::startIntro() {
    auto* tween = getNodeOrNull<engine::Tween>(SP::START_TWEEN);
    if (tween == nullptr) {
        return;
    }
    using engine::Ease;
    using engine::Trans;
    const double w = viewportWidth(*this);
    struct Sweep {
        const char* par;
        double from;
        double to;
    };
    // The pack and difficulty cross from right to left, the track the other way.
    const Sweep sweeps[] = {{SP::CONTENT_PAR, w + 400, -400},
                            {SP::LEVEL_PAR, -400, w + 400},
                            {SP::DIFFICULTY_PAR, w + 400, -400}};
    // Every widget is put at its starting value at once, so no frame drawn
    // before the tween's first step shows the level without its intro.
    for (const Sweep& s : sweeps) {
        if (auto* par = getNodeOrNull<engine::Control>(s.par)) {
            par->setPosition({static_cast<float>(s.from), par->getPosition().y});
            tween->interpolateProperty(par, "rect_position:x", s.from, s.to, INTRO_TIME, Trans::QUART,
                                       Ease::OUT_IN);
        }
    }
    auto* blocker = getNodeOrNull<engine::Control>(SP::INPUT_BLOCKER);
    if (blocker != nullptr) {
        blocker->modulate.a = 1;
        tween->interpolateProperty(blocker, "modulate:a", 1.0, 0.0, INTRO_TIME, Trans::QUART, Ease::OUT_IN);
    }
    if (GameCamera* cam = camera()) {
        cam->setViewZoom({0.5f, 0.5f});
        tween->interpolateProperty(cam, "zoom", engine::Vector2{0.5f, 0.5f}, engine::Vector2{1, 1},
                                   INTRO_TIME, Trans::EXPO, Ease::IN_OUT);
    }
    tween->start();
    if (blocker != nullptr) {
        blocker->show();
    }
}

} // namespace tumblepaw
