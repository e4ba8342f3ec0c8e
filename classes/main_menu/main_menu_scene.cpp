#include "classes/main_menu/main_menu_scene.h"

#include "apps/pux-font-manager/pux_font_manager.h"
#include "classes/cat_dummy/cat_dummy_scene.h"
#include "classes/control_props/control_props.h"
#include "classes/control_props/screen_layout.h"
#include "classes/global/setting_table.h"
#include "classes/global/world_table.h"
#include "classes/save_notice/save_notice.h"
#include "engine/core/tween.h"
#include "engine/gui/gui.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/sprite.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/servers.h"

#include <algorithm>

namespace tumblepaw {

namespace {

using engine::Color;
using engine::Control;
using engine::Vector2;
using Preset = Control::LayoutPreset;

const Color WHITE{1, 1, 1, 1};

// The scene wears the home world; the menu's theme switch changes it.
Color worldColor() {
    return WorldTable::home().worldColor();
}

// Centres a control on its screen, `y` from the top, `width` x `height`
// where the screen has room, narrower with the screen's margins where not.
template <class T> T* centred(T* control, float y, float width, float height) {
    return ScreenLayout::acrossScreen(control, y, width, height);
}

// The level list's least room at each side.
constexpr float LIST_MARGIN = 20;

// The cards' design width.
constexpr float CARD_WIDTH = 880;

// Centres a control on a card, with the card's margins at its design width.
template <class T> T* onCard(T* control, float y, float width, float height) {
    return ScreenLayout::acrossPanel(control, CARD_WIDTH, y, width, height);
}

// A row's part on a card that keeps `left` and `right` free at the card's
// sides, so it narrows with the card.
template <class T> T* onCardBetween(T* control, float y, float left, float right, float height) {
    control->setAnchors(0, 0, 1, 0);
    control->setOffsets(left, y, -right, y + height);
    return control;
}

// A row's part `width` wide at the right of a card, `right` in from its side.
template <class T> T* onCardRight(T* control, float y, float width, float right, float height) {
    control->setAnchors(1, 0, 1, 0);
    control->setOffsets(-right - width, y, -right, y + height);
    return control;
}

template <class T, class... Args> T* add(engine::Node* parent, Args&&... args) {
    return parent->addChild(std::make_unique<T>(std::forward<Args>(args)...));
}

// A text control that takes the language's font of size `preset`.
void fontGroups(Control* control, const char* preset) {
    control->addToGroup("pux-font");
    control->addToGroup(preset);
}

// A translatable label in the world colour.
TranslatableLabel* addText(engine::Node* parent, std::string name, std::string code, const char* preset,
                           engine::HAlign align = engine::HAlign::CENTER, Color color = worldColor()) {
    auto* label = add<TranslatableLabel>(parent, std::move(name));
    label->translation_code = std::move(code);
    label->font_color = color;
    label->align = align;
    label->valign = engine::VAlign::CENTER;
    label->mouseFilter = engine::MouseFilter::IGNORE;
    fontGroups(label, preset);
    if (!label->translation_code.empty()) {
        label->addToGroup("translatable");
    }
    return label;
}

// A translatable button with white text on the theme's button face.
TranslatableButton* addButton(engine::Node* parent, std::string name, std::string code, const char* preset,
                              MainMenu* menu, void (MainMenu::*handler)()) {
    auto* button = add<TranslatableButton>(parent, std::move(name));
    button->translation_code = std::move(code);
    button->font_color = WHITE;
    fontGroups(button, preset);
    button->addToGroup("translatable");
    button->pressed.connect(menu, [menu, handler] { (menu->*handler)(); });
    return button;
}

// A screen: the whole viewport, in its own group and "mm_screen".
Control* addScreen(MainMenu* menu, std::string name, const char* group, bool shown) {
    // Clear of the display's cut-outs; the backgrounds behind still fill it.
    auto* screen = ScreenLayout::inSafeArea(add<Control>(menu, std::move(name)));
    screen->setAnchorsPreset(Preset::FULL_RECT);
    screen->mouseFilter = engine::MouseFilter::IGNORE;
    screen->addToGroup(group);
    screen->addToGroup("mm_screen");
    screen->visible = shown;
    return screen;
}

// The ribbon with the screen's title; its label is `TitlePanel/Label`.
engine::Label* addTitle(Control* screen, std::string code, float height = 170) {
    auto* panel = centred(add<engine::Panel>(screen, "TitlePanel"), 110, 760, height);
    panel->addToGroup("title_panel");
    panel->addStyleBoxOverride("panel", engine::StyleBox::load("resources/menu_title.json"));
    panel->mouseFilter = engine::MouseFilter::IGNORE;
    auto* label = addText(panel, "Label", std::move(code), "UI_LG", engine::HAlign::CENTER, WHITE);
    label->setAnchorsPreset(Preset::FULL_RECT);
    label->setOffsets(60, 10, -60, -22);
    label->autowrap = true;
    return label;
}

// A cream card behind a screen's controls.
engine::Panel* addCard(Control* screen, float y, float width, float height) {
    auto* card = centred(add<engine::Panel>(screen, "Card"), y, width, height);
    card->mouseFilter = engine::MouseFilter::IGNORE;
    return card;
}

void buildMain(MainMenu* menu) {
    Control* screen = addScreen(menu, "Main", "main", true);

    auto* logo = centred(add<engine::TextureRect>(screen, "Logo"), 120, 800, 380);
    logo->texture = engine::TextureCache::instance().load("sprites/gui/main_menu/logo.png");
    logo->expand = true;
    logo->stretch = engine::TextureRect::Stretch::KEEP_ASPECT_CENTERED;

    // The cat that hops when pressed; the menu keeps it in the middle.
    std::unique_ptr<CatDummy> cat = buildCatDummyScene();
    cat->setName("CatDummy");
    cat->mode = CatDummy::MAIN_MENU;
    cat->position = {540, 1030};
    cat->scale = {1.7f, 1.7f};
    screen->addChild(std::move(cat));

    // The buttons stand on the foot of the screen, the logo hangs from its top.
    const auto fromFoot = [](auto* control, float y, float width, float height) {
        return ScreenLayout::acrossScreenFromFoot(control, y, width, height);
    };
    fromFoot(addButton(screen, "BtnPlay", "BTN_PLAY", "UI_XL", menu, &MainMenu::_Main_BtnPlay), 1110, 620,
             190);
    fromFoot(addButton(screen, "BtnSettings", "MM_SETTINGS", "UI_MD", menu, &MainMenu::_Main_BtnSettings),
             1340, 620, 140);
    fromFoot(addButton(screen, "BtnRate", "MM_RATE", "UI_MD", menu, &MainMenu::_Main_BtnRate), 1510, 620,
             140);

    auto* selector = fromFoot(add<engine::OptionButton>(screen, "LanguageSelector"), 1700, 620, 120);
    for (const char* code : {"LANG_EN_US", "LANG_JA_JP", "LANG_RU_RU", "LANG_ZH_CN", "LANG_VI_VN"}) {
        // Each language under its own name, whatever the language shown.
        selector->addItem(engine::servers().translation.tr(code));
    }
    selector->select(0);
    selector->theme = engine::Theme::load("resources/selector_theme.json");
    for (const char* slot : {"font_color", "font_color_hover", "font_color_pressed"}) {
        selector->addColorOverride(slot, worldColor());
    }
    selector->itemSelected.connect(menu, [menu](int index) { menu->_Main_LanguageSelector(index); });
}

// An on/off row of a card: its caption, and a tick box at the row's end,
// each kept that far from its side of the card. The box is drawn in the text
// colour: the world's, to show on the card.
engine::CheckBox* addSwitchRow(engine::Panel* card, const std::string& name, const char* caption, float y) {
    onCardBetween(addText(card, name + "Caption", caption, "UI_MD", engine::HAlign::LEFT), y, 70, 210, 90);
    auto* box = onCardRight(add<engine::CheckBox>(card, name), y, 110, 70, 90);
    for (const char* slot : {"font_color", "font_color_hover", "font_color_pressed", "font_color_focus"}) {
        box->addColorOverride(slot, worldColor());
    }
    return box;
}

void buildSettings(MainMenu* menu) {
    Control* screen = addScreen(menu, "Settings", "settings", false);
    addTitle(screen, "SET_TITLE");

    engine::Panel* card = addCard(screen, 360, CARD_WIDTH, 1180);
    struct SliderRow {
        const char* key;
        const char* caption;
    };
    const SliderRow rows[] = {
        {SettingTable::BGM_VOLUME, "SET_MUSIC"},
        {SettingTable::SFX_VOLUME, "SET_EFFECTS"},
        {SettingTable::SCROLL_SPEED, "SET_SCROLL_SPEED"},
    };
    float y = 50;
    for (const SliderRow& row : rows) {
        const StoredSetting& setting = SettingTable::get(row.key);
        onCard(addText(card, std::string(setting.slider) + "Caption", row.caption, "UI_MD",
                       engine::HAlign::LEFT),
               y, 740, 70);
        auto* slider = onCard(add<engine::HSlider>(card, setting.slider), y + 90, 740, 72);
        slider->setMin(setting.min);
        slider->setMax(setting.max);
        slider->setStep(0.05);
        slider->setValueNoSignal(setting.defaultValue.get<double>());
        slider->theme = engine::Theme::load("resources/slider.json");
        slider->valueChanged.connect(menu,
                                     [menu, &setting](double v) { menu->_Settings_Slider(setting, v); });
        y += 180;
    }
    auto* calm = addSwitchRow(card, "CalmEffects", "SET_CALM_EFFECTS", y + 20);
    calm->toggled.connect(menu, [menu](bool on) { menu->_Settings_CalmEffects(on); });
    onCard(addButton(card, "BtnControls", "SET_CONTROLS", "UI_MD", menu, &MainMenu::_Settings_BtnControls),
           y + 140, 520, 130);
    onCard(addButton(card, "BtnTiming", "SET_TIMING", "UI_MD", menu, &MainMenu::_Settings_BtnTiming), y + 290,
           520, 130);
    onCard(addButton(card, "BtnCredits", "SET_CREDITS", "UI_MD", menu, &MainMenu::_Settings_BtnCredits),
           y + 440, 520, 130);

    centred(addButton(screen, "BtnBack", "BTN_BACK", "UI_MD", menu, &MainMenu::_Settings_BtnBack), 1560, 460,
            140);
}

// The lanes' keys: for each lane its keys and a button to choose new ones,
// the line that asks for keys while they are being chosen, and Reset.
void buildControls(MainMenu* menu) {
    Control* screen = addScreen(menu, "Controls", "controls", false);
    addTitle(screen, "CONTROLS_TITLE");
    engine::Panel* card = addCard(screen, 360, CARD_WIDTH, 1110);
    struct LaneRow {
        const char* name;
        const char* caption;
        void (MainMenu::*handler)();
    };
    const LaneRow rows[] = {
        {"Left", "CONTROLS_LEFT_LANE", &MainMenu::_Controls_BtnBindLeft},
        {"Right", "CONTROLS_RIGHT_LANE", &MainMenu::_Controls_BtnBindRight},
    };
    float y = 50;
    for (const LaneRow& row : rows) {
        const std::string name = row.name;
        onCard(addText(card, name + "Caption", row.caption, "UI_MD", engine::HAlign::LEFT), y, 740, 70);
        // The key names are the platform's own, the same in every language.
        onCardBetween(addText(card, name + "Keys", "", "UI_MD", engine::HAlign::LEFT), y + 80, 70, 400, 120);
        onCardRight(addButton(card, "BtnBind" + name, "CONTROLS_CHANGE", "UI_MD", menu, row.handler), y + 80,
                    310, 70, 120);
        y += 280;
    }
    auto* ask = onCard(addText(card, "Ask", "CONTROLS_PRESS_KEYS", "UI_SM"), y, 740, 160);
    ask->autowrap = true;
    ask->visible = false;
    onCard(addButton(card, "BtnReset", "CONTROLS_RESET", "UI_MD", menu, &MainMenu::_Controls_BtnReset),
           y + 220, 520, 140);
    centred(addButton(screen, "BtnBack", "BTN_BACK", "UI_MD", menu, &MainMenu::_Controls_BtnBack), 1560, 460,
            140);
}

// The timing offset: its slider with the value in milliseconds, the line
// that tells how to calibrate (then the taps counted, then the outcome), and
// Calibrate, which starts the click track.
void buildTiming(MainMenu* menu) {
    Control* screen = addScreen(menu, "Timing", "timing", false);
    addTitle(screen, "TIMING_TITLE");
    engine::Panel* card = addCard(screen, 360, CARD_WIDTH, 1110);
    const StoredSetting& setting = SettingTable::get(SettingTable::TIMING_OFFSET);
    onCardBetween(addText(card, "TimingCaption", "TIMING_OFFSET", "UI_MD", engine::HAlign::LEFT), 50, 70, 330,
                  70);
    // Numbers and "ms" read the same in every language.
    onCardRight(addText(card, "TimingValue", "", "UI_MD", engine::HAlign::RIGHT), 50, 250, 70, 70);
    auto* slider = onCard(add<engine::HSlider>(card, "TimingSlider"), 140, 740, 72);
    slider->setMin(setting.min);
    slider->setMax(setting.max);
    slider->setStep(1);
    slider->setValueNoSignal(setting.defaultValue.get<double>());
    slider->theme = engine::Theme::load("resources/slider.json");
    slider->valueChanged.connect(menu, [menu](double v) { menu->_Timing_Slider(v); });
    auto* status = onCard(addText(card, "Status", "TIMING_HOW", "UI_SM"), 270, 740, 420);
    status->autowrap = true;
    onCard(
        addButton(card, "BtnCalibrate", "TIMING_CALIBRATE", "UI_MD", menu, &MainMenu::_Timing_BtnCalibrate),
        730, 520, 140);
    // What the game says of the player's timing: the mean and spread after a
    // win, and early or late beside a good or ok grade. Rows built like the
    // calm effects switch of the settings card.
    float y = 780;
    for (const MainMenu::SettingsSwitch& row : MainMenu::TIMING_SWITCHES) {
        y += 100;
        auto* box = addSwitchRow(card, row.name, row.caption, y);
        const char* key = row.key;
        box->toggled.connect(menu, [menu, key](bool on) { menu->_Settings_Switch(key, on); });
    }
    centred(addButton(screen, "BtnBack", "BTN_BACK", "UI_MD", menu, &MainMenu::_Timing_BtnBack), 1560, 460,
            140);
    // The click: short and sharp, on the effects bus like the level's hits.
    auto* click = add<engine::AudioStreamPlayer>(screen);
    click->setName("Click");
    click->setBus("SFX");
    click->setStream(engine::AudioStream::fromFile("sounds/hit.mp3", "Click"));
}

void buildCredits(MainMenu* menu) {
    Control* screen = addScreen(menu, "Credits", "credits", false);
    addTitle(screen, "CREDITS_TITLE");
    engine::Panel* card = addCard(screen, 360, CARD_WIDTH, 1100);
    auto* text = addText(card, "Text", "CREDITS_TEXT", "UI_SM");
    text->setAnchorsPreset(Preset::FULL_RECT);
    text->setOffsets(70, 60, -70, -60);
    text->autowrap = true;
    centred(addButton(screen, "BtnBack", "BTN_BACK", "UI_MD", menu, &MainMenu::_Credits_BtnBack), 1560, 460,
            140);
}

void buildChooseContent(MainMenu* menu) {
    Control* screen = addScreen(menu, "ChooseContent", "choose_content", false);
    addTitle(screen, "CC_TITLE");
    // One button per world, numbered from 1, one under the other, in the
    // room between the title and Back: the cards shrink as worlds are added.
    // The caption's plate keeps its height: two lines of the tallest faces.
    const float top = 340;
    const float room = 1600 - top;
    const float slot = std::min(560.0f, room / static_cast<float>(WorldTable::all().size()));
    const float plateHeight = 156;
    const float cardHeight = std::min(360.0f, slot - plateHeight - 28);
    const float cardWidth = cardHeight * 600 / 360;
    float y = top + (slot - cardHeight - plateHeight - 16) / 2;
    int number = 1;
    for (const World& world : WorldTable::all()) {
        const std::string name = "BtnWrld" + std::to_string(number++);
        auto* button = centred(add<engine::TextureButton>(screen, name), y, cardWidth, cardHeight);
        button->textureNormal = engine::TextureCache::instance().load(world.worldCard);
        button->modulate = world.worldCardTint;
        button->expand = true;
        button->pressed.connect(menu, [menu, &world] { menu->_SelectContent_BtnWorld(world); });
        // The world's colour on the sky's own lilac is too faint to read, the thin CJK faces most of all: the
        // caption sits on a plate of the theme's panel.
        auto* plate =
            centred(add<engine::Panel>(screen, name + "Plate"), y + cardHeight + 16, 620, plateHeight);
        plate->mouseFilter = engine::MouseFilter::IGNORE;
        auto* caption = addText(plate, name + "Caption", world.worldCaption, "UI_MD");
        caption->setAnchorsPreset(Preset::FULL_RECT);
        caption->setOffsets(24, 8, -24, -8);
        y += slot;
    }
    centred(addButton(screen, "BtnBack", "BTN_BACK", "UI_MD", menu, &MainMenu::_SelectContent_BtnBack), 1620,
            460, 140);
}

std::shared_ptr<engine::StyleBox> buttonFace(const char* texture, bool pressed) {
    auto box = std::make_shared<engine::StyleBox>();
    box->type = engine::StyleBox::Type::TEXTURE;
    box->texture = engine::TextureCache::instance().load(texture);
    box->margin = pressed ? std::array<float, 4>{44, 52, 44, 44} : std::array<float, 4>{44, 44, 44, 52};
    box->contentMargin =
        pressed ? std::array<float, 4>{36, 30, 36, 26} : std::array<float, 4>{36, 24, 36, 32};
    return box;
}

void buildLevelList(MainMenu* menu) {
    Control* screen = addScreen(menu, "LevelList", "level_list", false);
    // Wide enough for the hell title's two lines.
    addTitle(screen, "", 230)->setText(WorldTable::home().listTitle);

    // Five whole buttons and the rim of the sixth, which hints at the scroll: the edge never cuts a caption.
    // Closer to the edges than the other screens' panels: the captions need the room on a 20:9 phone.
    auto* scroll = ScreenLayout::across(add<engine::ScrollContainer>(screen, "LevelScroll"), 380, 880, 1090,
                                        LIST_MARGIN);
    scroll->theme = engine::Theme::load("resources/scroll.json");
    scroll->mouseFilter = engine::MouseFilter::PASS;
    auto* box = add<engine::VBoxContainer>(scroll, "Levels");
    box->setSize({880, 0});
    // The player's own songs: where to put them while there are none, and
    // what became of the last file dropped onto the window.
    auto* notice =
        ScreenLayout::across(add<engine::Panel>(screen, "MusicNotice"), 1320, 880, 260, LIST_MARGIN);
    notice->mouseFilter = engine::MouseFilter::IGNORE;
    notice->visible = false;
    auto* noticeText = addText(notice, "Label", "", "UI_SM");
    noticeText->setAnchorsPreset(Preset::FULL_RECT);
    noticeText->setOffsets(30, 12, -30, -12);
    noticeText->autowrap = true;

    centred(addButton(screen, "BtnBack", "BTN_BACK", "UI_MD", menu, &MainMenu::_LevelList_BtnBack), 1620, 460,
            140);
    auto* hellBack =
        centred(addButton(screen, "BtnBackHell", "BTN_BACK", "UI_MD", menu, &MainMenu::_LevelList_BtnBack),
                1620, 460, 140);
    hellBack->addStyleBoxOverride("normal", buttonFace("sprites/gui/common/button_hell.png", false));
    hellBack->addStyleBoxOverride("hover", buttonFace("sprites/gui/common/button_hover_hell.png", false));
    hellBack->addStyleBoxOverride("pressed", buttonFace("sprites/gui/common/button_pressed_hell.png", true));
    hellBack->visible = false;
    // Beside Back on the player's own songs' list, where the game opens the
    // device's file chooser itself (see MainMenu::showAddSongs).
    auto* addSongs =
        addButton(screen, "BtnAddSongs", "MM_ADD_SONGS", "UI_MD", menu, &MainMenu::_LevelList_BtnAddSongs);
    addSongs->visible = false;
}

void buildLevelDetails(MainMenu* menu) {
    Control* screen = addScreen(menu, "LevelDetails", "level_details", false);
    // Tall enough for a long track name on two lines.
    addTitle(screen, "", 230);

    auto* rows = centred(add<Control>(screen, "Difficulties"), 400, 760, 780);
    rows->mouseFilter = engine::MouseFilter::IGNORE;
    struct Row {
        const char* name;
        const char* caption;
        void (MainMenu::*handler)();
    };
    const Row difficulties[] = {
        {"BtnEasy", "LD_EASY", &MainMenu::_LevelDetails_BtnEasy},
        {"BtnMedium", "LD_MEDIUM", &MainMenu::_LevelDetails_BtnMedium},
        {"BtnHard", "LD_HARD", &MainMenu::_LevelDetails_BtnHard},
    };
    const engine::Texture star =
        engine::TextureCache::instance().load("sprites/gui/main_menu/star_small.png");
    // Drawn under each star at full opacity: a dimmed star alone all but vanishes on the dark hell button.
    const engine::Texture slot = engine::TextureCache::instance().load("sprites/gui/main_menu/star_slot.png");
    float y = 0;
    for (const Row& row : difficulties) {
        auto* button = add<engine::Button>(rows, row.name);
        button->position = {58, y};
        button->setSize({MainMenu::DIFFICULTY_WIDTH_OTHER, 220});
        button->theme = engine::Theme::load("resources/level_details_btn.json");
        const auto handler = row.handler;
        button->pressed.connect(menu, [menu, handler] { (menu->*handler)(); });

        auto* mark = add<engine::TextureRect>(button, "Selector");
        mark->texture = engine::TextureCache::instance().load("sprites/gui/main_menu/selector.png");
        mark->setAnchors(0, 0.5f, 0, 0.5f);
        mark->setOffsets(40, -40, 120, 40);
        mark->visible = false;

        auto* caption = addText(button, "Difficulty", row.caption, "UI_MD", engine::HAlign::LEFT,
                                Color::fromHtml(WorldTable::home().difficultyColor));
        caption->setAnchors(0, 0, 1, 0);
        caption->setOffsets(150, 22, -40, 100);

        auto* accuracy = addText(button, "Accuracy", "", "UI_LG", engine::HAlign::LEFT);
        accuracy->setText("0%");
        accuracy->setAnchors(0, 0, 0, 0);
        accuracy->setOffsets(150, 100, 420, 192);

        for (int s = 0; s < 3; ++s) {
            const float right = -40 - (2 - s) * 68.0f;
            auto* hollow = add<engine::TextureRect>(button, "StarSlot" + std::to_string(s + 1));
            hollow->texture = slot;
            hollow->expand = true;
            hollow->setAnchors(1, 0, 1, 0);
            hollow->setOffsets(right - 64, 112, right, 176);

            auto* icon = add<engine::TextureRect>(button, "Star" + std::to_string(s + 1));
            icon->texture = star;
            icon->expand = true;
            icon->setAnchors(1, 0, 1, 0);
            icon->setOffsets(right - 64, 112, right, 176);
            icon->modulate.a = MainMenu::DIM_STAR_OPACITY;
        }
        y += 260;
    }

    centred(addButton(screen, "BtnPlay", "BTN_PLAY", "UI_XL", menu, &MainMenu::_LevelDetails_BtnPlay), 1260,
            620, 190);
    // In Play's place for a difficulty whose beatmap has no notes: the track
    // cannot be played there.
    auto* notPlayable = centred(add<engine::Panel>(screen, "NotPlayable"), 1260, 620, 190);
    notPlayable->mouseFilter = engine::MouseFilter::IGNORE;
    notPlayable->visible = false;
    auto* notice = addText(notPlayable, "Label", "LD_NOT_PLAYABLE", "UI_MD");
    notice->setAnchorsPreset(Preset::FULL_RECT);
    notice->setOffsets(24, 8, -24, -8);
    notice->autowrap = true;
    centred(addButton(screen, "BtnBack", "BTN_BACK", "UI_MD", menu, &MainMenu::_LevelDetails_BtnBack), 1520,
            460, 140);
    add<engine::Tween>(screen, "DifficultyTween");
}

} // namespace

std::unique_ptr<MainMenu> buildMainMenuScene() {
    auto menu = std::make_unique<MainMenu>();
    MainMenu* self = menu.get();
    self->setAnchorsPreset(Preset::FULL_RECT);
    self->mouseFilter = engine::MouseFilter::IGNORE;
    self->theme = engine::Theme::load("resources/main_menu.json");

    // Every world's background; the home world's shows.
    for (const World& world : WorldTable::all()) {
        // Worlds in one look share their background.
        if (self->getNodeOrNull(world.menuBackground) != nullptr) {
            continue;
        }
        auto* bg = add<engine::Sprite>(self, world.menuBackground);
        bg->texture = engine::TextureCache::instance().load(world.menuBackgroundTexture);
        bg->position = {540, 960};
        bg->modulate.a = &world == &WorldTable::home() ? 1 : 0;
    }

    buildMain(self);
    buildSettings(self);
    buildControls(self);
    buildTiming(self);
    buildCredits(self);
    buildChooseContent(self);
    buildLevelList(self);
    buildLevelDetails(self);

    // Over every screen, at the top edge clear of the screens' title ribbons.
    centred(add<SaveNotice>(self, 760.f, "UI_SM"), 20, 760, 76);

    // Over everything: takes every touch while a slide runs.
    auto* blocker = add<Control>(self, "InputBlocker");
    blocker->setAnchorsPreset(Preset::FULL_RECT);
    blocker->mouseFilter = engine::MouseFilter::STOP;
    blocker->visible = false;

    auto* tween = add<engine::Tween>(self, "ScreensTween");
    tween->tweenAllCompleted.connect(self, [self] { self->_ScreensTweenCompleted(); });

    auto* music = add<engine::AudioStreamPlayer>(self);
    music->setName("BGMusic");
    music->setBus("MUS");
    PUXFontManager::giveDesignFonts(*menu);
    return menu;
}

} // namespace tumblepaw
