#include "classes/content_packs/vanilla/antagonist_vanilla.h"

#include "classes/cat/cat.h"
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <cmath>

namespace tumblepaw {

void AntagonistVanilla::ready() {
    const engine::Vector2 view = getTree()->viewportSize();
    position = {view.x / 2, view.y * HEIGHT_FRACTION};
    if (engine::AnimationPlayer* player = animationPlayer()) {
        player->play("idle");
    }
}

void AntagonistVanilla::setAnimationSpeed(double multiplier) {
    // A track without a tempo would ask for an endless speed: keep the last one.
    if (multiplier <= 0) {
        return;
    }
    if (engine::AnimationPlayer* player = animationPlayer()) {
        player->playbackSpeed = 1.0 / multiplier;
    }
}

engine::AnimationPlayer* AntagonistVanilla::animationPlayer() const {
    return getNodeOrNull<engine::AnimationPlayer>(ANIMATION_PLAYER);
}

void AntagonistVanilla::process(double delta) {
    // It keeps an eye on the cat: a slow lean towards its side of the screen.
    float target = 0;
    if (const Cat* cat = catRef.get()) {
        const float halfWidth = std::max(1.0f, getTree()->viewportSize().x / 2);
        const float side =
            std::clamp((cat->globalPosition().x - globalPosition().x) / halfWidth, -1.0f, 1.0f);
        target = side * MAX_LEAN;
    }
    const auto follow = static_cast<float>(1.0 - std::exp(-4.0 * delta));
    rotation += (target - rotation) * follow;
}

} // namespace tumblepaw
