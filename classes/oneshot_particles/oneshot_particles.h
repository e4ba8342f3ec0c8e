#pragma once
// OneshotParticles: a particle emitter that fires once when it is created
// and frees itself when its burst is over. The hit effects of the short
// platforms (HitEmitter, HitEmitterHell) are such emitters.
//
// The emitter turns `emitting` off once the whole burst has been emitted,
// which with an explosive burst is its very first frame; the burst is over
// only when its last particle has died too, so the emitter waits for both.
// One that is not set up as a one-shot never stops emitting and is never
// freed.

#include "engine/scene/particles2d.h"

namespace tumblepaw {

class OneshotParticles : public engine::Particles2D {
public:
    OneshotParticles() : engine::Particles2D("OneshotParticles") {}
    explicit OneshotParticles(std::string name) : engine::Particles2D(std::move(name)) {}

    // Whether the burst has been emitted and every particle of it has died.
    bool burstIsOver() const { return !emitting && aliveCount() == 0; }

    void ready() override;
    void process(double delta) override;
};

} // namespace tumblepaw
