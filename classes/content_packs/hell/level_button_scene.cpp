#include "classes/content_packs/hell/level_button_scene.h"

namespace tumblepaw {

std::unique_ptr<LevelButton> buildHellLevelButtonScene() {
    LevelButtonLook look;
    look.normalTexture = "sprites/gui/main_menu/level_button_hell.png";
    look.pressedTexture = "sprites/gui/main_menu/level_button_pressed_hell.png";
    look.captionColor = engine::Color{1, 0.93f, 0.88f, 1};
    look.badgeColor = engine::Color::fromHtml("#f65c5c");
    look.badgeTextColor = engine::Color{1, 1, 1, 1};
    return LevelButton::build(look);
}

} // namespace tumblepaw
