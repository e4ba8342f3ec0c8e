/*
 * Assembles a level list button from a look and carries its press to the main menu. build() makes
 * the nodes and binds the press; ready() later writes the two labels from the fields and links
 * level_selected to the menu. A press then runs _onPressed, which emits the pack and number for
 * the menu's handler. The label texts are written only in ready(), so the fields must be set
 * before it runs.
 */
#include "classes/control_props/level_button.h"

#include "apps/pux-font-manager/pux_font_manager.h"

#include "classes/main_menu/main_menu.h"
#include "engine/core/log.h"
#include "engine/gui/label.h"
#include "engine/gui/panel.h"
#include "engine/gui/style_box.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/texture.h"

namespace tumblepaw {

engine::Label* LevelButton::caption() const {
    return getNodeOrNull<engine::Label>("Label");
}

void LevelButton::ready() {
    TranslatableButton::ready();
    if (engine::Label* label = caption()) {
        label->setText(artist + "\n" + track_name);
    }
    if (auto* number = getNodeOrNull<engine::Label>("Badge/Number")) {
        number->setText(std::to_string(levelnum));
    }
    MainMenu* menu = nullptr;
    if (engine::SceneTree* tree = getTree()) {
        menu = tree->root()->getNodeOrNull<MainMenu>(MainMenu::NODE_NAME);
    }
    // Starts as a failure, so a missing tree or menu ends in the same log line as a refused
    // connection.
    engine::Error result = engine::Error::INVALID;
    if (menu != nullptr) {
        // The menu outlives every button; the connection is dropped with the button.
        engine::NodeRef<MainMenu> target = menu->ref<MainMenu>();
        // The handler holds a NodeRef and checks it at each press, so a press without a live menu
        // does nothing.
        result = level_selected.connect(
            menu,
            [target](const std::string& pack, int number) {
                if (MainMenu* m = target.get()) {
                    m->_LevelList_LvlSelected(pack, number);
                }
            },
            "_LevelList_LvlSelected");
    }
    connected_ = result == engine::Error::OK;
    if (!connected_) {
        engine::logLine(engine::formatLine("%s level button - couldn't connect the signal", {name()}));
    }
}

namespace {

std::shared_ptr<engine::StyleBox> ninePatch(const char* texture, float pushDown) {
    auto box = std::make_shared<engine::StyleBox>();
    box->type = engine::StyleBox::Type::TEXTURE;
    box->texture = engine::TextureCache::instance().load(texture);
    box->margin = {60, 60, 60, 60};
    // The push moves height from the bottom margin to the top one: 6 gives 30 and 18 instead of 24
    // and 24. The sum stays 48, so the pressed face lowers the content without changing the
    // button's size.
    box->contentMargin = std::array<float, 4>{48, 24 + pushDown, 48, 24 - pushDown};
    return box;
}

} // namespace

std::unique_ptr<LevelButton> LevelButton::build(const LevelButtonLook& look) {
    auto button = std::make_unique<LevelButton>();
    button->setMinSize({0, HEIGHT});
    std::shared_ptr<engine::StyleBox> normal = ninePatch(look.normalTexture, 0);
    button->addStyleBoxOverride("normal", normal);
    button->addStyleBoxOverride("hover", normal);
    button->addStyleBoxOverride("disabled", normal);
    button->addStyleBoxOverride("pressed", ninePatch(look.pressedTexture, 6));
    // An empty box keeps a focused button from drawing a focus frame over its face.
    button->addStyleBoxOverride("focus", engine::StyleBox::empty());
    // Only stored here; applyColor writes it into the button's slots when ready() runs.
    button->font_color = look.captionColor;

    auto caption = std::make_unique<engine::Label>("Label");
    caption->setAnchorsPreset(engine::Control::LayoutPreset::FULL_RECT);
    // Just clear of the badge: the longest track names fill it on a 20:9 phone.
    caption->setOffsets(138, 12, -28, -12);
    caption->align = engine::HAlign::CENTER;
    caption->valign = engine::VAlign::CENTER;
    // The label covers the button, so it must let the pointer through or it would take the presses
    // itself.
    caption->mouseFilter = engine::MouseFilter::IGNORE;
    // The label needs its own override, because applyColor colours the button and not its
    // children.
    caption->addColorOverride("font_color", look.captionColor);
    // The caption takes the language's font like the other menu texts.
    caption->addToGroup("pux-font");
    caption->addToGroup("UI_MD");
    button->addChild(std::move(caption));

    // The track's number in a round badge at the left.
    auto* badge = button->addChild(std::make_unique<engine::Panel>("Badge"));
    badge->setAnchors(0, 0.5f, 0, 0.5f);
    // Anchored at the middle of the left edge, this makes a 92 by 92 square (34 to 126, -46 to
    // 46). The corner radius of 46 below is half of that and turns it into a circle; change them
    // together. The caption starts at 138, 12 px to the right.
    badge->setOffsets(34, -46, 126, 46);
    badge->mouseFilter = engine::MouseFilter::IGNORE;
    badge->addStyleBoxOverride("panel", engine::StyleBox::flat(look.badgeColor, 46, 4, look.captionColor));
    auto number = std::make_unique<engine::Label>("Number");
    number->setAnchorsPreset(engine::Control::LayoutPreset::FULL_RECT);
    number->align = engine::HAlign::CENTER;
    number->valign = engine::VAlign::CENTER;
    number->mouseFilter = engine::MouseFilter::IGNORE;
    number->addColorOverride("font_color", look.badgeTextColor);
    number->addToGroup("pux-font");
    number->addToGroup("UI_LG");
    badge->addChild(std::move(number));

    // The lambda needs a plain pointer because ownership moves to the caller on return; the button
    // itself stays at the same address. The signal is the button's own member, so the connection
    // does not outlast it.
    LevelButton* raw = button.get();
    raw->pressed.connect(
        raw, [raw] { raw->_onPressed(); }, "_onPressed");
    PUXFontManager::giveDesignFonts(*button);
    return button;
}

// Reads the fields at the moment of the press, so the menu gets their current values, not those
// from ready().
void LevelButton::_onPressed() {
    level_selected.emit(content, levelnum);
}

} // namespace tumblepaw
