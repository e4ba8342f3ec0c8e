// The level's set-up when it is created, in its fixed order: the pack's
// look, the scenery, the beatmap, the track events, the texts, the pause
// menu's sliders from the save, the fonts, the layout that follows the
// viewport's width, and the intro, whose end starts the clock.

#include "apps/pux-font-manager/pux_font_manager.h"
#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/cat/cat.h"
#include "classes/content_packs/vanilla/antagonist_vanilla.h"
#include "classes/control_props/control_props.h"
#include "classes/global/setting_table.h"
#include "classes/global/world_table.h"
#include "classes/level_controller/game_camera.h"
#include "classes/level_controller/level_controller.h"
#include "engine/core/tween.h"
#include "engine/gui/control.h"
#include "engine/gui/h_separator.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_button.h"
#include "engine/gui/texture_rect.h"
#include "engine/gui/theme.h"
#include "engine/gui/touch_button.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/texture.h"

#include <algorithm>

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

// The HP bar and the top bar that holds it.
constexpr const char* HP_BAR = "GUI/GameGUI/HPBar";
constexpr const char* HP_BAR_PARENT = "GUI/GameGUI";
// The least room between the HP bar and the pause button.
constexpr float HUD_GAP = 16;
// The lane buttons' room below them at the foot of the screen.
constexpr float LANE_BUTTON_FOOT = 12;
constexpr float LANE_BUTTON_Y = 1652;
// The end screen's stars, from the middle of the panel to each side one.
constexpr float STAR_SPREAD = 170;
constexpr const char* RELAYOUT = "_Level_ViewportResized";

double viewportWidth(const engine::Node& node) {
    return node.getTree() != nullptr ? node.getTree()->viewportSize().x
                                     : engine::SceneTree::DEFAULT_VIEWPORT.x;
}

} // namespace

void LevelController::setUp() {
    // The home world's look is the scene's own.
    if (const World* world = WorldTable::find(contentName); world != nullptr && world->levelLook != nullptr) {
        applyWorldLook(*world->levelLook);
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

void LevelController::applyWorldLook(const LevelLook& look) {
    const engine::Color text = engine::Color::fromHtml(look.textColor);
    if (auto* title = getNodeOrNull<engine::Control>(SP::PAUSE_TITLE)) {
        title->addStyleBoxOverride("panel", engine::StyleBox::load(look.pauseTitleStyle));
    }
    setTheme(*this, SP::PAUSE_BODY, look.menuTheme);
    for (const StoredSetting& setting : SettingTable::all()) {
        if (setting.slider != nullptr) {
            setTheme(*this, (std::string(SP::PAUSE_BODY) + "/" + setting.slider).c_str(), look.sliderTheme);
        }
    }
    recolor(*this, SP::PAUSE_BTN_MENU, text);
    recolor(*this, std::string(SP::PAUSE_BTN_RESTART) + "/Label", text);
    recolor(*this, std::string(SP::PAUSE_BTN_CONTINUE) + "/Label", text);
    setTheme(*this, SP::END_BTN_RESTART, look.menuTheme);
    setTheme(*this, SP::END_BTN_MENU, look.menuTheme);
    recolor(*this, SP::END_BTN_MENU, text);
    recolor(*this, std::string(SP::END_BTN_RESTART) + "/Label", text);
    setImage(*this, SP::WIN_CAPTION, look.winCaption);
    setImage(*this, SP::LOSE_CAPTION, look.loseCaption);
    if (auto* line = getNodeOrNull<engine::HSeparator>(Paths::HIT_LINE)) {
        line->addStyleBoxOverride("separator", engine::StyleBox::load(look.hitLineStyle));
    }
    for (const char* path : {Paths::BTN_LEFT, Paths::BTN_RIGHT}) {
        if (auto* button = getNodeOrNull<engine::TouchButton>(path)) {
            button->textureNormal = engine::TextureCache::instance().load(look.jumpButton);
            button->texturePressed = engine::TextureCache::instance().load(look.jumpButtonPressed);
        }
    }
    if (auto* pause = getNodeOrNull<engine::TextureButton>(Paths::BTN_PAUSE)) {
        pause->textureNormal = engine::TextureCache::instance().load(look.pauseButton);
        pause->texturePressed = engine::TextureCache::instance().load(look.pauseButtonPressed);
    }
    setImage(*this, Paths::HP_BAR, look.hpBarBack);
    setImage(*this, Paths::HP_BAR_FRONT, look.hpBarFront);
    // Beyond the world's own rows: the scene's captions and button faces.
    applyWorldCaptions(look);
}

void LevelController::applyWorldCaptions(const LevelLook& look) {
    const engine::Color text = engine::Color::fromHtml(look.textColor);
    // The menus' own boxes wear the same theme as what they hold.
    setTheme(*this, SP::PAUSE_MENU, look.menuTheme);
    setTheme(*this, SP::END_SCREEN, look.menuTheme);
    // The captions the scene writes in the home world's colour take this world's.
    for (const char* caption : {"GUI/PauseMenu/Body/BGMSliderCaption", "GUI/PauseMenu/Body/SFXSliderCaption",
                                "GUI/PauseMenu/Body/ScrollSpeedSliderCaption", "GUI/PauseMenu/Body/SpeedHint",
                                "GUI/EndScreen/Panel/AccuracyCaption"}) {
        recolor(*this, caption, text);
    }
    for (const char* label : {SP::HEADER, SP::ACCURACY_SCORE}) {
        if (auto* control = getNodeOrNull<engine::Control>(label)) {
            control->addColorOverride("font_color", text);
        }
    }
    // Coloured text needs a matching face: the buttons are tinted.
    for (const char* path : {SP::PAUSE_BTN_MENU, SP::PAUSE_BTN_RESTART, SP::PAUSE_BTN_CONTINUE,
                             SP::END_BTN_MENU, SP::END_BTN_RESTART}) {
        auto* button = getNodeOrNull<engine::Control>(path);
        if (button == nullptr) {
            continue;
        }
        for (const char* face : {"normal", "hover", "pressed", "disabled"}) {
            auto tinted = std::make_shared<engine::StyleBox>(*button->getStyleBox(face));
            tinted->modulate = tinted->modulate * look.buttonTint;
            button->addStyleBoxOverride(face, std::move(tinted));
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
    calmEffects = SettingTable::flag(*saves, SettingTable::get(SettingTable::CALM_EFFECTS));
    showTimingSummary = SettingTable::flag(*saves, SettingTable::get(SettingTable::TIMING_SUMMARY));
    showEarlyLate = SettingTable::flag(*saves, SettingTable::get(SettingTable::EARLY_LATE_MARKS));
    if (GameCamera* view = camera()) {
        view->calm = calmEffects;
    }
    for (const StoredSetting& setting : SettingTable::all()) {
        if (setting.slider == nullptr) {
            continue;
        }
        if (auto* slider =
                getNodeOrNull<engine::HSlider>(std::string(SP::PAUSE_BODY) + "/" + setting.slider)) {
            slider->setValue(SettingTable::number(*saves, setting));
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
    const engine::Rect2 safe =
        getTree() != nullptr ? getTree()->safeRect() : engine::Rect2{{0, 0}, {w, 1920}};
    // The lane buttons stand on the bottom edge, raised above a bottom
    // cut-out or rounded corners where the display has them.
    const float laneY = std::min(LANE_BUTTON_Y, safe.end().y - 2 * BTN_RADIUS - LANE_BUTTON_FOOT);
    if (auto* left = getNodeOrNull<engine::Control>(Paths::BTN_LEFT)) {
        left->setPosition({w / 2 - (w / 2) * 0.5f - BTN_RADIUS, laneY});
    }
    if (auto* right = getNodeOrNull<engine::Control>(Paths::BTN_RIGHT)) {
        right->setPosition({w / 2 + (w / 2) * 0.5f - BTN_RADIUS, laneY});
    }
    const engine::Vector2 viewport =
        getTree() != nullptr ? getTree()->viewportSize() : engine::SceneTree::DEFAULT_VIEWPORT;
    const char* zones[2] = {Paths::LANE_ZONE_LEFT, Paths::LANE_ZONE_RIGHT};
    for (int i = 0; i < 2; ++i) {
        if (auto* zone = getNodeOrNull<engine::Control>(zones[i])) {
            zone->setPosition({w / 2 * static_cast<float>(i), viewport.y * LANE_ZONE_TOP});
            zone->setSize({w / 2, viewport.y * (1 - LANE_ZONE_TOP)});
        }
    }
    for (const char* mark : {Paths::HIT_OK, Paths::HIT_GOOD, Paths::HIT_PERFECT, Paths::ROW_COUNTER}) {
        if (auto* node = getNodeOrNull<engine::Node2D>(mark)) {
            node->position.x = w / 2;
        }
    }
    // The HP bar fills the top bar's left half up to the pause button, and
    // is drawn smaller where a narrow screen leaves it less than its width.
    auto* bar = getNodeOrNull<engine::Control>(HP_BAR);
    auto* top = getNodeOrNull<engine::Control>(HP_BAR_PARENT);
    auto* pauseButton = getNodeOrNull<engine::Control>(Paths::BTN_PAUSE);
    if (bar != nullptr && top != nullptr && pauseButton != nullptr) {
        const float room = pauseButton->getPosition().x - HUD_GAP - bar->getPosition().x;
        const float fit = std::clamp(room / std::max(1.0f, bar->getSize().x), 0.1f, 1.0f);
        bar->scale = {fit, fit};
    }
    // The end screen's stars and cat keep to the middle of its panel.
    if (auto* panel = getNodeOrNull<engine::Control>(SP::END_PANEL)) {
        const float middle = panel->getSize().x / 2;
        for (int i = 0; i < 3; ++i) {
            if (auto* star = getNodeOrNull<engine::Node2D>(SP::STARS[i])) {
                star->position.x = middle + STAR_SPREAD * static_cast<float>(i - 1);
            }
        }
        if (auto* dummy = getNodeOrNull<engine::Node2D>(SP::CAT_DUMMY)) {
            dummy->position.x = middle;
        }
    }
    // Once: a resized window or a new safe area lays the level out again.
    if (engine::SceneTree* tree = getTree();
        tree != nullptr && !tree->viewportResized.isConnected(this, RELAYOUT)) {
        tree->viewportResized.connect(
            this, [this] { layOutForViewport(); }, RELAYOUT);
    }
}

void LevelController::writeIntroTexts() {
    if (auto* content = getNodeOrNull<engine::Label>(SP::CONTENT)) {
        if (const World* world = WorldTable::find(contentName)) {
            content->setText(world->introName);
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
