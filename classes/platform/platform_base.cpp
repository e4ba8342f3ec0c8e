/*
 * Gives the platform kinds their shared pause, fall, cat and viewport logic, reaching the parent
 * level through the level_link functions. fallThisFrame() moves fallClock on but leaves position
 * to the caller, who must add the result for yAt() to project correctly from the pair.
 */
#include "classes/platform/platform_base.h"

#include "classes/cat/cat.h"
#include "classes/platform/level_link.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

namespace tumblepaw {

bool PlatformBase::levelIsPaused() const {
    return levelPaused(getParent());
}

float PlatformBase::yAt(LevelMoment at) const {
    if (!fallClock) {
        return position.y;
    }
    return position.y + static_cast<float>(speed * levelSeconds(getParent(), *fallClock, at));
}

float PlatformBase::fallThisFrame(double delta) {
    if (!levelHasClock(getParent())) {
        return static_cast<float>(speed * delta);
    }
    const LevelMoment now = levelNow(getParent());
    // Without an earlier moment the first frame falls by `delta`. Later frames use the clock's own
    // difference: 0.1 s at speed 300 is 30 px, and a paused clock adds nothing.
    const double seconds = fallClock ? levelSeconds(getParent(), *fallClock, now) : delta;
    fallClock = now;
    return static_cast<float>(speed * seconds);
}

bool PlatformBase::catIsOnThis() const {
    const Cat* cat = catRef.get();
    return cat != nullptr && cat->currentPlatform.get() == this;
}

int PlatformBase::flipCoin() {
    engine::Random& rng = random != nullptr ? *random : engine::servers().os.rng();
    return rng.randiRange(0, 1);
}

void PlatformBase::freeWhenBelowScreen(float margin) {
    if (!isQueuedForDeletion() && globalPosition().y > viewport().y + margin) {
        queueFree();
    }
}

engine::Vector2 PlatformBase::viewport() const {
    return getTree() != nullptr ? getTree()->viewportSize() : engine::SceneTree::DEFAULT_VIEWPORT;
}

} // namespace tumblepaw
