// The menu's Controls screen: the keys of each lane, chosen by pressing
// them, and the way back to the defaults. The calm effects switch of the
// settings screen is here too: both are the player's own ways of playing.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/lane_keys.h"
#include "classes/global/resource_loader.h"
#include "classes/global/setting_table.h"
#include "classes/main_menu/main_menu.h"
#include "engine/core/input_event.h"
#include "engine/gui/base_button.h"
#include "engine/gui/check_box.h"
#include "engine/gui/focus_navigation.h"
#include "engine/gui/label.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <algorithm>

namespace tumblepaw {

namespace {

// Keys are joined with ", ", and the separator is added only once the text holds something, so "A"
// and "Left" give "A, Left" and no keys give an empty text.
std::string keyList(const std::vector<std::string>& keys) {
    std::string text;
    for (const std::string& key : keys) {
        text += (text.empty() ? "" : ", ") + key;
    }
    return text;
}

// showControls builds the label names from this, "LeftKeys" and "RightKeys", so the words must
// match the node names in the scene. Every lane but 0 reads as "Right".
const char* laneName(int lane) {
    return lane == 0 ? "Left" : "Right";
}

} // namespace

// The switch is saved to disk as soon as it is flipped, not when the screen is left. Without a
// director there is no store, and the call does nothing.
void MainMenu::_Settings_CalmEffects(bool on) {
    if (ResourceLoader* loader = findDirector(this)) {
        loader->saves().setKeyValue(SettingTable::CALM_EFFECTS, on);
        loader->saveNow();
    }
}

// One handler serves several switches because the caller passes the key. showControls reads the
// rows of TIMING_SWITCHES back from the same store.
void MainMenu::_Settings_Switch(const char* key, bool on) {
    if (ResourceLoader* loader = findDirector(this)) {
        loader->saves().setKeyValue(key, on);
        loader->saveNow();
    }
}

// The labels are filled before the slide starts, so the screen already shows the stored keys as it
// comes in.
void MainMenu::_Settings_BtnControls() {
    showControls();
    setScreen("controls");
}

void MainMenu::_Controls_BtnBindLeft() {
    startChoosingKeys(0);
}

void MainMenu::_Controls_BtnBindRight() {
    startChoosingKeys(1);
}

// A choice under way is dropped first, so its half-collected keys cannot outlive the reset. The
// labels are drawn again at the end because stopChoosingKeys drew them while the store still held
// the old keys.
void MainMenu::_Controls_BtnReset() {
    stopChoosingKeys();
    if (ResourceLoader* loader = findDirector(this)) {
        LaneKeys::reset(loader->saves());
        LaneKeys::apply(loader->saves(), engine::servers().input);
        loader->saveNow();
    }
    showControls();
}

void MainMenu::_Controls_BtnBack() {
    stopChoosingKeys();
    setScreen("settings");
}

// Pressing the other lane's button during a choice simply moves the choice there: the keys
// collected so far are dropped, and nothing has been stored yet.
void MainMenu::startChoosingKeys(int lane) {
    choosingLane_ = lane;
    chosenKeys_.clear();
    showControls();
}

// The lane goes back to -1 before the redraw, since showControls uses it to decide between the
// pressed and the stored keys and whether `Ask` is shown.
void MainMenu::stopChoosingKeys() {
    choosingLane_ = -1;
    chosenKeys_.clear();
    showControls();
}

// Collects presses in chosenKeys_ until the lane has its full number, then stores them together,
// so a cancelled choice leaves the old keys untouched. The repeats of a held key are not taken and
// come back as false.
bool MainMenu::chooseKey(const engine::InputEvent& event) {
    if (choosingLane_ < 0 || event.type != engine::InputEvent::Type::KEY_DOWN || event.echo) {
        return false;
    }
    // Tested before isBindable, so this key cancels the choice whether or not a lane could have
    // it.
    if (event.key == LaneKeys::PAUSE_KEY) {
        stopChoosingKeys();
        return true;
    }
    // Controller buttons and keys no lane may have are not taken.
    if (!LaneKeys::isBindable(event.key)) {
        // The event still counts as used, so such a key does nothing else while the choice stays
        // open.
        return true;
    }
    // A key pressed twice counts once: with two keys to a lane, A, A, D ends as A and D.
    if (std::find(chosenKeys_.begin(), chosenKeys_.end(), event.key) == chosenKeys_.end()) {
        chosenKeys_.push_back(event.key);
    }
    if (chosenKeys_.size() < LaneKeys::KEYS_PER_LANE) {
        showControls();
        return true;
    }
    // This must come before stopChoosingKeys, which clears both the lane and the keys used here.
    // The input is updated from the store after the rebind, so the new keys work without a
    // restart.
    if (ResourceLoader* loader = findDirector(this)) {
        LaneKeys::rebind(loader->saves(), choosingLane_, chosenKeys_);
        LaneKeys::apply(loader->saves(), engine::servers().input);
        loader->saveNow();
    }
    stopChoosingKeys();
    return true;
}

// Direction keys are used up even while a slide blocks them; the pressing keys are then reported
// as unused.
bool MainMenu::navigate(const engine::InputEvent& event) {
    if (event.type != engine::InputEvent::Type::KEY_DOWN) {
        return false;
    }
    struct Move {
        const char* key;
        engine::Vector2 direction;
    };
    static constexpr Move MOVES[] = {
        {"PadDpadUp", {0, -1}},   {"Up", {0, -1}},   {"PadDpadDown", {0, 1}},  {"Down", {0, 1}},
        {"PadDpadLeft", {-1, 0}}, {"Left", {-1, 0}}, {"PadDpadRight", {1, 0}}, {"Right", {1, 0}},
    };
    engine::SceneTree* tree = getTree();
    engine::Control* shown = screen(currentScreen);
    // Nothing is pressed while a slide runs, by a finger or otherwise.
    const bool blocked = inputBlocker() != nullptr && inputBlocker()->visible;
    // A level over the menu (the test track) has the keys to itself.
    const ResourceLoader* loader = findDirector(this);
    if (tree == nullptr || shown == nullptr ||
        (loader != nullptr && loader->lvlController.get() != nullptr)) {
        return false;
    }
    // Moves are handled before the echo test below, so holding a direction key keeps moving the
    // focus.
    for (const Move& move : MOVES) {
        if (event.key == move.key) {
            if (!blocked) {
                engine::FocusNavigation::move(*tree, move.direction, shown);
            }
            return true;
        }
    }
    // From here on a key presses a button, so the repeats of a held key must not count: one press
    // activates once.
    if (event.echo || blocked) {
        return false;
    }
    if (event.key == "PadA" || event.key == "Return") {
        return engine::FocusNavigation::activateFocused(*tree, shown);
    }
    if (event.key == "PadB") {
        // The screen's own Back (the level list has one per world).
        for (engine::Node* child : shown->getChildren()) {
            auto* back = dynamic_cast<engine::BaseButton*>(child);
            // The visibility test matters on the level list, where fillLevelList hides the Back
            // buttons of the other worlds. Only direct children of the screen whose names start
            // with "BtnBack" are considered.
            if (back != nullptr && child->name().starts_with("BtnBack") && back->isVisibleInTree()) {
                back->activate();
                return true;
            }
        }
    }
    return false;
}

// Brings the key labels, the calm switch and the timing switches in line with the store. Each
// widget is looked up on its own, so one absent from the scene is skipped and the others are still
// updated.
void MainMenu::showControls() {
    const ResourceLoader* loader = findDirector(this);
    if (loader == nullptr) {
        return;
    }
    const pux::PUXVCSaves& store = loader->saves();
    for (int lane = 0; lane < LaneKeys::LANES; ++lane) {
        if (auto* keys =
                getNodeOrNull<engine::Label>(std::string("Controls/Card/") + laneName(lane) + "Keys")) {
            // While a lane's keys are chosen it shows those pressed so far.
            keys->setText(lane == choosingLane_ ? keyList(chosenKeys_) + " …"
                                                : keyList(LaneKeys::stored(store, lane)));
        }
    }
    if (auto* ask = getNodeOrNull<engine::Node2D>("Controls/Card/Ask")) {
        ask->visible = choosingLane_ >= 0;
    }
    if (auto* calm = getNodeOrNull<engine::CheckBox>("Settings/Card/CalmEffects")) {
        calm->setPressed(SettingTable::flag(store, SettingTable::get(SettingTable::CALM_EFFECTS)), false);
    }
    for (const SettingsSwitch& row : TIMING_SWITCHES) {
        if (auto* box = getNodeOrNull<engine::CheckBox>(std::string("Timing/Card/") + row.name)) {
            box->setPressed(SettingTable::flag(store, SettingTable::get(row.key)), false);
        }
    }
}

} // namespace tumblepaw
