/*
 * Moves the cat between platforms and keeps its animation, tint and stars in step with its status.
 * A jump or climb request stores the target and its position, then calls setStatus, whose signal
 * runs _onStatusChanged to set the time limit and the starting point. From then on process
 * advances statusActive each frame, places the cat between oldPos and the target, and returns it
 * to IDLE when the limit is reached. The target fields must therefore be filled in before
 * setStatus is called.
 */
#include "classes/cat/cat.h"

#include "classes/platform/level_link.h"
#include "classes/platform/platform_base.h"
#include "engine/core/assert.h"
#include "engine/core/error.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <string>

namespace tumblepaw {

void Cat::ready() {
    animation_ = getNode<engine::AnimationPlayer>("AnimationPlayer");
    staggeredParticles_ = getNode<engine::Particles2D>("StaggeredParticles");

    const engine::Vector2 viewport =
        getTree() != nullptr ? getTree()->viewportSize() : engine::SceneTree::DEFAULT_VIEWPORT;
    // Only x is centred; y stays as the scene placed it and becomes the home height that beginLeap
    // returns to.
    position.x = viewport.x / 2;
    startPos = position;

    const engine::Error err = status_changed.connect(
        this, [this](std::optional<int> argument) { _onStatusChanged(argument); }, "_onStatusChanged");
    if (err != engine::Error::OK) {
        engine::logLine(name() + ": status_changed connect error " + std::to_string(engine::errorCode(err)));
    }

    tween = addChild(std::make_unique<engine::Tween>("Tween"));
    // Comes after the connect, so that the handler runs for this first status too and starts the
    // idle animation.
    setStatus(IDLE);
}

void Cat::setStatus(int newStatus, std::optional<int> argument) {
    // Stored before the emit because the handler switches on this field; the signal carries only
    // the argument. Setting the same status again repeats its entry actions.
    status = newStatus;
    status_changed.emit(argument);
}

void Cat::_onStatusChanged(std::optional<int> argument) {
    switch (status) {
    case IDLE:
        if (engine::AnimationPlayer* anim = animation()) {
            anim->clearQueue();
            anim->play("idle_stand");
        }
        setTint(1, 1, 1);
        break;
    case JUMPING: {
        beginLeap();
        statusActive = 0;
        // A missing argument counts as 1 tick, 0 is raised to 1 and 5 is cut to 3. With ticks of
        // 0.5 s, an argument of 2 gives a jump of 1.0 s.
        const int ticks = std::clamp(argument.value_or(1), 1, 3);
        statusLimit = levelTickLength(getParent()) * ticks;
        // Taken after beginLeap has reset y, so the arc starts from the home height even when the
        // cat was elsewhere.
        oldPos = position;
        break;
    }
    case CLIMBING: {
        beginLeap();
        statusActive = 0;
        const PlatformBase* target = targetPlatform.get();
        // Without a target the limit is 0, and the next process call ends the climb.
        statusLimit = target != nullptr ? target->tickLength : 0.0;
        oldPos = position;
        break;
    }
    case STAGGERED:
        if (engine::AnimationPlayer* anim = animation()) {
            anim->stop(true);
            anim->clearQueue();
            anim->play("RESET");
            anim->queue("staggered_channel");
        }
        restartStarParticles();
        statusActive = 0;
        statusLimit = STAGGER_TIME;
        setTint(1, 0.4f, 0.4f);
        break;
    default:
        break;
    }
}

void Cat::beginLeap() {
    position.y = startPos.y;
    if (engine::AnimationPlayer* anim = animation()) {
        anim->stop(true);
        anim->clearQueue();
        anim->play("jump1_prep");
        anim->queue("jump1_channel");
    }
}

void Cat::jumpToPlatform(PlatformBase* platform, int overheadTicks) {
    ENGINE_ASSERT(platform != nullptr, "Cat::jumpToPlatform: no platform");
    // Set before setStatus, since process steers by platfPos and the previous target must not
    // linger.
    targetPlatform = platform;
    platfPos = platform->position;
    platform->targetPos = startPos;
    faceTowards(platform->position.x, true);
    setStatus(JUMPING, overheadTicks);
}

void Cat::strafeToPlatform(PlatformBase* platform) {
    ENGINE_ASSERT(platform != nullptr, "Cat::strafeToPlatform: no platform");
    // The CLIMBING entry reads tickLength through this reference, so it has to be set before
    // setStatus.
    targetPlatform = platform;
    platfPos = platform->position;
    faceTowards(platform->position.x, false);
    setStatus(CLIMBING);
}

void Cat::unstickFromPlatform(int noteline, std::optional<LevelMoment> at) {
    const PlatformBase* target = targetPlatform.get();
    PlatformBase* held = currentPlatform.get();
    // Ends a climb only when the lane matches. The cat goes idle first, and the code below then
    // releases the held platform, if there is one.
    if (status == CLIMBING && target != nullptr && target->noteline == noteline) {
        setStatus(IDLE);
    } else if (held == nullptr || !held->isLong() || !held->controlled || held->noteline != noteline) {
        // Nothing of that lane is held. (A climb whose time ran out while the
        // level stood paused leaves the cat idle on a long platform whose
        // hold goes on: letting go of its lane still ends that hold.)
        return;
    }
    if (held != nullptr) {
        held->letGo(at ? *at : levelNow(getParent()));
    }
    currentPlatform.reset();
}

void Cat::getStaggered() {
    if (engine::AnimationPlayer* anim = animation()) {
        anim->stop(true);
        anim->clearQueue();
        anim->play("RESET");
        anim->queue("staggered_channel");
        anim->queue("RESET");
    }
    restartStarParticles();
    // The same 0.4 the fades below start from, so the tint does not jump when the tween takes
    // over. Red stays at 1 throughout. No status ends this effect, which is why a tween has to
    // bring the colour back.
    setTint(1, 0.4f, 0.4f);
    if (engine::Tween* t = tween.get()) {
        t->interpolateProperty(this, "modulate:g", 0.4, 1.0, STAGGER_TIME);
        t->interpolateProperty(this, "modulate:b", 0.4, 1.0, STAGGER_TIME);
        t->start();
    }
}

void Cat::setAnimationSpeed(double multiplier) {
    // A level without a tempo would ask for an endless speed: keep the last one.
    if (multiplier <= 0) {
        return;
    }
    if (engine::AnimationPlayer* anim = animation()) {
        // The speed is the inverse of the duration: a multiplier of 0.5 plays at speed 2.
        anim->playbackSpeed = 1.0 / multiplier;
    }
}

void Cat::process(double delta) {
    if (status == JUMPING) {
        // A limit of 0 counts as finished, which avoids a division by zero.
        const double f = statusLimit > 0 ? statusActive / statusLimit : 1.0;
        // The curve clamps f, so it holds its end value past the landing;
        // the way across is not clamped.
        position.y = oldPos.y - static_cast<float>(jumpHeight * jumpCurve.sample(f));
        position.x = oldPos.x + (platfPos.x - oldPos.x) * static_cast<float>(f);
        if (statusActive >= statusLimit) {
            statusActive = -1.0;
            targetPlatform.reset();
            setStatus(IDLE);
        }
        statusActive += delta;
    }
    if (status == CLIMBING) {
        // The movement is timed by CLIMB_TIME but the status by statusLimit. At 0.1 s f is 0.5;
        // from 0.2 s on it stays 1 and the cat rides along until the limit.
        const double f = std::clamp(statusActive / CLIMB_TIME, 0.0, 1.0);
        const auto g = static_cast<float>(strafeCurve.sample(f));
        const PlatformBase* target = targetPlatform.get();
        // Reads the platform's current height on each frame, so the cat follows it as it moves,
        // while x keeps to the stored platfPos. If the platform is gone, the stored height serves
        // instead.
        const float targetY = target != nullptr ? target->position.y : platfPos.y;
        position.x = oldPos.x + (platfPos.x - oldPos.x) * g;
        position.y = oldPos.y + (targetY - oldPos.y) * g;
        if (statusActive >= statusLimit) {
            statusActive = -1.0;
            targetPlatform.reset();
            setStatus(IDLE);
        }
        statusActive += delta;
    }
    if (status == STAGGERED) {
        if (statusActive >= statusLimit) {
            statusActive = -1.0;
            // The IDLE entry also sets the tint back to white, which ends the red of the stagger.
            setStatus(IDLE);
        }
        statusActive += delta;
    }
}

void Cat::faceTowards(float x, bool withParticles) {
    float sign = 0;
    if (position.x < x) {
        sign = 1;
    } else if (position.x > x) {
        sign = -1;
    }
    // Exactly level in x, the cat keeps the facing it had.
    if (sign == 0) {
        return;
    }
    scale.x = FACING_SCALE * sign;
    if (withParticles) {
        if (engine::Particles2D* stars = staggeredParticles_.get()) {
            stars->scale.x = sign;
        }
    }
}

void Cat::setTint(float r, float g, float b) {
    modulate.r = r;
    modulate.g = g;
    modulate.b = b;
}

void Cat::restartStarParticles() {
    if (engine::Particles2D* stars = staggeredParticles_.get()) {
        stars->restart();
    }
}

} // namespace tumblepaw
