#include "classes/initializer/initializer_scene.h"

#include "engine/scene/sprite.h"

namespace tumblepaw {

std::unique_ptr<Initializer> buildInitializerScene() {
    auto splash = std::make_unique<Initializer>();
    // Rises quickly, holds, and sinks back to nothing before the cycle ends,
    // so the two images never show together.
    splash->curve = engine::Curve({{0.0, 0.0, 0, 0}, {0.3, 1.0, 0, 0}, {0.7, 1.0, 0, 0}, {1.0, 0.0, 0, 0}});
    for (const auto& [name, file] :
         {std::pair{"Logo", "logo.png"}, std::pair{"SoundNote", "sound_note.png"}}) {
        auto* image = splash->addChild(
            std::make_unique<engine::Sprite>(name, std::string(Initializer::IMAGE_FOLDER) + "/" + file));
        image->modulate.a = 0;
    }
    return splash;
}

} // namespace tumblepaw
