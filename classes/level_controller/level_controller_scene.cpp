#include "classes/level_controller/level_controller_scene.h"

#include "classes/cat/cat_scene.h"
#include "classes/level_controller/game_camera.h"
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
#include "engine/gui/texture_button.h"
#include "engine/gui/texture_rect.h"
#include "engine/gui/touch_button.h"
#include "engine/gui/v_box_container.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/sprite.h"
#include "engine/servers/audio_stream.h"

#include "classes/level_controller/accuracy_text.h"

namespace tumblepaw {

namespace {

using engine::Vector2;

// The portrait layout the scene is drawn for; the set-up re-places what
// follows the viewport's width.
constexpr float W = 1080;
constexpr float H = 1920;
constexpr float HIT_LINE_Y = 1600;
constexpr float LANE_BUTTON_Y = 1652;

template <class T, class... Args> T* add(engine::Node* parent, Args&&... args) {
    return parent->addChild(std::make_unique<T>(std::forward<Args>(args)...));
}

engine::AudioStreamPlayer* addSound(engine::Node* parent, std::string name, std::string_view file,
                                    std::string bus) {
    auto* player = add<engine::AudioStreamPlayer>(parent);
    player->setName(std::move(name));
    player->setBus(std::move(bus));
    if (!file.empty()) {
        player->setStream(engine::AudioStream::fromFile(file));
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

engine::Button* addButton(engine::Node* parent, std::string name, std::string text, Vector2 size) {
    auto* button = add<engine::Button>(parent, std::move(name), std::move(text));
    button->setMinSize(size);
    button->addToGroup("pux-font");
    return button;
}

// A button whose text sits in a child `Label` (so the label can be
// translated and recoloured on its own).
engine::Button* addLabelledButton(engine::Node* parent, std::string name, std::string text, Vector2 size) {
    auto* button = addButton(parent, std::move(name), "", size);
    auto* label = addLabel(button, "Label", std::move(text), {0, 0}, size);
    label->mouseFilter = engine::MouseFilter::IGNORE;
    return button;
}

engine::TextureRect* addImage(engine::Node* parent, std::string name, std::string_view texture, Vector2 at) {
    auto* image = add<engine::TextureRect>(parent, std::move(name));
    image->texture = engine::TextureCache::instance().load(texture);
    image->setPosition(at);
    return image;
}

// "RESET" puts a mark out of sight; "poof" pops it in and fades it out.
void addMarkAnimations(engine::Node* mark, double popScale) {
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
    poof.addKey(py, 0, 1380.0, engine::Trans::SINE, engine::Ease::OUT);
    poof.addKey(py, 0.6, 1340.0);
    player->addAnimation(std::move(poof));
}

engine::Sprite* addMark(engine::Node* gui, std::string name, std::string_view texture, double popScale) {
    auto* mark = add<engine::Sprite>(gui, std::move(name), texture);
    mark->position = {W / 2, 1380};
    mark->modulate.a = 0;
    addMarkAnimations(mark, popScale);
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

engine::Control* addSweepLabel(engine::Node* gui, std::string parName, std::string labelName, float y) {
    auto* par = add<engine::Control>(gui, std::move(parName));
    par->mouseFilter = engine::MouseFilter::IGNORE;
    par->setPosition({W + 400, y});
    par->setSize({800, 160});
    auto* label = addLabel(par, std::move(labelName), "", {-400, 0}, {800, 160});
    label->autowrap = true;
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
    for (int i = 0; i < 2; ++i) {
        auto* button = add<engine::TouchButton>(gui, lanes[i].name);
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

void addPauseMenu(LevelController* level, engine::Node* gui) {
    auto* menu = add<engine::Panel>(gui, "PauseMenu");
    menu->setPosition({W / 2 - 400, 460});
    menu->setSize({800, 1000});
    menu->hide();
    auto* title = add<engine::Panel>(menu, "Title");
    title->setPosition({100, -70});
    title->setSize({600, 140});
    addLabel(title, "Label", "PAUSE", {0, 0}, {600, 140});
    auto* body = add<engine::VBoxContainer>(menu, "Body");
    body->setPosition({80, 110});
    body->setSize({640, 840});
    const char* sliders[3][2] = {
        {"BGMSlider", "MUSIC"}, {"SFXSlider", "EFFECTS"}, {"ScrollSpeedSlider", "SPEED"}};
    for (const auto& s : sliders) {
        addLabel(body, std::string(s[0]) + "Caption", s[1], {0, 0}, {640, 60}, engine::HAlign::LEFT);
        auto* slider = add<engine::HSlider>(body, s[0]);
        slider->setMinSize({640, 64});
        slider->setMin(0);
        slider->setMax(1);
        slider->setStep(0.05);
    }
    auto* bgm = body->getNode<engine::HSlider>("BGMSlider");
    bgm->valueChanged.connect(level, [level](double v) { level->_PauseMenu_BGMSlider(v); });
    auto* sfx = body->getNode<engine::HSlider>("SFXSlider");
    sfx->valueChanged.connect(level, [level](double v) { level->_PauseMenu_SFXSlider(v); });
    auto* speed = body->getNode<engine::HSlider>("ScrollSpeedSlider");
    speed->valueChanged.connect(level, [level](double v) { level->_PauseMenu_ScrollSpeedSlider(v); });
    auto* toMenu = addButton(body, "BtnMenu", "MENU", {640, 110});
    toMenu->pressed.connect(level, [level] { level->_PauseMenu_BtnMenu(); });
    auto* restart = addLabelledButton(body, "BtnRestart", "RESTART", {640, 110});
    restart->pressed.connect(level, [level] { level->_PauseMenu_BtnRestart(); });
    auto* resume = addLabelledButton(body, "BtnContinue", "CONTINUE", {640, 110});
    resume->pressed.connect(level, [level] { level->_PauseMenu_BtnContinue(); });
}

void addEndScreen(LevelController* level, engine::Node* gui) {
    auto* end = add<engine::Control>(gui, "EndScreen");
    end->mouseFilter = engine::MouseFilter::IGNORE;
    end->setPosition({0, 0});
    end->setSize({W, H});
    end->hide();
    auto* light = addImage(end, "VictoryLight", "sprites/gui/in_game/victory_light.png", {W / 2 - 500, 260});
    light->hide();
    auto* panel = add<engine::Panel>(end, "Panel");
    panel->setPosition({W / 2 - 420, 420});
    panel->setSize({840, 1080});
    addLabel(panel, "Header", "", {40, 40}, {760, 100});
    auto* win = addImage(panel, "WinCaption", "sprites/gui/in_game/stage_complete.png", {60, 150});
    win->hide();
    auto* lose = addImage(panel, "LoseCaption", "sprites/gui/in_game/stage_failed.png", {60, 150});
    lose->hide();
    const float starX[3] = {165, 335, 505};
    for (int i = 0; i < 3; ++i) {
        auto* star = addImage(panel, "Star" + std::to_string(i + 1), "sprites/gui/in_game/star.png",
                              {starX[i], i == 1 ? 360.0f : 400.0f});
        // An unearned star shows as a faint outline of itself.
        star->modulate.a = 0.25f;
    }
    addLabel(panel, "AccuracyScore", "", {40, 590}, {760, 110});
    // The decorative cat of the end screen; the scenery's class takes its place.
    auto* catDummy = add<engine::Node2D>(panel, "CatDummy");
    catDummy->position = {420, 820};
    auto* restart = addLabelledButton(panel, "BtnRestart", "RESTART", {360, 110});
    restart->setPosition({40, 940});
    restart->pressed.connect(level, [level] { level->_PauseMenu_BtnRestart(); });
    auto* toMenu = addButton(panel, "BtnMenu", "MENU", {360, 110});
    toMenu->setPosition({440, 940});
    toMenu->pressed.connect(level, [level] { level->_PauseMenu_BtnMenu(); });
}

void addGui(LevelController* level) {
    auto* gui = level->addChild(std::make_unique<engine::CanvasLayer>(LevelController::Paths::GUI, 1));

    // The live accuracy, top right; "100%" until the first note is judged.
    addLabel(gui, "Label", "100%", {W - 340, 60}, {300, 90}, engine::HAlign::RIGHT);

    auto* gameGui = add<engine::Control>(gui, "GameGUI");
    gameGui->mouseFilter = engine::MouseFilter::IGNORE;
    gameGui->setSize({W, 200});
    auto* pauseButton = add<engine::TextureButton>(gameGui, "BtnPause");
    pauseButton->textureNormal =
        engine::TextureCache::instance().load("sprites/gui/in_game/pause_button.png");
    pauseButton->texturePressed =
        engine::TextureCache::instance().load("sprites/gui/in_game/pause_button_pressed.png");
    pauseButton->setPosition({W / 2 - 56, 40});
    pauseButton->setSize({112, 112});
    pauseButton->pressed.connect(level, [level] { level->_GUI_BtnPause(); });
    addHPBar(gameGui);

    addMark(gui, "HitOk", "sprites/gui/in_game/hit_ok.png", 1.15);
    addMark(gui, "HitGood", "sprites/gui/in_game/hit_good.png", 1.2);
    addMark(gui, "HitPerfect", "sprites/gui/in_game/hit_perfect.png", 1.3);
    auto* counter = addMark(gui, "RowCounter", "sprites/gui/in_game/row_counter.png", 1.1);
    counter->position = {W / 2, 1200};
    addLabel(counter, "Label", "0", {-110, -70}, {220, 140});

    addLaneButtons(level, gui);

    // Above the play, below the menus: swallows touches while shown.
    auto* blocker = add<engine::ColorRect>(gui, "InputBlocker");
    blocker->color = engine::Color{0, 0, 0, 1};
    blocker->setAnchorsPreset(engine::Control::LayoutPreset::FULL_RECT);
    blocker->mouseFilter = engine::MouseFilter::STOP;
    blocker->hide();

    addSweepLabel(gui, "ContentPar", "Content", 620);
    addSweepLabel(gui, "LevelPar", "Level", 860);
    addSweepLabel(gui, "DifficultyPar", "Difficulty", 1100);

    addPauseMenu(level, gui);
    addEndScreen(level, gui);
}

} // namespace

std::unique_ptr<LevelController> makeLevelControllerScene() {
    auto level = std::make_unique<LevelController>();
    LevelController* lv = level.get();

    auto* camera = add<GameCamera>(lv, LevelController::Paths::CAMERA);
    camera->current = true;
    addCameraShake(lv);

    // The hit line: its top is the line every window is measured from.
    auto* line = add<engine::HSeparator>(lv, LevelController::Paths::HIT_LINE);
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
