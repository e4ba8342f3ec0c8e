#pragma once
// PlatformBase: what both kinds of falling platform share. The level sets
// `speed`, `tickNum`, `noteline` and `tickLength` before it adds the node
// (the layout in ready() reads them), and on a hit sets `catRef`,
// `controlled` and `targetPos`; each kind then moves in its own per-frame
// update and frees itself once it has fallen below the screen.

#include "classes/platform/level_link.h"
#include "engine/core/math.h"
#include "engine/core/node_ref.h"
#include "engine/core/random.h"
#include "engine/scene/node2d.h"

#include <optional>

namespace tumblepaw {

class Cat;

class PlatformBase : public engine::Node2D {
public:
    explicit PlatformBase(std::string name) : engine::Node2D(std::move(name)) {}

    // False in the hell scenes: the hell hit emitter is used and the lava
    // cracks are mirrored at random.
    bool vanilla = true;
    // Fall speed in px/s (the level's note speed).
    double speed = 300.0;
    // The note's position in ticks.
    int tickNum = 0;
    // Lane: 0 left, 1 right.
    int noteline = 0;
    // Short platform: one tick of the track; long platform: its hold time.
    double tickLength = 0;
    // Hit: the platform now moves by the rules of its hit state.
    bool controlled = false;
    // The cat standing on or holding the platform.
    engine::NodeRef<Cat> catRef;
    // Where a hit platform settles.
    engine::Vector2 targetPos;
    // Size of the body (width with both side pieces, height); the level's
    // hit windows read the height.
    engine::Vector2 rect;
    // The hit effect has been started.
    bool particlesSpawned = false;
    // When the hit came, on the level's clock (set by the level with a hit).
    std::optional<LevelMoment> hitAt;
    // The moment of the level's clock at which `position` is right: set by
    // the level at the spawn to the moment the note was due at the spawn
    // height (a platform spawned late starts lower by the time it is late),
    // and moved on by every frame's fall.
    std::optional<LevelMoment> fallClock;
    // Where an unhit platform is at moment `at` of the level's clock: it
    // falls at `speed` from where it last was.
    float yAt(LevelMoment at) const;

    // Where the lava-crack coin flips come from; the OS generator when null.
    engine::Random* random = nullptr;

    virtual bool isLong() const = 0;
    // The cat lets go of this platform at moment `at` of the level's clock
    // (a release of its lane, or a hit on another platform); a held long
    // platform ends its hold there.
    virtual void letGo(LevelMoment at) { (void)at; }

protected:
    // The parent level's pause flag: while it is set nothing moves.
    bool levelIsPaused() const;
    // How far the platform falls in this frame: by the level's clock since
    // the last frame (so the fall follows the clock, not a sum of frame
    // times), or by `delta` under a parent that is no level.
    float fallThisFrame(double delta);
    // Whether the hitting cat still stands on or holds this platform.
    bool catIsOnThis() const;
    // True once catRef has been given a cat, even a cat freed since.
    bool hasCatRef() const { return catRef.handle().generation != 0; }
    // A fair coin: 0 or 1.
    int flipCoin();
    // Frees the platform at the end of the frame once its global y is
    // below the screen by more than `margin` px.
    void freeWhenBelowScreen(float margin);
    // The viewport of the tree the platform is in (the default when outside one).
    engine::Vector2 viewport() const;
};

} // namespace tumblepaw
