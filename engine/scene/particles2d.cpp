/*
 * Simulates particles and draws them in the emitter's space. Each process() call first ages and
 * removes the living particles, then emits those that have fallen due, and last reports a finished
 * burst; draw() only reads the list this leaves behind. Stepping before emitting matters, since a
 * new particle is advanced by its own share of the frame and would otherwise be moved twice.
 */
#include "engine/scene/particles2d.h"

#include "engine/scene/canvas.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Particles2D::setTexture(std::string_view path) {
    texture = TextureCache::instance().load(path);
}

void Particles2D::restart() {
    particles_.clear();
    emitting = true;
    beginCycle();
}

// Living particles stay. A `finished` still owed from an earlier burst is dropped, and setting
// wasEmitting_ keeps the next process() from starting the cycle a second time.
void Particles2D::beginCycle() {
    cycleTime_ = 0;
    emittedInCycle_ = 0;
    finishPending_ = false;
    wasEmitting_ = true;
}

void Particles2D::ready() {
    if (emitting) {
        beginCycle();
    }
}

void Particles2D::spawn() {
    Particle p;
    // The order of the random draws is part of what a seed produces, so moving one changes the
    // particles a seed gives. The braces guarantee that x is drawn before y.
    p.position = {static_cast<float>(rng_.randfRange(-emissionExtents.x, emissionExtents.x)),
                  static_cast<float>(rng_.randfRange(-emissionExtents.y, emissionExtents.y))};
    double base = std::atan2(direction.y, direction.x);
    // Only the heading of `direction` counts, not its length: (0, 1) with a spread of 45 gives
    // angles from 45 to 135 degrees, and (0, 0) counts as pointing along +x.
    double angle = base + degToRad(static_cast<float>(rng_.randfRange(-spread, spread)));
    double speed = rng_.randfRange(initialVelocityMin, initialVelocityMax);
    p.velocity = {static_cast<float>(std::cos(angle) * speed), static_cast<float>(std::sin(angle) * speed)};
    p.angularVelocity = degToRad(static_cast<float>(rng_.randfRange(angularVelocityMin, angularVelocityMax)));
    p.baseScale = static_cast<float>(rng_.randfRange(scaleMin, scaleMax));
    p.scale = p.baseScale * static_cast<float>(scaleCurve ? scaleCurve->sample(0) : 1.0);
    p.color = colorStart;
    particles_.push_back(p);
}

void Particles2D::advanceParticle(Particle& p, double delta) const {
    p.age += delta;
    p.velocity += gravity * static_cast<float>(delta);
    if (damping > 0) {
        float speed = p.velocity.length();
        if (speed > 0) {
            // Stops at zero so that damping can't reverse the motion: damping 60 over 0.5 s takes
            // 30 px/s, turning 50 into 20 and 20 into 0.
            float slowed = std::max(0.0f, speed - static_cast<float>(damping * delta));
            p.velocity *= slowed / speed;
        }
    }
    p.position += p.velocity * static_cast<float>(delta);
    p.rotation += p.angularVelocity * static_cast<float>(delta);
    double life = lifetime > 0 ? std::clamp(p.age / lifetime, 0.0, 1.0) : 1.0;
    p.scale = p.baseScale * static_cast<float>(scaleCurve ? scaleCurve->sample(life) : 1.0);
    p.color = colorStart.lerp(colorEnd, static_cast<float>(life));
}

void Particles2D::step(double delta) {
    for (Particle& p : particles_) {
        advanceParticle(p, delta);
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= lifetime; });
}

void Particles2D::process(double delta) {
    delta *= speedScale;
    if (emitting && !wasEmitting_) {
        beginCycle();
    }
    wasEmitting_ = emitting;

    step(delta);

    if (emitting && amount > 0 && lifetime > 0) {
        cycleTime_ += delta;
        // Particle i of a cycle is due at i / amount of the emission window.
        double window = lifetime * (1.0 - std::clamp(explosiveness, 0.0, 1.0));
        while (emitting) {
            // With amount 4, lifetime 1 and explosiveness 0.5 the window is 0.5 s and the
            // particles are due at 0, 0.125, 0.25 and 0.375 s.
            double due = window * emittedInCycle_ / amount;
            if (emittedInCycle_ >= amount) {
                if (oneShot) {
                    emitting = false;
                    // Lets the next process() see a new start if `emitting` is turned on again
                    // before then.
                    wasEmitting_ = false;
                    finishPending_ = true;
                    break;
                }
                if (cycleTime_ < lifetime) {
                    break;
                }
                // Keeps the overshoot, so 1.03 s into a 1 s cycle becomes 0.03 s into the next; a
                // long frame can pass through several cycles here.
                cycleTime_ -= lifetime;
                emittedInCycle_ = 0;
                continue;
            }
            if (due > cycleTime_) {
                break;
            }
            spawn();
            // A particle born part-way into the frame has already lived the rest of it.
            advanceParticle(particles_.back(), cycleTime_ - due);
            ++emittedInCycle_;
        }
    }

    // Checked outside the emitting block because the last particles can die long after `emitting`
    // has gone off.
    if (finishPending_ && particles_.empty()) {
        finishPending_ = false;
        finished.emit();
    }
}

void Particles2D::draw(Canvas& canvas) {
    const Transform2D& base = drawTransform();
    Color tint = drawModulate();
    for (const Particle& p : particles_) {
        Transform2D t = base * Transform2D::fromTRS(p.position, p.rotation, {p.scale, p.scale});
        if (texture) {
            Vector2 size = texture.size();
            canvas.drawTexture(texture, Rect2(size * -0.5f, size), std::nullopt, tint * p.color, t);
        } else {
            canvas.drawRect(Rect2(-2, -2, 4, 4), tint * p.color, t);
        }
    }
}

bool Particles2D::setProperty(std::string_view name, const Value& value) {
    if (name == "emitting") {
        if (const bool* b = std::get_if<bool>(&value)) {
            emitting = *b;
            return true;
        }
        return false;
    }
    // Null for other value types, in which case the names below fall through to
    // Node2D::setProperty.
    const double* d = std::get_if<double>(&value);
    if (name == "amount" && d != nullptr) {
        amount = static_cast<int>(*d);
        return true;
    }
    if (name == "lifetime" && d != nullptr) {
        lifetime = *d;
        return true;
    }
    if (name == "speed_scale" && d != nullptr) {
        speedScale = *d;
        return true;
    }
    if (name == "explosiveness" && d != nullptr) {
        explosiveness = *d;
        return true;
    }
    return Node2D::setProperty(name, value);
}

std::optional<Value> Particles2D::getProperty(std::string_view name) const {
    if (name == "emitting") {
        return emitting;
    }
    if (name == "amount") {
        return static_cast<double>(amount);
    }
    if (name == "lifetime") {
        return lifetime;
    }
    if (name == "speed_scale") {
        return speedScale;
    }
    if (name == "explosiveness") {
        return explosiveness;
    }
    return Node2D::getProperty(name);
}

} // namespace engine
