// The level's set-up when it is created. A first version that makes the
// level playable: the scenery, the beatmap and the layout that follows the
// viewport's width. The pack's look, the texts, the sliders, the fonts and
// the intro are added by the screens' code, which then lets the intro start
// the clock instead of starting it at once.

#include "classes/level_controller/level_controller.h"
#include "engine/core/scene_tree.h"
#include "engine/gui/control.h"

namespace tumblepaw {

void LevelController::setUp() {
    adoptScenery();
    static const std::vector<Beatmap> noPack;
    grabBeatmap(beatmapCollection != nullptr ? *beatmapCollection : noPack, beatmapNumber, beatmapDifficulty);
    loadEventTimings();

    float w = getTree() != nullptr ? getTree()->viewportSize().x : 1080.0f;
    const float btnRadius = 128;
    if (auto* left = getNodeOrNull<engine::Control>(Paths::BTN_LEFT)) {
        left->setPosition({w / 2 - (w / 2) * 0.5f - btnRadius, left->getPosition().y});
    }
    if (auto* right = getNodeOrNull<engine::Control>(Paths::BTN_RIGHT)) {
        right->setPosition({w / 2 + (w / 2) * 0.5f - btnRadius, right->getPosition().y});
    }
    for (const char* mark : {Paths::HIT_OK, Paths::HIT_GOOD, Paths::HIT_PERFECT, Paths::ROW_COUNTER}) {
        if (auto* node = getNodeOrNull<engine::Node2D>(mark)) {
            node->position.x = w / 2;
        }
    }
    // No intro yet: the clock starts as soon as the level is ready.
    playing = true;
}

} // namespace tumblepaw
