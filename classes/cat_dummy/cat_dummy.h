#pragma once
// CatDummy: the cat without gameplay that decorates the main menu and the
// level's end screen. On the main menu it idles and a press makes it jump
// (with a puff of stars) until half a second after the last press; on the
// end screen it cheers (win) or is stunned (lose) and ignores presses.
//
// Its scene mirrors it with a negative horizontal scale when it should face
// left; the star emitter is mirrored with it so the stars fly the same way
// on both sides.

#include "engine/core/animation_player.h"
#include "engine/core/node_ref.h"
#include "engine/core/timer.h"
#include "engine/scene/node2d.h"
#include "engine/scene/particles2d.h"

namespace tumblepaw {

class CatDummy : public engine::Node2D {
public:
    enum Mode { MAIN_MENU = 0, LOSE_SCREEN = 1, WIN_SCREEN = 2 };

    // The idle comes back this long after the last press.
    static constexpr double JUMP_TIME = 0.5;

    CatDummy() : engine::Node2D("CatDummy") {}
    explicit CatDummy(std::string name) : engine::Node2D(std::move(name)) {}

    // Exported: the mode the dummy starts in.
    Mode mode = MAIN_MENU;

    // Each plays "RESET" and then the mode's own animation.
    void setModeMainMenu();
    void setModeLoseScreen();
    void setModeWinScreen();

    // A press on the dummy's press area: a jump, on the main menu only.
    void _onPressed();
    // The jump is over: back to standing.
    void _on_Timer_timeout();

    engine::AnimationPlayer* animationPlayer() const { return animation_.get(); }
    engine::Particles2D* staggeredParticles() const { return staggeredParticles_.get(); }
    engine::Timer* timer() const { return timer_.get(); }

    void ready() override;

private:
    void setMode(Mode newMode, const char* animation);

    engine::NodeRef<engine::AnimationPlayer> animation_;
    engine::NodeRef<engine::Particles2D> staggeredParticles_;
    engine::NodeRef<engine::Timer> timer_;
};

} // namespace tumblepaw
