#include "classes/main_menu/main_menu_scene.h"

#include "classes/cat_dummy/cat_dummy_scene.h"
#include "classes/control_props/control_props.h"
#include "classes/control_props/screen_layout.h"
#include "engine/core/tween.h"
#include "engine/gui/gui.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/sprite.h"
#include "engine/servers/servers.h"

namespace tumblepaw {

namespace {

using engine::Color;
using engine::Control;
using engine::Vector2;
using Preset = Control::LayoutPreset;

const Color WHITE{1, 1, 1, 1};

Color worldColor() {
    return Color::fromHtml(MainMenu::VANILLA_COLOR);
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

void buildSettings(MainMenu* menu) {
    Control* screen = addScreen(menu, "Settings", "settings", false);
    addTitle(screen, "SET_TITLE");

    engine::Panel* card = addCard(screen, 360, CARD_WIDTH, 1000);
    struct SliderRow {
        const char* name;
        const char* caption;
        void (MainMenu::*handler)(double);
    };
    const SliderRow rows[] = {
        {"BGMSlider", "SET_MUSIC", &MainMenu::_Settings_BGMSlider},
        {"SFXSlider", "SET_EFFECTS", &MainMenu::_Settings_SFXSlider},
        {"ScrollSpeedSlider", "SET_SCROLL_SPEED", &MainMenu::_Settings_ScrollspeedSlider},
    };
    float y = 70;
    for (const SliderRow& row : rows) {
        onCard(addText(card, std::string(row.name) + "Caption", row.caption, "UI_MD", engine::HAlign::LEFT),
               y, 740, 70);
        auto* slider = onCard(add<engine::HSlider>(card, row.name), y + 90, 740, 72);
        slider->setMin(0);
        slider->setMax(1);
        slider->setStep(0.05);
        slider->setValueNoSignal(row.handler == &MainMenu::_Settings_ScrollspeedSlider ? 0.4 : 1.0);
        slider->theme = engine::Theme::load("resources/slider.json");
        const auto handler = row.handler;
        slider->valueChanged.connect(menu, [menu, handler](double v) { (menu->*handler)(v); });
        y += 240;
    }
    onCard(addButton(card, "BtnCredits", "SET_CREDITS", "UI_MD", menu, &MainMenu::_Settings_BtnCredits), 790,
           520, 140);

    centred(addButton(screen, "BtnBack", "BTN_BACK", "UI_MD", menu, &MainMenu::_Settings_BtnBack), 1560, 460,
            140);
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
    struct World {
        const char* name;
        const char* card;
        const char* caption;
        void (MainMenu::*handler)();
        float y;
    };
    const World worlds[] = {
        {"BtnWrld1", "sprites/gui/main_menu/world_button_vanilla.png", "CC_WORLD_1",
         &MainMenu::_SelectContent_BtnWrld1, 380},
        {"BtnWrld2", "sprites/gui/main_menu/world_button_hell.png", "CC_WORLD_2",
         &MainMenu::_SelectContent_BtnWrld2, 940},
    };
    for (const World& world : worlds) {
        auto* button = centred(add<engine::TextureButton>(screen, world.name), world.y, 600, 360);
        button->textureNormal = engine::TextureCache::instance().load(world.card);
        button->expand = true;
        const auto handler = world.handler;
        button->pressed.connect(menu, [menu, handler] { (menu->*handler)(); });
        // The world's colour on the sky's own lilac is too faint to read, the thin CJK faces most of all: the
        // caption sits on a plate of the theme's panel.
        auto* plate =
            centred(add<engine::Panel>(screen, std::string(world.name) + "Plate"), world.y + 376, 620, 156);
        plate->mouseFilter = engine::MouseFilter::IGNORE;
        auto* caption = addText(plate, std::string(world.name) + "Caption", world.caption, "UI_MD");
        caption->setAnchorsPreset(Preset::FULL_RECT);
        caption->setOffsets(24, 8, -24, -8);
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
    addTitle(screen, "", 230)->setText("VANILLA");

    // Five whole buttons and the rim of the sixth, which hints at the scroll: the edge never cuts a caption.
    // Closer to the edges than the other screens' panels: the captions need the room on a 20:9 phone.
    auto* scroll = ScreenLayout::across(add<engine::ScrollContainer>(screen, "LevelScroll"), 380, 880, 1090,
                                        LIST_MARGIN);
    scroll->theme = engine::Theme::load("resources/scroll.json");
    scroll->mouseFilter = engine::MouseFilter::PASS;
    auto* box = add<engine::VBoxContainer>(scroll, "Levels");
    box->setSize({880, 0});

    centred(addButton(screen, "BtnBack", "BTN_BACK", "UI_MD", menu, &MainMenu::_LevelList_BtnBack), 1620, 460,
            140);
    auto* hellBack =
        centred(addButton(screen, "BtnBackHell", "BTN_BACK", "UI_MD", menu, &MainMenu::_LevelList_BtnBack),
                1620, 460, 140);
    hellBack->addStyleBoxOverride("normal", buttonFace("sprites/gui/common/button_hell.png", false));
    hellBack->addStyleBoxOverride("hover", buttonFace("sprites/gui/common/button_hover_hell.png", false));
    hellBack->addStyleBoxOverride("pressed", buttonFace("sprites/gui/common/button_pressed_hell.png", true));
    hellBack->visible = false;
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
                                Color::fromHtml(MainMenu::VANILLA_DIFFICULTY_COLOR));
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

    auto* bg = add<engine::Sprite>(self, "MainMenuBg");
    bg->texture = engine::TextureCache::instance().load("sprites/gui/main_menu/main_menu_bg.png");
    bg->position = {540, 960};
    auto* bgHell = add<engine::Sprite>(self, "MainMenuBgHell");
    bgHell->texture = engine::TextureCache::instance().load("sprites/gui/main_menu/main_menu_bg_hell.png");
    bgHell->position = {540, 960};
    bgHell->modulate.a = 0;

    buildMain(self);
    buildSettings(self);
    buildCredits(self);
    buildChooseContent(self);
    buildLevelList(self);
    buildLevelDetails(self);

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
    return menu;
}

} // namespace tumblepaw
