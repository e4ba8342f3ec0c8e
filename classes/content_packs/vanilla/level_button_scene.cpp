#include "classes/content_packs/vanilla/level_button_scene.h"

namespace tumblepaw {

std::unique_ptr<LevelButton> buildVanillaLevelButtonScene() {
    LevelButtonLook look;
    look.normalTexture = "sprites/gui/main_menu/level_button.png";
    look.pressedTexture = "sprites/gui/main_menu/level_button_pressed.png";
    look.captionColor = engine::Color{0.35f, 0.25f, 0.6f, 1};
    look.badgeColor = engine::Color::fromHtml("#735bc7");
    look.badgeTextColor = engine::Color{1, 1, 1, 1};
    return LevelButton::build(look);
}

} // namespace tumblepaw
