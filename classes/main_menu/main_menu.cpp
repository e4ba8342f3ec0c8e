// The main menu's screens, world themes, music and settings.

#include "classes/main_menu/main_menu.h"

#include "apps/pux-font-manager/pux_font_manager.h"
#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/control_props/control_props.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/global/setting_table.h"
#include "classes/global/world_art.h"
#include "classes/global/world_table.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/tween.h"
#include "engine/gui/button.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/gui/option_button.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/style_box.h"
#include "engine/gui/texture_rect.h"
#include "engine/gui/theme.h"
#include "engine/gui/v_box_container.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <algorithm>

#ifndef TUMBLEPAW_STORE_HOST
#error "TUMBLEPAW_STORE_HOST must be given by the build"
#endif
#ifndef TUMBLEPAW_APP_ID
#error "TUMBLEPAW_APP_ID must be given by the build"
#endif

namespace tumblepaw {

namespace {

using engine::Color;
using Trans = engine::Tween::Trans;
using Ease = engine::Tween::Ease;

// Gives null when the menu is outside the tree or the store is not under the root, so callers test
// the result before they read or write a setting.
pux::PUXVCSaves* saveStore(const engine::Node& menu) {
    engine::SceneTree* tree = menu.getTree();
    return tree ? tree->root()->getNodeOrNull<pux::PUXVCSaves>("PUXVCSaves") : nullptr;
}

// Run once at creation and again after a language change. Without a tree or a font manager it does
// nothing and the texts keep the fonts they have.
void pushFonts(const engine::Node& menu) {
    engine::SceneTree* tree = menu.getTree();
    if (tree == nullptr) {
        return;
    }
    if (auto* fonts = tree->root()->getNodeOrNull<PUXFontManager>(PUXFontManager::NODE_NAME)) {
        fonts->pushFontToGroup("pux-font");
    }
}

} // namespace

// Accepts null and nodes outside the tree, giving null for both. The menu is looked up under the
// root by its node name, so a menu with another name or place is not found.
MainMenu* findMainMenu(const engine::Node* anyNodeInTree) {
    engine::SceneTree* tree = anyNodeInTree ? anyNodeInTree->getTree() : nullptr;
    return tree ? tree->root()->getNodeOrNull<MainMenu>(MainMenu::NODE_NAME) : nullptr;
}

// ---- Widgets ------------------------------------------------------------

engine::Node* MainMenu::widget(std::string_view path) const {
    return getNodeOrNull(path);
}

// These lookups walk the node path on each call and keep nothing, so a renamed or moved node shows
// up as null here rather than as a stale pointer. Callers check for null.
engine::AudioStreamPlayer* MainMenu::bgMusic() const {
    return getNodeOrNull<engine::AudioStreamPlayer>("BGMusic");
}
engine::Control* MainMenu::inputBlocker() const {
    return getNodeOrNull<engine::Control>("InputBlocker");
}
engine::Tween* MainMenu::screensTween() const {
    return getNodeOrNull<engine::Tween>("ScreensTween");
}
engine::Tween* MainMenu::difficultyTween() const {
    return getNodeOrNull<engine::Tween>("LevelDetails/DifficultyTween");
}
engine::Node2D* MainMenu::background() const {
    return getNodeOrNull<engine::Node2D>("MainMenuBg");
}
engine::Node2D* MainMenu::backgroundHell() const {
    return getNodeOrNull<engine::Node2D>("MainMenuBgHell");
}
// Two worlds may name the same node, so code that asks whether a background belongs to a world
// compares the returned pointers, not the worlds.
engine::Node2D* MainMenu::worldBackground(const World& world) const {
    return getNodeOrNull<engine::Node2D>(world.menuBackground);
}
engine::OptionButton* MainMenu::languageSelector() const {
    return getNodeOrNull<engine::OptionButton>("Main/LanguageSelector");
}
engine::HSlider* MainMenu::slider(std::string_view name) const {
    return getNodeOrNull<engine::HSlider>("Settings/Card/" + std::string(name));
}
engine::ScrollContainer* MainMenu::levelScroll() const {
    return getNodeOrNull<engine::ScrollContainer>("LevelList/LevelScroll");
}
engine::VBoxContainer* MainMenu::levelBox() const {
    return getNodeOrNull<engine::VBoxContainer>("LevelList/LevelScroll/Levels");
}
engine::Button* MainMenu::difficultyButton(int diff) const {
    static constexpr const char* NAMES[] = {"BtnEasy", "BtnMedium", "BtnHard"};
    // The range check guards the array index below: 0, 1 and 2 pick a name, anything else gives
    // null.
    if (diff < 0 || diff > 2) {
        return nullptr;
    }
    return getNodeOrNull<engine::Button>(std::string("LevelDetails/Difficulties/") + NAMES[diff]);
}

// A screen's name is also its group's name: the first node of the group is the screen. An unknown
// name gives an empty group and so null, and so does a first node that is not a Control.
engine::Control* MainMenu::screen(std::string_view group) const {
    engine::SceneTree* tree = getTree();
    if (tree == nullptr) {
        return nullptr;
    }
    const std::vector<engine::Node*> nodes = tree->getNodesInGroup(group);
    return nodes.empty() ? nullptr : dynamic_cast<engine::Control*>(nodes.front());
}

// ---- Creation -------------------------------------------------------------

void MainMenu::ready() {
    engine::Control::ready();

    // The playlist is the home world's tracks only, shuffled once for the menu's life.
    if (const BeatmapParser* parser = findBeatmapParser(this)) {
        // The world holds a pointer to a member of the parser, and ->* picks that world's beatmap
        // list out of it.
        for (const BeatmapParser::Beatmap& beatmap : parser->*(WorldTable::home().beatmaps)) {
            music_tracks.push_back(beatmap.mp3);
        }
    }
    engine::servers().os.rng().shuffle(music_tracks);
    if (engine::AudioStreamPlayer* music = bgMusic()) {
        // Connected before the first play, so the end of a track leads on to the next one through
        // _BGMusicFinished.
        music->finished.connect(
            this, [this] { _BGMusicFinished(); }, "_BGMusicFinished");
        // With no parser or no beatmaps the list is empty, and indexing it with ctrack would read
        // past its end; the menu then stays silent.
        if (!music_tracks.empty()) {
            music->setStream(music_tracks[ctrack]);
            music->play(0);
        }
    }

    // Done here so the first frame is already laid out; it also records the size and safe area
    // that process compares against.
    layoutBackgrounds();

    if (const pux::PUXVCSaves* store = saveStore(*this)) {
        for (const StoredSetting& setting : SettingTable::all()) {
            // A stored setting without a slider has a null slider name and is passed over.
            engine::HSlider* s = setting.slider != nullptr ? slider(setting.slider) : nullptr;
            if (s != nullptr) {
                // Set without a signal, so that showing a stored value is not taken for a change
                // made by the player and stored again.
                s->setValueNoSignal(SettingTable::number(*store, setting));
            }
        }
    }
    showControls();

    pushFonts(*this);
    // The selector is not one of the font manager's kinds; it shows every
    // language under its own name, in the Latin font (other scripts come
    // from the renderer's fallback faces).
    if (engine::SceneTree* tree = getTree()) {
        auto* fonts = tree->root()->getNodeOrNull<PUXFontManager>(PUXFontManager::NODE_NAME);
        engine::OptionButton* selector = languageSelector();
        if (fonts != nullptr && selector != nullptr) {
            if (std::shared_ptr<const engine::Font> font = fonts->findFont("en_US:UI_MD")) {
                selector->addFontOverride("font", font);
            }
        }
    }

    // Selecting the entry is not a choice: nothing is stored, no text reloads.
    if (engine::OptionButton* selector = languageSelector()) {
        const int index = languageIndex(engine::servers().translation.getLocale());
        // A locale that is not in the list gives -1, and the selector is then left as it is.
        if (index >= 0) {
            selector->select(index);
        }
    }
}

// Compares the whole string, so "en" does not match an entry "en_US". The position is used both to
// select an entry here and to turn a chosen entry back into a locale in _Main_LanguageSelector, so
// the selector's entries must keep the order of LANGUAGES.
int MainMenu::languageIndex(std::string_view locale) {
    for (size_t i = 0; i < LANGUAGES.size(); ++i) {
        if (locale == LANGUAGES[i]) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Outside the tree it falls back to a 1080 by 1920 screen and an empty safe area. It can be run
// again at any time, since it sets positions and scales outright and does not add to the old ones.
void MainMenu::layoutBackgrounds() {
    const engine::Vector2 viewport = getTree() ? getTree()->viewportSize() : engine::Vector2{1080, 1920};
    laidOutFor_ = viewport;
    laidOutForSafeArea_ = getTree() ? getTree()->safeArea() : engine::SafeArea{};
    // Both pictures are centred and cover the screen at any aspect.
    const float cover = std::max({1.0f, viewport.x / BACKGROUND_SIZE.x, viewport.y / BACKGROUND_SIZE.y});
    // The cover scale is the larger of the width and height ratios and at least 1: ratios of 1.2
    // and 0.9 give 1.2, so the picture fills the width and runs over in height. A background
    // shared by two worlds is set twice to the same values.
    for (const World& world : WorldTable::all()) {
        if (engine::Node2D* bg = worldBackground(world)) {
            bg->position = viewport / 2.0f;
            bg->scale = {cover, cover};
        }
    }
    // The main screen's cat stands in the middle of its screen at any width,
    // just above the Play button, which keeps to the foot of the screen.
    if (auto* cat = getNodeOrNull<engine::Node2D>("Main/CatDummy")) {
        // The cat is a child of Main, so its place is in Main's own coordinates and its middle
        // comes from Main's width; the viewport's width stands in when Main is no Control.
        auto* main = getNodeOrNull<engine::Control>("Main");
        cat->position.x = (main != nullptr ? main->getSize().x : viewport.x) / 2.0f;
        // The height follows the Play button's current position. Without the button the cat keeps
        // the height it had.
        if (auto* play = getNodeOrNull<engine::Control>("Main/BtnPlay")) {
            cat->position.y = play->getPosition().y - CAT_ABOVE_PLAY;
        }
    }
}

void MainMenu::process(double delta) {
    engine::Control::process(delta);
    // Compares with what the last layout recorded, so the backgrounds and the cat are laid out
    // again after a resize or a safe area change, not on each frame.
    if (getTree() != nullptr &&
        (getTree()->viewportSize() != laidOutFor_ || getTree()->safeArea() != laidOutForSafeArea_)) {
        layoutBackgrounds();
    }
    centreDifficultyButtons();
    runCalibration();
}

void MainMenu::physicsProcess(double delta) {
    engine::Control::physicsProcess(delta);
    calibrationPresses();
}

// Runs each frame, so a new row or button width is picked up without a signal. A button 500 wide
// in a row of 800 is put at x = 150; one wider than its row gets a negative x and sticks out
// equally on both sides.
void MainMenu::centreDifficultyButtons() {
    for (int diff = 0; diff < 3; ++diff) {
        engine::Button* button = difficultyButton(diff);
        auto* row = button ? dynamic_cast<engine::Control*>(button->getParent()) : nullptr;
        if (row != nullptr) {
            button->position.x = (row->getSize().x - button->getSize().x) / 2.0f;
        }
    }
}

// The handlers are tried in a fixed order: lane key choice, calibration touch, navigation, then
// the test key. The first to take the event marks it handled and returns. The screen name is
// tested before chooseKey and calibrationTouch, so they are not called on other screens.
void MainMenu::input(const engine::InputEvent& event) {
    engine::Control::input(event);
    // The keys being chosen for a lane reach nothing else.
    if (isVisibleInTree() && currentScreen == "controls" && chooseKey(event)) {
        if (engine::SceneTree* tree = getTree()) {
            tree->setInputAsHandled();
        }
        return;
    }
    if (isVisibleInTree() && currentScreen == "timing" && calibrationTouch(event)) {
        if (engine::SceneTree* tree = getTree()) {
            tree->setInputAsHandled();
        }
        return;
    }
    // Comes after the key choice, so a key that also moves the focus can still be chosen for a
    // lane without moving it.
    if (isVisibleInTree() && navigate(event)) {
        if (engine::SceneTree* tree = getTree()) {
            tree->setInputAsHandled();
        }
        return;
    }
    // Echoes are ignored, so holding the key starts one level, not one per repeat. A visible input
    // blocker means a slide is running, and the key is ignored until it ends.
    if (event.type == engine::InputEvent::Type::KEY_DOWN && !event.echo && event.key == TEST_TRACK_KEY &&
        isVisibleInTree() && currentScreen == "main" && !(inputBlocker() && inputBlocker()->visible)) {
        _onTestButtonPressed();
    }
}

// ---- Music ----------------------------------------------------------------

void MainMenu::_BGMusicFinished() {
    if (music_tracks.empty()) {
        return;
    }
    // With three tracks the order runs 0, 1, 2, 0; a single track starts over. The size is cast to
    // int first so the comparison with the signed index stays signed. The order is not shuffled
    // again when it wraps.
    if (ctrack < static_cast<int>(music_tracks.size()) - 1) {
        ++ctrack;
    } else {
        ctrack = 0;
    }
    if (engine::AudioStreamPlayer* music = bgMusic()) {
        music->setStream(music_tracks[ctrack]);
        music->play(0);
    }
}

// ---- Screens ----------------------------------------------------------------

void MainMenu::setScreen(const std::string& next) {
    // Begins a slide that _ScreensTweenCompleted finishes. In between both the old and the new
    // screen are visible and the blocker is up. Outside the tree nothing changes, currentScreen
    // included.
    engine::SceneTree* tree = getTree();
    if (tree == nullptr) {
        return;
    }
    // All screens are hidden first, then the two that take part are shown, so none left over from
    // an earlier slide stays visible behind them.
    for (engine::Node* node : tree->getNodesInGroup("mm_screen")) {
        if (auto* item = dynamic_cast<engine::Node2D*>(node)) {
            item->hide();
        }
    }
    // Must be looked up before currentScreen is changed further down, or both pointers would name
    // the new screen. Either may be null, and that half of the slide is then left out.
    engine::Control* from = screen(currentScreen);
    engine::Control* to = screen(next);
    if (from != nullptr) {
        from->show();
    }
    if (to != nullptr) {
        to->show();
    }

    engine::Tween* tween = screensTween();
    if (tween != nullptr) {
        // A stopped slide must not resume when the tween starts again.
        tween->stopAll();
        tween->removeAll();
    }

    // Its background fades are queued on the same tween as the slide. It therefore has to come
    // after removeAll, which would drop them, and before start, which sets fades and slide going
    // together.
    switchThemeFor(next);

    const float width = tree->viewportSize().x;
    if (tween != nullptr) {
        // The new screen comes to rest where the old one stood. On a screen 1080 wide with the old
        // one at 0, the old one goes from 0 to -1080 and the new one from 1080 to 0. With no old
        // screen the rest place is 0.
        const float restX = from != nullptr ? from->position.x : 0.0f;
        if (from != nullptr) {
            tween->interpolateProperty(from, "rect_position:x", static_cast<double>(from->position.x),
                                       static_cast<double>(-width), SCREEN_SLIDE_TIME, Trans::BACK,
                                       Ease::IN_OUT);
        }
        if (to != nullptr) {
            tween->interpolateProperty(to, "rect_position:x", static_cast<double>(width),
                                       static_cast<double>(restX), SCREEN_SLIDE_TIME, Trans::BACK,
                                       Ease::IN_OUT);
        }
        tween->start();
    }
    // Set at the start of the slide, not at its end, because _ScreensTweenCompleted reads it to
    // know which screen stays.
    currentScreen = next;
    if (engine::Control* blocker = inputBlocker()) {
        blocker->show();
    }
}

void MainMenu::_ScreensTweenCompleted() {
    if (engine::Control* blocker = inputBlocker()) {
        blocker->hide();
    }
    if (engine::SceneTree* tree = getTree()) {
        // The screen that slid out is still marked visible beyond the left edge, so all are hidden
        // again and the current one alone is shown.
        for (engine::Node* node : tree->getNodesInGroup("mm_screen")) {
            if (auto* item = dynamic_cast<engine::Node2D*>(node)) {
                item->hide();
            }
        }
    }
    if (engine::Control* shown = screen(currentScreen)) {
        shown->show();
    }
    // Waits for the end of the slide, and starts from the first difficulty on each visit to the
    // details.
    if (currentScreen == "level_details") {
        LevelDetailsSelectDifficulty(0);
    }
}

// ---- World themes ---------------------------------------------------------

void MainMenu::switchThemeFor(const std::string& next) {
    // The main screen wears the home world; a level list its own world.
    const World* world = nullptr;
    // For any other screen the world stays null and nothing is switched, so settings, credits and
    // the world choice keep the look last worn.
    if (next == "main") {
        world = &WorldTable::home();
    } else if (next == "level_list") {
        world = WorldTable::find(selectedContent);
    }
    const engine::Node2D* bg = world != nullptr ? worldBackground(*world) : nullptr;
    // A fade ends exactly on its target, so 0 marks a finished fade-out.
    if (bg != nullptr && bg->modulate.a == 0.0f) {
        applyWorldTheme(*world);
    }
}

void MainMenu::applyWorldTheme(const World& world, ThemeFade fade) {
    // Worlds in one look share their background.
    engine::Node2D* own = worldBackground(world);
    // At once, the backgrounds' opacities are written directly. Otherwise fades are merely queued,
    // and the caller must start the tween as setScreen does. Themes, colours and marks below
    // change immediately in both cases.
    if (fade == ThemeFade::AT_ONCE) {
        for (const World& each : WorldTable::all()) {
            if (engine::Node2D* bg = worldBackground(each)) {
                // Compares nodes, not worlds: a background shared with another world would
                // otherwise be set to 0 again when the loop reaches that other world.
                bg->modulate.a = bg == own ? 1.0f : 0.0f;
            }
        }
    } else if (engine::Tween* tween = screensTween()) {
        if (engine::Node2D* incoming = worldBackground(world)) {
            tween->interpolateProperty(incoming, "modulate:a", 0.0, 1.0, SCREEN_SLIDE_TIME, Trans::BACK,
                                       Ease::IN_OUT);
        }
        // Every other world's background that shows fades out.
        for (const World& other : WorldTable::all()) {
            // A world that shares the incoming background is left out, since fading it out would
            // work against the fade-in on the same property.
            engine::Node2D* outgoing = worldBackground(other) != own ? worldBackground(other) : nullptr;
            // The fade starts from full opacity, so a background that is already hidden would
            // flash up if it were not skipped.
            if (outgoing != nullptr && outgoing->modulate.a != 0.0f) {
                tween->interpolateProperty(outgoing, "modulate:a", 1.0, 0.0, SCREEN_SLIDE_TIME, Trans::BACK,
                                           Ease::IN_OUT);
            }
        }
    }

    theme = engine::Theme::load(world.resource("main_menu"));
    const Color worldColor = world.worldColor();

    if (engine::OptionButton* selector = languageSelector()) {
        selector->theme = engine::Theme::load(world.resource("selector_theme"));
        // All three states get the same colour, so the selector's text does not change when
        // hovered or pressed.
        for (const char* slot : {"font_color", "font_color_hover", "font_color_pressed"}) {
            selector->addColorOverride(slot, worldColor);
        }
    }
    for (const StoredSetting& setting : SettingTable::all()) {
        engine::HSlider* s = setting.slider != nullptr ? slider(setting.slider) : nullptr;
        if (s != nullptr) {
            s->theme = engine::Theme::load(world.resource("slider"));
        }
    }
    const Color difficultyColor = Color::fromHtml(world.difficultyColor);
    for (int diff = 0; diff < 3; ++diff) {
        engine::Button* button = difficultyButton(diff);
        if (button == nullptr) {
            continue;
        }
        button->theme = engine::Theme::load(world.resource("level_details_btn"));
        if (auto* caption = button->getNodeOrNull<engine::Control>("Difficulty")) {
            // A ControlProps caption keeps its colour in its own field, so the field is set and
            // then applied; setting an override alone would leave the field with the old colour.
            // Other controls take the override directly.
            if (auto* props = dynamic_cast<ControlProps*>(caption)) {
                props->font_color = difficultyColor;
                props->applyColor();
            } else {
                caption->addColorOverride("font_color", difficultyColor);
            }
        }
    }
    if (engine::ScrollContainer* scroll = levelScroll()) {
        scroll->theme = engine::Theme::load(world.resource("scroll"));
    }
    // The world's own selection mark.
    const engine::Texture mark = engine::TextureCache::instance().load(world.selectorMark);
    // The mark is loaded once, outside the loop, and given to all three buttons.
    for (int diff = 0; diff < 3; ++diff) {
        if (engine::Button* button = difficultyButton(diff)) {
            if (auto* selector = button->getNodeOrNull<engine::TextureRect>("Selector")) {
                selector->texture = mark;
            }
        }
    }

    // Captions in another world's colour take this world's; a caption of
    // any other colour (another opacity included) keeps its own.
    if (engine::SceneTree* tree = getTree()) {
        // Colours are compared as packed 32-bit values with the opacity included. Going from world
        // A to world B, a caption in A's exact colour takes B's, while the same colour at half
        // opacity packs to another number and is left alone.
        std::vector<uint32_t> others;
        for (const World& other : WorldTable::all()) {
            if (&other != &world) {
                others.push_back(other.worldColor().toRgba32());
            }
        }
        for (engine::Node* node : tree->getNodesInGroup("pux-font")) {
            auto* props = dynamic_cast<ControlProps*>(node);
            if (props != nullptr &&
                std::find(others.begin(), others.end(), props->font_color.toRgba32()) != others.end()) {
                props->font_color = worldColor;
                props->applyColor();
            }
        }
        // One style box is loaded and shared by all the title panels.
        const std::shared_ptr<const engine::StyleBox> panel =
            engine::StyleBox::load(world.resource("menu_title"));
        for (engine::Node* node : tree->getNodesInGroup("title_panel")) {
            if (auto* control = dynamic_cast<engine::Control*>(node)) {
                control->addStyleBoxOverride("panel", panel);
            }
        }
    }
}

// ---- Handlers -------------------------------------------------------------

void MainMenu::_Main_BtnPlay() {
    // The screen changes before the tutorial is tried, so the menu is already on its way to the
    // world choice when the tutorial hides it.
    setScreen("choose_content");
    startTutorialIfDue();
}

void MainMenu::startTutorialIfDue() {
    const pux::PUXVCSaves* store = saveStore(*this);
    ResourceLoader* loader = findDirector(this);
    // A save without this key reads as false, so a new player gets the tutorial. Nothing is marked
    // as passed here.
    if (store == nullptr || loader == nullptr || store->getBoolValue(SettingTable::PASSED_TUTORIAL, false)) {
        return;
    }
    engine::AudioStreamPlayer* music = bgMusic();
    if (music != nullptr) {
        music->setStreamPaused(true);
    }
    engine::logLine(engine::formatLine("%s: starting tutorial", {name()}));
    // Remembered to tell a new level from one that was already there, since createTutorial's own
    // result is not used. The pointer is compared later, never followed.
    const engine::Node* before = loader->lvlController.get();
    loader->createTutorial();
    if (levelCreated(before, loader->lvlController.get())) {
        hide();
    } else if (music != nullptr) {
        // No tutorial to go to: the menu stays, music included.
        music->setStreamPaused(false);
    }
}

void MainMenu::_Main_BtnSettings() {
    setScreen("settings");
}

// The result does not depend on the menu's state. For example, an identifier "a&b" ends the
// address as "id=a%26b", one value rather than two keys.
std::string MainMenu::storePageUrl(std::string_view host, std::string_view appId) {
    // The identifier goes into a query: anything but the unreserved
    // characters is percent-encoded, so it cannot add keys or a fragment.
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string id;
    // Unsigned, so that bytes from 0x80 up stay positive and the shift below gives an index from 0
    // to 15.
    for (unsigned char c : appId) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                                c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            id += static_cast<char>(c);
        } else {
            id += '%';
            // The high half of the byte comes first, then the low half: '&' is 0x26 and becomes
            // "%26".
            id += HEX[c >> 4];
            id += HEX[c & 15];
        }
    }
    // A host setting written as an address keeps only its host part.
    for (std::string_view scheme : {"https://", "http://"}) {
        if (host.starts_with(scheme)) {
            host.remove_prefix(scheme.size());
        }
    }
    // The scheme has to be gone by now, or the cut would fall on its slashes and leave "https:".
    // From "host/path?x" this keeps "host"; with none of the three characters the whole text
    // stays.
    host = host.substr(0, host.find_first_of("/?#"));
    return "https://" + std::string(host) + "/store/apps/details?id=" + id;
}

void MainMenu::_Main_BtnRate() {
    // Whether a browser opened is not our concern.
    engine::servers().os.openUrl(storePageUrl(TUMBLEPAW_STORE_HOST, TUMBLEPAW_APP_ID));
}

void MainMenu::_Main_LanguageSelector(int index) {
    // An index outside the list, such as -1 for no selection, changes nothing.
    if (index < 0 || index >= static_cast<int>(LANGUAGES.size())) {
        return;
    }
    const std::string locale = LANGUAGES[index];
    // The locale is set before the fonts are pushed and the texts reloaded, so both work with the
    // new language.
    engine::servers().translation.setLocale(locale);
    if (pux::PUXVCSaves* store = saveStore(*this)) {
        store->setKeyValue(SettingTable::LOCALE, locale);
    }
    pushFonts(*this);
    if (ResourceLoader* loader = findDirector(this)) {
        // Saved after the new locale has been put in the store, so the choice is part of what is
        // written.
        loader->saveNow();
    }
    if (engine::SceneTree* tree = getTree()) {
        // Texts already on screen do not follow the locale by themselves; each ControlProps in the
        // group loads its own again.
        for (engine::Node* node : tree->getNodesInGroup("translatable")) {
            if (auto* props = dynamic_cast<ControlProps*>(node)) {
                props->loadLocale();
            }
        }
    }
}

void MainMenu::_Settings_BtnBack() {
    setScreen("main");
}

void MainMenu::_Settings_BtnCredits() {
    setScreen("credits");
}

void MainMenu::_Settings_ScrollspeedSlider(double value) {
    _Settings_Slider(SettingTable::get(SettingTable::SCROLL_SPEED), value);
}

void MainMenu::_Settings_BGMSlider(double value) {
    _Settings_Slider(SettingTable::get(SettingTable::BGM_VOLUME), value);
}

void MainMenu::_Settings_SFXSlider(double value) {
    _Settings_Slider(SettingTable::get(SettingTable::SFX_VOLUME), value);
}

void MainMenu::_Settings_Slider(const StoredSetting& setting, double value) {
    // A new scroll speed takes effect from the next level, which reads it
    // when it is made.
    if (ResourceLoader* loader = findDirector(this)) {
        // The three slider handlers meet here. Without a director the new value is dropped.
        loader->storeSetting(setting, value);
    }
}

void MainMenu::_Credits_BtnBack() {
    setScreen("settings");
}

void MainMenu::_SelectContent_BtnBack() {
    setScreen("main");
}

// The list is filled first: the theme switch reads selectedContent.
void MainMenu::_SelectContent_BtnWorld(const World& world) {
    // Its levels' art is decoded while the player chooses one.
    WorldArt::prefetch(world);
    // Also runs before the slide starts, so the list is already filled when it comes into view.
    prepareLevelList(world.id);
    setScreen("level_list");
}

void MainMenu::_SelectContent_BtnWrld1() {
    // Picks by position in the world table, so reordering the table changes which world this
    // button and the next one open.
    _SelectContent_BtnWorld(WorldTable::all().at(0));
}

void MainMenu::_SelectContent_BtnWrld2() {
    _SelectContent_BtnWorld(WorldTable::all().at(1));
}

void MainMenu::_LevelList_BtnBack() {
    setScreen("choose_content");
}

// True just for a level that is there and is not the earlier one. No level before and one after
// counts as created; none after, or the same one still standing, means creation came to nothing
// and the menu should stay.
bool MainMenu::levelCreated(const engine::Node* before, const engine::Node* after) {
    return after != nullptr && after != before;
}

void MainMenu::_onTestButtonPressed() {
    ResourceLoader* loader = findDirector(this);
    if (loader == nullptr) {
        return;
    }
    const engine::Node* before = loader->lvlController.get();
    loader->createLevel("test", 0, 0);
    // The menu hides once a new level stands; if none was made it stays visible and usable.
    if (levelCreated(before, loader->lvlController.get())) {
        hide();
    }
}

} // namespace tumblepaw
