/*
 * Runs the splash as a small state machine that process() advances: two fades share one timer,
 * which is reset between them, and the update after the second fade ends calls handOver(). That
 * adds the director if the root has none, runs the callback on it and queues the splash for
 * deletion.
 */
#include "classes/initializer/initializer.h"

#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "engine/core/startup_times.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/texture.h"
#include "engine/servers/servers.h"

namespace tumblepaw {

void Initializer::enterTree() {
    engine::Vector2 view = getTree()->viewportSize();
    for (const char* image : {"Logo", "SoundNote"}) {
        if (auto* node = getNodeOrNull<engine::Node2D>(image)) {
            node->position = {view.x / 2, view.y / 2};
        }
    }
    for (const char* folder : MENU_IMAGE_FOLDERS) {
        engine::TextureCache::instance().prefetchFolder(folder);
    }
}

void Initializer::fade(const char* imageName) {
    if (auto* image = getNodeOrNull<engine::Node2D>(imageName)) {
        image->modulate.a = static_cast<float>(curve.sample(timer / FADE_CYCLE_TIME));
    }
}

void Initializer::process(double delta) {
    switch (step) {
    case 0:
        fade("Logo");
        // True from 1.25 s to the end of the cycle, so load_oneshot keeps startLoading() to a
        // single call.
        if (timer > FADE_CYCLE_TIME / 2 && !load_oneshot) {
            load_oneshot = true;
            if (BeatmapParser* parser = findBeatmapParser(this)) {
                parser->startLoading();
            }
        }
        if (timer >= FADE_CYCLE_TIME) {
            step = 1;
            timer = 0;
        }
        break;
    case 1:
        fade("SoundNote");
        if (timer >= FADE_CYCLE_TIME) {
            step = 2;
            timer = 0;
        }
        break;
    case 2:
        handOver();
        break;
    default:
        break;
    }
    // Added after the step has run: the first update following a reset samples the curve at one
    // delta, and any overshoot past the cycle is dropped.
    timer += delta;
}

void Initializer::handOver() {
    // Step 2 never advances, so another update before the queued deletion would come here again.
    if (isQueuedForDeletion()) {
        return;
    }
    engine::Node* root = getTree()->root();
    // There is never a second director.
    if (root->getNodeOrNull(ResourceLoader::NODE_NAME) == nullptr) {
        ResourceLoader* director = nullptr;
        {
            // Most of the hand-over frame; the rest is drawing the menu.
            engine::StartupTimes::Scope scope("director boot");
            director = getParent()->addChild(std::make_unique<ResourceLoader>());
        }
        if (afterHandOver) {
            afterHandOver(*director);
        }
    }
    queueFree();
}

} // namespace tumblepaw
