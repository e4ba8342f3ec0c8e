#include "classes/level_controller/level_controller_scene.h"

#include "apps/pux-font-manager/pux_font_manager.h"
#include "classes/cat/cat_scene.h"
#include "classes/cat_dummy/cat_dummy_scene.h"
#include "classes/control_props/control_props.h"
#include "classes/control_props/screen_layout.h"
#include "classes/global/setting_table.h"
#include "classes/level_controller/game_camera.h"
#include "classes/level_controller/lane_touch_zone.h"
#include "classes/save_notice/save_notice.h"
#include "engine/core/animation_player.h"
#include "engine/core/timer.h"
#include "engine/core/tween.h"
#include "engine/gui/base_button.h"
#include "engine/gui/button.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/h_separator.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_button.h"
#include "engine/gui/texture_rect.h"
#include "engine/gui/theme.h"
#include "engine/gui/touch_button.h"
#include "engine/gui/v_box_container.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/sprite.h"
#include "engine/servers/audio_stream.h"

#include "classes/level_controller/accuracy_text.h"

#include <tuple>

namespace tumblepaw {

namespace {

using engine::Vector2;

// The portrait layout the scene is drawn for; the set-up re-places what
// follows the viewport's width.
constexpr float W = 1080;
constexpr float H = 1920;
constexpr float HIT_LINE_Y = 1600;
constexpr float LANE_BUTTON_Y = 1652;
// The pause menu's and the end screen's design width.
constexpr float PANEL_WIDTH = 840;

template <class T, class... Args> T* add(engine::Node* parent, Args&&... args) {
    return parent->addChild(std::make_unique<T>(std::forward<Args>(args)...));
}

engine::AudioStreamPlayer* addSound(engine::Node* parent, std::string name, std::string_view file,
                                    std::string bus) {
    auto* player = add<engine::AudioStreamPlayer>(parent);
    player->setName(std::move(name));
    player->setBus(std::move(bus));
    if (!file.empty()) {
        player->setStream(engine::AudioStream::fromFile(file, player->name()));
    }
    return player;
}

engine::Label* addLabel(engine::Node* parent, std::string name, std::string text, Vector2 at, Vector2 size,
                        engine::HAlign align = engine::HAlign::CENTER) {
    auto* label = add<engine::Label>(parent, std::move(name), std::move(text));
    label->setPosition(at);
    label->setSize(size);
    label->align = align;
    label->valign = engine::VAlign::CENTER;
    label->addToGroup("pux-font");
    return label;
}

engine::TextureRect* addImage(engine::Node* parent, std::string name, std::string_view texture, Vector2 at) {
    auto* image = add<engine::TextureRect>(parent, std::move(name));
    image->texture = engine::TextureCache::instance().load(texture);
    image->setPosition(at);
    return image;
}

// "RESET" puts a mark out of sight; "poof" pops it in at `y`, lifts it a
// little and fades it out.
void addMarkAnimations(engine::Node* mark, double popScale, double y) {
    auto* player = add<engine::AnimationPlayer>(mark, "AnimationPlayer");
    engine::Animation reset("RESET", 0.05);
    int a = reset.addTrack(".", "modulate:a");
    reset.addKey(a, 0, 0.0);
    int s = reset.addTrack(".", "scale");
    reset.addKey(s, 0, Vector2{0.6f, 0.6f});
    player->addAnimation(std::move(reset));

    engine::Animation poof("poof", 0.6);
    int pa = poof.addTrack(".", "modulate:a");
    poof.addKey(pa, 0, 1.0);
    poof.addKey(pa, 0.35, 1.0, engine::Trans::QUAD, engine::Ease::IN);
    poof.addKey(pa, 0.6, 0.0);
    int ps = poof.addTrack(".", "scale");
    poof.addKey(ps, 0, Vector2{0.6f, 0.6f}, engine::Trans::BACK, engine::Ease::OUT);
    poof.addKey(ps, 0.15, Vector2{static_cast<float>(popScale), static_cast<float>(popScale)});
    poof.addKey(ps, 0.6, Vector2{1.0f, 1.0f});
    int py = poof.addTrack(".", "position:y");
    poof.addKey(py, 0, y, engine::Trans::SINE, engine::Ease::OUT);
    poof.addKey(py, 0.6, y - 40);
    player->addAnimation(std::move(poof));
}

engine::Sprite* addMark(engine::Node* gui, std::string name, std::string_view texture, double popScale,
                        float y) {
    auto* mark = add<engine::Sprite>(gui, std::move(name), texture);
    mark->position = {W / 2, y};
    mark->modulate.a = 0;
    addMarkAnimations(mark, popScale, y);
    return mark;
}

void addCameraShake(LevelController* level) {
    auto* player = add<engine::AnimationPlayer>(level, LevelController::Paths::CAMERA_ANIM);
    engine::Animation reset("RESET", 0.05);
    int t = reset.addTrack(LevelController::Paths::CAMERA, "offset");
    reset.addKey(t, 0, Vector2{0, 0});
    player->addAnimation(std::move(reset));

    // A short, decaying rattle of the view.
    engine::Animation shake("shake", 0.4);
    int o = shake.addTrack(LevelController::Paths::CAMERA, "offset");
    const Vector2 offsets[] = {{0, 0}, {-18, 10}, {16, -12}, {-12, 8}, {9, -6}, {-5, 4}, {3, -2}, {0, 0}};
    for (int i = 0; i < 8; ++i) {
        shake.addKey(o, 0.4 * i / 7.0, offsets[i]);
    }
    player->addAnimation(std::move(shake));
}

engine::Control* addSweepLabel(engine::Node* gui, std::string parName, std::string labelName, float y,
                               const char* preset) {
    auto* par = add<engine::Control>(gui, std::move(parName));
    par->mouseFilter = engine::MouseFilter::IGNORE;
    // The holder is the point its text is centred on: the intro moves it
    // from one side past the other.
    par->setPosition({W + 400, y});
    par->setSize({0, 0});
    // A soft dark band keeps the white text readable over any scenery.
    auto* band = add<engine::ColorRect>(par, "Band", engine::Color{0.08f, 0.04f, 0.12f, 0.45f});
    band->mouseFilter = engine::MouseFilter::IGNORE;
    band->setPosition({-400, 12});
    band->setSize({800, 156});
    // Two lines (artist, track) in the tallest of the languages' fonts.
    auto* label = addLabel(par, std::move(labelName), "", {-400, 0}, {800, 180});
    label->autowrap = true;
    label->addToGroup(preset);
    return par;
}

void addHPBar(engine::Node* gameGui) {
    auto* back = addImage(gameGui, "HPBar", "sprites/gui/in_game/hp_bar_back.png", {40, 56});
    auto* front = addImage(back, "Front", "sprites/gui/in_game/hp_bar_front.png", {40, 16});
    // Its width is the lives (61 px each); the image stretches to it.
    front->expand = true;
    front->setSize(
        {static_cast<float>(LevelController::HP_BAR_PX_PER_LIFE * LevelController::MAX_LIVES), 40});
}

void addLaneButtons(LevelController* level, engine::Node* gui) {
    struct Lane {
        const char* name;
        const char* action;
        float x;
    };
    // x: each button centred on its lane (the set-up redoes it for the
    // actual width); btnRadius 128.
    const Lane lanes[2] = {{"BtnLeft", "player_left", W / 4 - 128},
                           {"BtnRight", "player_right", W * 3 / 4 - 128}};
    // The zones first, so that the buttons, the HUD and the menus added
    // after them lie on top and keep their own presses.
    LaneTouchZone* zones[2] = {add<LaneTouchZone>(gui, "LaneZoneLeft"),
                               add<LaneTouchZone>(gui, "LaneZoneRight")};
    for (int i = 0; i < 2; ++i) {
        zones[i]->setPosition({W / 2 * static_cast<float>(i), H * LevelController::LANE_ZONE_TOP});
        zones[i]->setSize({W / 2, H * (1 - LevelController::LANE_ZONE_TOP)});
    }
    for (int i = 0; i < 2; ++i) {
        auto* button = add<engine::TouchButton>(gui, lanes[i].name);
        zones[i]->button = button;
        button->textureNormal = engine::TextureCache::instance().load("sprites/gui/in_game/jump_button.png");
        button->texturePressed =
            engine::TextureCache::instance().load("sprites/gui/in_game/jump_button_pressed.png");
        // The button also raises its lane's action, so releasing it lets the
        // cat leave a long platform like a key release does.
        button->action = lanes[i].action;
        button->setPosition({lanes[i].x, LANE_BUTTON_Y});
        button->setSize({256, 256});
        if (i == 0) {
            button->pressed.connect(level, [level] { level->_BtnLeftPressed(); });
            button->released.connect(level, [level] { level->_BtnLeftReleased(); });
        } else {
            button->pressed.connect(level, [level] { level->_BtnRightPressed(); });
            button->released.connect(level, [level] { level->_BtnRightReleased(); });
        }
    }
}

// A label whose text is a translation code (the language selector reloads it).
TranslatableLabel* addTrLabel(engine::Node* parent, std::string name, std::string code, Vector2 at,
                              Vector2 size, const char* preset, engine::Color color,
                              engine::HAlign align = engine::HAlign::CENTER) {
    auto* label = add<TranslatableLabel>(parent, std::move(name));
    label->translation_code = std::move(code);
    label->font_color = color;
    label->setPosition(at);
    label->setSize(size);
    // Only the height is a floor: the width follows the box it is laid into.
    label->setMinSize({0, size.y});
    label->align = align;
    label->valign = engine::VAlign::CENTER;
    label->mouseFilter = engine::MouseFilter::IGNORE;
    label->addToGroup("pux-font");
    label->addToGroup("translatable");
    label->addToGroup(preset);
    return label;
}

// A button whose own text is translated (the menus' `BtnMenu`).
TranslatableButton* addTrButton(engine::Node* parent, std::string name, std::string code, Vector2 size) {
    auto* button = add<TranslatableButton>(parent, std::move(name));
    button->translation_code = std::move(code);
    button->setMinSize({0, size.y});
    button->setSize(size);
    button->addToGroup("pux-font");
    button->addToGroup("translatable");
    button->addToGroup("UI_LG");
    return button;
}

// A button whose text is a translated child `Label`, so the label can be
// recoloured on its own.
engine::Button* addTrLabelledButton(engine::Node* parent, std::string name, std::string code, Vector2 size) {
    auto* button = add<engine::Button>(parent, std::move(name));
    button->setMinSize({0, size.y});
    button->setSize(size);
    auto* label =
        addTrLabel(button, "Label", std::move(code), {0, 0}, size, "UI_LG", engine::Color{1, 1, 1, 1});
    label->setAnchorsPreset(engine::Control::LayoutPreset::FULL_RECT);
    return button;
}

// The purple the vanilla screens write their captions in.
const engine::Color CAPTION_COLOR = engine::Color::fromHtml("#735bc7");

void addPauseMenu(LevelController* level, engine::Node* gui) {
    auto* menu = add<engine::Panel>(gui, "PauseMenu");
    menu->theme = engine::Theme::load("resources/main_menu.json");
    // Room in the body for the taller CJK lines and the hint wrapped on a
    // 20:9 phone; the lane buttons under the dimmed level may run beneath.
    ScreenLayout::inSafeArea(ScreenLayout::acrossScreen(menu, 330, PANEL_WIDTH, 1290));
    menu->hide();
    auto* title = add<engine::Panel>(menu, "Title");
    title->addStyleBoxOverride("panel", engine::StyleBox::load("resources/menu_title.json"));
    ScreenLayout::acrossPanel(title, PANEL_WIDTH, -70, 500, 140);
    auto* titleLabel =
        addTrLabel(title, "Label", "PM_TITLE", {0, 0}, {500, 130}, "UI_LG", engine::Color{1, 1, 1, 1});
    titleLabel->setAnchors(0, 0, 1, 0);
    titleLabel->setOffsets(0, 0, 0, 130);
    auto* body = add<engine::VBoxContainer>(menu, "Body");
    ScreenLayout::acrossPanel(body, PANEL_WIDTH, 110, 660, 1040);
    // The room the longest language needs is shared above and below the others.
    body->alignment = engine::VBoxContainer::Alignment::CENTER;
    struct SliderRow {
        const char* key;
        const char* code;
    };
    const SliderRow sliders[3] = {{SettingTable::BGM_VOLUME, "SET_MUSIC"},
                                  {SettingTable::SFX_VOLUME, "SET_EFFECTS"},
                                  {SettingTable::SCROLL_SPEED, "SET_SCROLL_SPEED"}};
    for (const SliderRow& s : sliders) {
        const StoredSetting& setting = SettingTable::get(s.key);
        addTrLabel(body, std::string(setting.slider) + "Caption", s.code, {0, 0}, {660, 60}, "UI_MD",
                   CAPTION_COLOR, engine::HAlign::LEFT);
        auto* slider = add<engine::HSlider>(body, setting.slider);
        slider->theme = engine::Theme::load("resources/slider.json");
        slider->setMinSize({0, 64});
        // A fine step keeps any value the main menu stored.
        slider->setMin(setting.min);
        slider->setMax(setting.max);
        slider->setStep(0.01);
        // Where no save sets it (the tutorial), the slider shows the setting's
        // default rather than its minimum, matching the volume heard.
        slider->setValueNoSignal(setting.defaultValue.get<double>());
        slider->valueChanged.connect(
            level, [level, &setting](double v) { level->_PauseMenu_SettingSlider(setting, v); });
    }
    auto* hint = addTrLabel(body, "SpeedHint", "PM_SPEED_HINT", {0, 0}, {660, 60}, "UI_SM", CAPTION_COLOR,
                            engine::HAlign::LEFT);
    hint->autowrap = true;
    auto* toMenu = addTrButton(body, "BtnMenu", "BTN_MENU", {660, 120});
    toMenu->pressed.connect(level, [level] { level->_PauseMenu_BtnMenu(); });
    auto* restart = addTrLabelledButton(body, "BtnRestart", "BTN_RESTART", {660, 120});
    restart->pressed.connect(level, [level] { level->_PauseMenu_BtnRestart(); });
    auto* resume = addTrLabelledButton(body, "BtnContinue", "BTN_CONTINUE", {660, 120});
    resume->pressed.connect(level, [level] { level->_PauseMenu_BtnContinue(); });
}

void addEndScreen(LevelController* level, engine::Node* gui) {
    auto* end = add<engine::Control>(gui, "EndScreen");
    end->theme = engine::Theme::load("resources/main_menu.json");
    end->mouseFilter = engine::MouseFilter::IGNORE;
    ScreenLayout::inSafeArea(end)->setAnchorsPreset(engine::Control::LayoutPreset::FULL_RECT);
    end->hide();
    // The glow is as wide as the screen where the screen is narrower than it.
    auto* light = addImage(end, "VictoryLight", "sprites/gui/in_game/victory_light.png", {0, 0});
    light->expand = true;
    light->stretch = engine::TextureRect::Stretch::KEEP_ASPECT_CENTERED;
    ScreenLayout::across(light, 140, 1000, 1000, 0);
    light->hide();
    // Above the panel: the records just won may not outlast the game.
    add<SaveNotice>(end, 760.f, "UI_SM")->setPosition({W / 2 - 380, 180});
    auto* panel = add<engine::Panel>(end, "Panel");
    // Its foot ends clear above the hit line, whose colour would otherwise run on into the panel's rim.
    ScreenLayout::acrossScreen(panel, 280, PANEL_WIDTH, 1300);
    // A long track name takes two lines.
    auto* header = addLabel(panel, "Header", "", {0, 0}, {760, 180});
    ScreenLayout::acrossPanel(header, PANEL_WIDTH, 16, 760, 180);
    header->addToGroup("UI_LG");
    header->addColorOverride("font_color", CAPTION_COLOR);
    header->autowrap = true;
    for (const char* caption : {"WinCaption", "LoseCaption"}) {
        auto* image = addImage(panel, caption,
                               caption[0] == 'W' ? "sprites/gui/in_game/stage_complete.png"
                                                 : "sprites/gui/in_game/stage_failed.png",
                               {0, 0});
        // Narrower than its art on a narrow panel, in proportion.
        image->expand = true;
        image->stretch = engine::TextureRect::Stretch::KEEP_ASPECT_CENTERED;
        ScreenLayout::acrossPanel(image, PANEL_WIDTH, 196, 720, 170);
        image->hide();
    }
    // Centred images, so they grow out of their middle as they scale in.
    const Vector2 starAt[3] = {{250, 475}, {420, 455}, {590, 475}};
    for (int i = 0; i < 3; ++i) {
        auto* star =
            add<engine::Sprite>(panel, "Star" + std::to_string(i + 1), "sprites/gui/in_game/star.png");
        star->position = starAt[i];
        // An unearned star shows as a faint outline of itself.
        star->modulate.a = 0.25f;
    }
    ScreenLayout::acrossPanel(
        addTrLabel(panel, "AccuracyCaption", "ES_ACCURACY", {40, 560}, {760, 72}, "UI_MD", CAPTION_COLOR),
        PANEL_WIDTH, 560, 760, 72);
    auto* score = addLabel(panel, "AccuracyScore", "", {40, 630}, {760, 150});
    ScreenLayout::acrossPanel(score, PANEL_WIDTH, 630, 760, 150);
    score->addToGroup("UI_XL");
    score->addColorOverride("font_color", CAPTION_COLOR);
    // Under the accuracy: the mean timing and its spread (a win only).
    auto* timing = addLabel(panel, "TimingScore", "", {40, 770}, {760, 70});
    ScreenLayout::acrossPanel(timing, PANEL_WIDTH, 770, 760, 70);
    timing->addToGroup("UI_SM");
    timing->addColorOverride("font_color", CAPTION_COLOR);
    timing->hide();
    // The decorative cat cheers or is stunned between the score (and the
    // timing line under it) and the buttons, its ears clear of the line.
    std::unique_ptr<CatDummy> dummy = buildCatDummyScene();
    dummy->setName("CatDummy");
    dummy->mode = CatDummy::WIN_SCREEN;
    dummy->position = {420, 1080};
    dummy->scale = {0.8f, 0.8f};
    panel->addChild(std::move(dummy));
    // Two buttons side by side, each half the panel less the margins.
    auto* restart = addTrLabelledButton(panel, "BtnRestart", "BTN_RESTART", {360, 120});
    restart->setAnchors(0, 0, 0.5f, 0);
    restart->setOffsets(40, 1140, -20, 1260);
    restart->pressed.connect(level, [level] { level->_PauseMenu_BtnRestart(); });
    auto* toMenu = addTrButton(panel, "BtnMenu", "BTN_MENU", {360, 120});
    toMenu->setAnchors(0.5f, 0, 1, 0);
    toMenu->setOffsets(20, 1140, -40, 1260);
    toMenu->pressed.connect(level, [level] { level->_PauseMenu_BtnMenu(); });
}

void addGui(LevelController* level) {
    auto* gui = level->addChild(std::make_unique<engine::CanvasLayer>(LevelController::Paths::GUI, 1));

    // The live accuracy, top right; "100%" until the first note is judged.
    auto* accuracy = addLabel(gui, "Label", "100%", {W - 340, 60}, {300, 90}, engine::HAlign::RIGHT);
    accuracy->addToGroup("UI_MD");
    ScreenLayout::inSafeArea(accuracy)->setAnchors(1, 0, 1, 0);
    accuracy->setOffsets(-340, 60, -40, 150);

    // The top bar: the HP bar at the left, the pause button in the middle.
    auto* gameGui = add<engine::Control>(gui, "GameGUI");
    gameGui->mouseFilter = engine::MouseFilter::IGNORE;
    ScreenLayout::inSafeArea(gameGui)->setAnchors(0, 0, 1, 0);
    gameGui->setOffsets(0, 0, 0, 200);
    auto* pauseButton = add<engine::TextureButton>(gameGui, "BtnPause");
    pauseButton->textureNormal =
        engine::TextureCache::instance().load("sprites/gui/in_game/pause_button.png");
    pauseButton->texturePressed =
        engine::TextureCache::instance().load("sprites/gui/in_game/pause_button_pressed.png");
    pauseButton->setAnchors(0.5f, 0, 0.5f, 0);
    pauseButton->setOffsets(-56, 40, 56, 152);
    pauseButton->pressed.connect(level, [level] { level->_GUI_BtnPause(); });
    addHPBar(gameGui);

    // The grade pops up over the hit line, the streak above it.
    // Under the good and ok marks, "early" or "late"; it fades with its mark.
    for (auto [name, texture, pop] : {std::tuple{"HitOk", "sprites/gui/in_game/hit_ok.png", 1.15},
                                      std::tuple{"HitGood", "sprites/gui/in_game/hit_good.png", 1.2}}) {
        auto* mark = addMark(gui, name, texture, pop, 1400);
        auto* timing = addLabel(mark, "Timing", "", {-200, 70}, {400, 70});
        timing->addToGroup("UI_SM");
        timing->hide();
    }
    addMark(gui, "HitPerfect", "sprites/gui/in_game/hit_perfect.png", 1.3, 1400);
    auto* counter = addMark(gui, "RowCounter", "sprites/gui/in_game/row_counter.png", 1.1, 1230);
    auto* streak = addLabel(counter, "Label", "0", {-110, -70}, {220, 140});
    streak->addToGroup("UI_LG");
    // Dark on the light badge.
    streak->addColorOverride("font_color", engine::Color::fromHtml("#2b1d3a"));

    addLaneButtons(level, gui);

    // Above the play, below the menus: swallows touches while shown.
    auto* blocker = add<engine::ColorRect>(gui, "InputBlocker");
    blocker->color = engine::Color{0, 0, 0, 1};
    blocker->setAnchorsPreset(engine::Control::LayoutPreset::FULL_RECT);
    blocker->mouseFilter = engine::MouseFilter::STOP;
    blocker->hide();

    addSweepLabel(gui, "ContentPar", "Content", 620, "UI_XL");
    addSweepLabel(gui, "LevelPar", "Level", 860, "UI_LG");
    addSweepLabel(gui, "DifficultyPar", "Difficulty", 1100, "UI_XL");

    addPauseMenu(level, gui);
    addEndScreen(level, gui);
}

} // namespace

std::unique_ptr<LevelController> buildLevelControllerScene(std::unique_ptr<LevelController> root) {
    std::unique_ptr<LevelController> level = root ? std::move(root) : std::make_unique<LevelController>();
    LevelController* lv = level.get();

    auto* camera = add<GameCamera>(lv, LevelController::Paths::CAMERA);
    camera->current = true;
    addCameraShake(lv);

    // The hit line: its top is the line every window is measured from.
    auto* line = add<engine::HSeparator>(lv, LevelController::Paths::HIT_LINE);
    // The vanilla look; the hell set-up swaps in its own style.
    line->addStyleBoxOverride("separator", engine::StyleBox::line(engine::Color::fromHtml("#735bc7"), 6));
    line->setPosition({0, HIT_LINE_Y});
    line->setAnchors(0, 0, 1, 0);
    line->setOffsets(0, HIT_LINE_Y, 0, HIT_LINE_Y + 8);

    auto cat = buildCatScene();
    cat->setName(LevelController::Paths::CAT);
    lv->addChild(std::move(cat));

    addSound(lv, LevelController::Paths::TRACK_PLAYER, "", "MUS");
    auto* sfx = add<engine::Node>(lv, "SFX");
    addSound(sfx, "HitSound", "sounds/hit.mp3", "SFX");
    addSound(sfx, "FailSound", "sounds/fail.mp3", "SFX");
    addSound(lv, "LoseSound", "sounds/lose.mp3", "SFX");
    addSound(lv, "Ovations", "sounds/ovations.mp3", "SFX");
    addSound(lv, "Pop", "sounds/pop.mp3", "SFX");

    auto* winTimer = add<engine::Timer>(lv, LevelController::Paths::WIN_TIMER);
    winTimer->oneShot = true;
    winTimer->waitTime = 2.0;
    winTimer->timeout.connect(lv, [lv] { lv->_WinTimer_Timeout(); });
    auto* hpTween = add<engine::Tween>(lv, LevelController::Paths::HP_TWEEN);
    hpTween->tweenCompleted.connect(
        lv, [lv](engine::Node* object, const std::string& key) { lv->_HPTween_Completed(object, key); });
    auto* startTween = add<engine::Tween>(lv, "StartTween");
    startTween->tweenAllCompleted.connect(lv, [lv] { lv->_StartTween_AllCompleted(); });
    add<engine::Tween>(lv, "EventTween");

    addGui(lv);
    PUXFontManager::giveDesignFonts(*level);
    return level;
}

// ---- Helpers of the level's code that touch its widgets --------------------

void LevelController::updateAccuracyLabel() {
    if (auto* label = getNodeOrNull<engine::Label>(Paths::ACCURACY_LABEL)) {
        label->setText(accuracyText(score / expiredNotes));
    }
}

void LevelController::setButtonDisabled(engine::Node* button, bool disabled) {
    if (auto* b = dynamic_cast<engine::BaseButton*>(button)) {
        b->setDisabled(disabled);
    }
}

} // namespace tumblepaw
