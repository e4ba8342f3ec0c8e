#include "classes/long_platform/long_platform.h"

#include "classes/level_controller/judgement.h"
#include "classes/platform/level_link.h"

#include <cmath>

namespace tumblepaw {

namespace {

constexpr const char* TOP_PIECES[] = {"TopLeft", "TopRight", "TopCircleL", "TopCircleC", "TopCircleR"};

} // namespace

void LongPlatform::ready() {
    bottomBody_ = getNode<engine::Sprite>("BottomBody");
    topBody_ = getNode<engine::Sprite>("TopBody");
    pillar_ = getNode<engine::Sprite>("PillarBody");
    footprint_ = getNode<engine::Node2D>("Footprint");
    particlesOneshot_ = getNode<engine::Particles2D>("ParticlesOneshot");
    particlesChannel_ = getNode<engine::Particles2D>("ParticlesChannel");
    layout();
}

void LongPlatform::layout() {
    engine::Sprite* bottom = bottomBody_.get();
    engine::Sprite* top = topBody_.get();
    auto* bottomLeft = getNode<engine::Sprite>("BottomLeft");
    auto* bottomRight = getNode<engine::Sprite>("BottomRight");
    auto* topLeft = getNode<engine::Node2D>("TopLeft");
    auto* topRight = getNode<engine::Node2D>("TopRight");

    const float widthScale = viewport().x / DESIGN_WIDTH;
    bottom->scale.x = widthScale;
    top->scale.x = widthScale;
    rect = {static_cast<float>(bottom->texture.width()) * bottom->scale.x,
            static_cast<float>(bottom->texture.height()) * bottom->scale.y};

    top->position.y = bottom->position.y - static_cast<float>(tickLength * speed) + TOP_PLATE_INSET;
    topLeft->position.y = top->position.y;
    topRight->position.y = top->position.y;
    stretchPillar();

    bottomLeft->position.x = bottom->position.x - rect.x / 2;
    bottomRight->position.x = bottom->position.x + rect.x / 2;
    topLeft->position.x = top->position.x - rect.x / 2;
    topRight->position.x = top->position.x + rect.x / 2;

    getNode<engine::Node2D>("BottomCircleL")->position = bottomLeft->position + engine::Vector2(15, 0);
    getNode<engine::Node2D>("BottomCircleC")->position = bottom->position;
    getNode<engine::Node2D>("BottomCircleR")->position = bottomRight->position + engine::Vector2(-15, 0);
    getNode<engine::Node2D>("TopCircleL")->position = topLeft->position + engine::Vector2(15, 0);
    getNode<engine::Node2D>("TopCircleC")->position = top->position;
    getNode<engine::Node2D>("TopCircleR")->position = topRight->position + engine::Vector2(-15, 0);

    if (!vanilla) {
        // Exactly one of the two cracks is mirrored.
        engine::Sprite* mirrored = flipCoin() == 0 ? top : bottom;
        mirrored->getNode<engine::Node2D>("LavaCrack")->scale.x = -1;
    }

    pillar_->position = bottom->position;
    rect.x += 2.0f * static_cast<float>(bottomLeft->texture.width());
}

void LongPlatform::process(double delta) {
    if (levelIsPaused()) {
        return;
    }
    const float dy = fallThisFrame(delta);
    if (!controlled) {
        position.y += dy;
        const float s = 0.2f + std::abs(std::sin(position.y / 300.0f));
        if (engine::Node2D* footprint = footprint_.get()) {
            footprint->scale = {s, s};
        }
    } else {
        hold(dy);
    }
    endHoldIfOver();
    freeWhenBelowScreen(FREE_MARGIN);
}

void LongPlatform::letGo(LevelMoment at) {
    if (controlled && !scoreSent && !letGoAt_) {
        letGoAt_ = at;
    }
}

double LongPlatform::holdFraction() const {
    if (!heldFrom_) {
        return 0;
    }
    return levelFraction(getParent(), *heldFrom_, heldUntil(), tickLength);
}

LevelMoment LongPlatform::heldUntil() const {
    return letGoAt_ ? *letGoAt_ : levelNow(getParent());
}

void LongPlatform::hold(float dy) {
    // The hold is measured on the level's clock from the moment of the hit:
    // a sum of frame times would drift from it and miss exact fractions.
    if (!heldFrom_) {
        // Without the moment of the hit, it came in this frame's steps: one
        // step ago at the latest.
        const LevelMoment now = levelNow(getParent());
        heldFrom_ = hitAt ? *hitAt : LevelMoment{now.steps - 1, now.within};
    }
    controlledForTime = levelSeconds(getParent(), *heldFrom_, heldUntil());
    if (!particlesSpawned) {
        if (engine::Particles2D* burst = particlesOneshot_.get()) {
            burst->restart();
        }
        particlesSpawned = true;
        if (engine::Particles2D* channel = particlesChannel_.get()) {
            channel->emitting = true;
        }
    }
    if (engine::Node2D* footprint = footprint_.get()) {
        footprint->hide();
    }
    // The lower plate stays on the hit line while the upper one comes down.
    position.y = targetPos.y;
    topBody_->position.y += dy;
    placeTopPieces();
    stretchPillar();
}

void LongPlatform::endHoldIfOver() {
    const bool letGo = hasCatRef() && !catIsOnThis();
    const bool timeUp = heldFrom_ && holdFraction() >= 1.0;
    if (!letGo && !timeUp) {
        return;
    }
    controlled = false;
    if (engine::Particles2D* channel = particlesChannel_.get()) {
        channel->emitting = false;
    }
    // Only a hit platform has a hold to grade: one never hit keeps no cat.
    if (!scoreSent && hasCatRef()) {
        scoreSent = true;
        if (heldFrom_) {
            controlledForTime = levelSeconds(getParent(), *heldFrom_, heldUntil());
        }
        const double f = heldFrom_ ? holdFraction() : 0.0;
        const Judgement::Grade g = Judgement::gradeHold(f);
        levelGrade(getParent(), g.amount, g.name);
    }
}

void LongPlatform::placeTopPieces() {
    const float y = topBody_->position.y;
    for (const char* piece : TOP_PIECES) {
        getNode<engine::Node2D>(piece)->position.y = y;
    }
}

void LongPlatform::stretchPillar() {
    engine::Sprite* pillar = pillar_.get();
    const int height = pillar->texture.height();
    if (height > 0) {
        // No lower bound: near the end of a full hold the upper plate
        // passes the lower one and the scale goes below zero.
        pillar->scale.y = (bottomBody_->position.y - topBody_->position.y) / static_cast<float>(height);
    }
}

} // namespace tumblepaw
