/*
 * Lays out the short platform's sprites once in ready(), then moves it in each unpaused frame.
 * Until `controlled` is set it falls and keeps oldPos up to date; after that it starts the hit
 * effect once and follows the curve from the frozen oldPos towards targetPos.
 */
#include "classes/platform/platform.h"

#include "classes/platform/hit_emitter.h"

namespace tumblepaw {

void Platform::ready() {
    body_ = getNode<engine::Sprite>("SpriteBody");
    light_ = getNode<engine::Node2D>("LightArray");
    layout();
    oldPos = position;
}

void Platform::layout() {
    engine::Sprite* body = body_.get();
    auto* sideLeft = getNode<engine::Sprite>("SideLeft");
    auto* sideRight = getNode<engine::Sprite>("SideRight");

    // A viewport 474 px wide gives a scale of 0.5.
    body->scale.x = viewport().x / DESIGN_WIDTH;
    rect = {static_cast<float>(body->texture.width()) * body->scale.x,
            static_cast<float>(body->texture.height()) * body->scale.y};

    sideLeft->position.x = body->position.x - rect.x / 2;
    sideRight->position.x = body->position.x + rect.x / 2;

    getNode<engine::Node2D>("CircleL")->position = sideLeft->position + engine::Vector2(15, 0);
    getNode<engine::Node2D>("CircleC")->position = body->position;
    getNode<engine::Node2D>("CircleR")->position = sideRight->position + engine::Vector2(-15, 0);

    if (!vanilla && flipCoin() == 1) {
        body->getNode<engine::Node2D>("LavaCrack")->scale.x = -1;
    }

    // Added last, because the side pieces above are placed by half the width of the body alone.
    rect.x += 2.0f * static_cast<float>(sideLeft->texture.width());
}

void Platform::process(double delta) {
    if (levelIsPaused()) {
        return;
    }
    // Called in the hit state too: it moves fallClock on, so a platform the cat leaves resumes
    // with one frame's fall, not the whole time it rested.
    const float dy = fallThisFrame(delta);
    if (!controlled) {
        position.y += dy;
        oldPos = position;
    } else {
        if (!particlesSpawned) {
            spawnHitEmitter();
            particlesSpawned = true;
        }
        if (followCounter < FOLLOW_TIME) {
            const double f = followCounter / FOLLOW_TIME;
            if (engine::Node2D* light = light_.get()) {
                light->modulate.a = static_cast<float>(1.0 - f);
            }
            // Measured from the fixed oldPos, so steps do not compound: from 400 to a target of
            // 500, `way` is 134 and a curve value of 0.5 gives 467.
            const float way = targetPos.y + SETTLE_BELOW_CAT - oldPos.y;
            position.y = oldPos.y + way * static_cast<float>(followCurve.sample(f));
            followCounter += delta;
        }
        // The cat has jumped on to another platform (or is gone): fall on.
        if (!catIsOnThis()) {
            position.y += dy;
        }
    }
    freeWhenBelowScreen(FREE_MARGIN);
}

void Platform::spawnHitEmitter() {
    engine::Node* level = getParent();
    if (level == nullptr) {
        return;
    }
    std::unique_ptr<engine::Node> emitter = instantiateHitEmitter(vanilla, this);
    if (!emitter) {
        return;
    }
    if (auto* placed = dynamic_cast<engine::Node2D*>(emitter.get())) {
        placed->position = position;
    }
    // The level owns the emitter, so the burst neither moves nor is freed with the platform.
    level->addChildNode(std::move(emitter));
}

} // namespace tumblepaw
