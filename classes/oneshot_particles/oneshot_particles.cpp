/*
 * Starts the burst as the node becomes ready and queues the node for deletion once it ends.
 */
#include "classes/oneshot_particles/oneshot_particles.h"

namespace tumblepaw {

void OneshotParticles::ready() {
    emitting = true;
    engine::Particles2D::ready();
}

void OneshotParticles::process(double delta) {
    engine::Particles2D::process(delta);
    if (burstIsOver() && !isQueuedForDeletion()) {
        queueFree();
    }
}

} // namespace tumblepaw
