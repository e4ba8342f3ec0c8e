#pragma once
// Autoplay: an input source that plays a level perfectly, through the same
// input path as a player: it presses and releases the lane actions on the
// input server (actionPress / actionRelease), which the level reads in its
// next fixed step.
//
// Each fixed step it looks at the platforms the level would judge (the
// first two spawned) and presses a lane when that lane's platform will be
// nearest the hit line in the next step. A short platform's lane is let go
// one step later; a long platform's lane is held until the platform has
// graded its full hold. It plays the level the director holds, or the one
// it is given.

#include "engine/core/node.h"
#include "engine/core/node_ref.h"
#include "engine/servers/input_server.h"

#include <array>

namespace tumblepaw {

class LevelController;
class PlatformBase;

class Autoplay : public engine::Node {
public:
    Autoplay() : engine::Node("Autoplay") {}

    // The level to play; empty: the director's current level.
    engine::NodeRef<LevelController> target;

    // Presses made so far (for diagnostics and tests).
    int pressCount() const { return presses_; }

    void physicsProcess(double delta) override;
    void exitTree() override;

private:
    struct Lane {
        bool held = false;
        // The long platform being held, if any.
        engine::NodeRef<PlatformBase> holding;
        int stepsHeld = 0;
        // The platform last pressed for. A press stamped with a moment
        // still to come waits in the input queue until the step that covers
        // it, and the platform stays unhit meanwhile: it is not pressed for
        // again (the second press would hit the lane's next platform early).
        engine::NodeRef<PlatformBase> pressedFor;
    };

    LevelController* level() const;
    void playLane(LevelController& level, int lane);
    void press(int lane, double time = engine::InputServer::UNTIMED);
    void release(int lane);

    std::array<Lane, 2> lanes_;
    int presses_ = 0;
};

} // namespace tumblepaw
