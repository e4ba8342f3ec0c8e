#include "classes/platform/platform_base.h"

#include "classes/cat/cat.h"
#include "classes/platform/level_link.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

namespace tumblepaw {

bool PlatformBase::levelIsPaused() const {
    return levelPaused(getParent());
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
