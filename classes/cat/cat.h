#pragma once
// Cat: the player's figure in a level, a child of the level controller.
//
// A small status machine: IDLE, JUMPING onto a short platform (one to three
// ticks on `jumpCurve`), CLIMBING onto a long platform (0.2 s on
// `strafeCurve`, then riding it for its hold time) and STAGGERED (0.2 s,
// tinted red). Every change goes through setStatus, which emits
// `status_changed`; the cat's own handler does the entry actions before
// setStatus returns. The per-frame update runs the timed statuses out and
// does not look at the level's pause flag.

#include "classes/cat/jump_curve.h"
#include "classes/cat/strafe_curve.h"
#include "classes/platform/level_link.h"
#include "engine/core/animation_player.h"
#include "engine/core/curve.h"
#include "engine/core/node_ref.h"
#include "engine/core/signal.h"
#include "engine/core/tween.h"
#include "engine/scene/node2d.h"
#include "engine/scene/particles2d.h"

#include <optional>

namespace tumblepaw {

class PlatformBase;

class Cat : public engine::Node2D {
public:
    static constexpr int IDLE = 0;
    static constexpr int JUMPING = 1;
    static constexpr int CLIMBING = 2;
    static constexpr int STAGGERED = 3;

    // The climb onto a long platform takes this long.
    static constexpr double CLIMB_TIME = 0.2;
    static constexpr double STAGGER_TIME = 0.2;
    // The horizontal scale the cat faces with (negative: to the left).
    static constexpr float FACING_SCALE = 0.9f;

    Cat() : engine::Node2D("Cat") {}

    int status = IDLE;
    // Seconds in the current timed status; -1 when none runs.
    double statusActive = -1.0;
    double statusLimit = 0;
    // Height of a jump where the jump curve gives 1.
    double jumpHeight = 140.0;
    // Where the cat was when the jump or climb began.
    engine::Vector2 oldPos;
    // Where the target platform was when the jump or climb began.
    engine::Vector2 platfPos;
    // The cat's home: the centre of the screen at the scene's height.
    engine::Vector2 startPos;
    engine::Curve jumpCurve = loadJumpCurve();
    engine::Curve strafeCurve = loadStrafeCurve();
    // Runs the tint fades of getStaggered; a child made at creation.
    engine::NodeRef<engine::Tween> tween;
    // The platform jumped to or climbed onto.
    engine::NodeRef<PlatformBase> targetPlatform;
    // The platform the cat stands on or holds. The level sets it on each
    // hit; the cat empties it when it lets go of a long platform.
    engine::NodeRef<PlatformBase> currentPlatform;

    // The value passed to setStatus: a jump's tick distance, else nothing.
    engine::Signal<std::optional<int>> status_changed;

    void setStatus(int newStatus, std::optional<int> argument = std::nullopt);
    // Jumps onto a short platform; `overheadTicks` is the tick distance to
    // the next platform and sets the jump's length (1 to 3 ticks).
    void jumpToPlatform(PlatformBase* platform, int overheadTicks);
    // Climbs onto a long platform and rides it for its hold time.
    void strafeToPlatform(PlatformBase* platform);
    // Lets go of the long platform being climbed, or still held after the
    // climb's time, if it is in lane `noteline`.
    // `at`: when, on the level's clock (now when not given).
    void unstickFromPlatform(int noteline, std::optional<LevelMoment> at = std::nullopt);
    // The stagger effect (red flash, stars, shake) without a status change.
    void getStaggered();
    // One second of authored animation lasts `multiplier` seconds.
    void setAnimationSpeed(double multiplier);
    // Handler of status_changed: the entry actions of the new status.
    void _onStatusChanged(std::optional<int> argument);

    void ready() override;
    void process(double delta) override;

private:
    // Drops back to the start height and starts the jump animations.
    void beginLeap();
    // The facing towards `x`: right when it lies right, left when left.
    void faceTowards(float x, bool withParticles);
    void setTint(float r, float g, float b);
    engine::AnimationPlayer* animation() const { return animation_.get(); }
    void restartStarParticles();

    engine::NodeRef<engine::AnimationPlayer> animation_;
    engine::NodeRef<engine::Particles2D> staggeredParticles_;
};

} // namespace tumblepaw
