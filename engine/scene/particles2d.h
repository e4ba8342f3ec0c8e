#pragma once
// Particles2D: a CPU particle emitter. Each cycle of `lifetime` seconds
// emits `amount` particles, spread over the first (1 - explosiveness) of the
// cycle (explosiveness 1: all at once). Continuous emitters repeat cycles
// while `emitting`; a one-shot emits one cycle, turns `emitting` off once
// the burst is out, and emits `finished` when its last particle has died.
// Setting `emitting` to true (or restart()) starts a fresh cycle. Particles
// live in the emitter's space; the same seed gives the same particles.

#include "engine/core/color.h"
#include "engine/core/curve.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/core/signal.h"
#include "engine/scene/node2d.h"
#include "engine/scene/texture.h"

#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class Particles2D : public Node2D {
public:
    struct Particle {
        Vector2 position;
        Vector2 velocity;
        float rotation = 0;
        float angularVelocity = 0;
        float baseScale = 1;
        double age = 0;
        Color color;
        float scale = 1;
    };

    Particles2D() : Node2D("Particles2D") {}
    explicit Particles2D(std::string name) : Node2D(std::move(name)) {}

    bool emitting = false;
    int amount = 8;
    double lifetime = 1.0;
    bool oneShot = false;
    double explosiveness = 0;
    double speedScale = 1.0;
    Texture texture;
    // Emission: from a box of these half extents around the origin, in
    // `direction` give or take `spread` degrees.
    Vector2 emissionExtents;
    Vector2 direction{1, 0};
    double spread = 45;
    double initialVelocityMin = 0;
    double initialVelocityMax = 0;
    double angularVelocityMin = 0; // degrees per second
    double angularVelocityMax = 0;
    Vector2 gravity{0, 98};
    // Velocity lost per second, in px/s.
    double damping = 0;
    double scaleMin = 1;
    double scaleMax = 1;
    // Scale over the particle's life (0..1), multiplied with its base scale.
    std::optional<Curve> scaleCurve;
    // Colour ramp over the particle's life.
    Color colorStart;
    Color colorEnd;

    void setTexture(std::string_view path);
    void setSeed(uint64_t seed) { rng_.setSeed(seed); }
    // Kills every particle and starts a new cycle (emitting turns on).
    void restart();
    int aliveCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }

    Signal<> finished;

    void ready() override;
    void process(double delta) override;
    void draw(Canvas& canvas) override;
    // Adds "emitting", "amount", "lifetime", "speed_scale", "explosiveness".
    bool setProperty(std::string_view name, const Value& value) override;
    std::optional<Value> getProperty(std::string_view name) const override;

private:
    void beginCycle();
    void spawn();
    void step(double delta);
    void advanceParticle(Particle& p, double delta) const;

    Random rng_;
    std::vector<Particle> particles_;
    // Time into the current cycle and particles emitted in it.
    double cycleTime_ = 0;
    int emittedInCycle_ = 0;
    bool wasEmitting_ = false;
    // A one-shot's burst is out and `finished` is still owed.
    bool finishPending_ = false;
};

} // namespace engine
