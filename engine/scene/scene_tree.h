#pragma once
// SceneTree: owns the root node ("root") and runs the frame.
//
// One iterate(realDelta) is one rendered frame:
//   1. the queued input events go to the input server and to the nodes;
//   2. as many fixed steps of exactly 1/60 s as the accumulated time asks
//      for (on a real clock at most MAX_STEPS_PER_FRAME: a longer stall is
//      dropped so it cannot spiral; a virtual clock runs every step it
//      owes, see setMaxStepsPerFrame), each preceded by the input server's
//      beginPhysicsStep() and calling physicsProcess in tree order;
//   3. process(delta) of every node in tree order (timers, tweens,
//      animation players and particles are nodes and run here);
//   4. drawing, when a render driver is set;
//   5. the nodes queued for freeing are freed.
//
// Time: the fixed steps are fed by the step clock (by default the real
// delta times timeScale), which the level can replace to keep its steps in
// line with the music. process() gets realDelta * timeScale.

#include "engine/core/color.h"
#include "engine/core/input_event.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "engine/core/node_ref.h"
#include "engine/core/safe_area.h"
#include "engine/core/signal.h"
#include "engine/core/tree_base.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

namespace engine {

class RenderDriver;
class Timer;
class Camera2D;
class SceneRenderer;

class SceneTree : public TreeBase {
public:
    static constexpr double PHYSICS_STEP = 1.0 / 60.0;
    static constexpr int MAX_STEPS_PER_FRAME = 8;
    // Default logical viewport: 1920 px tall, 9:16.
    static constexpr Vector2 DEFAULT_VIEWPORT{1080, 1920};

    SceneTree();
    // The nodes leave the tree (exitTree runs) before they are destroyed.
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return root_.get(); }

    // Runs one frame (see above).
    void iterate(double realDelta);

    // Members of a group, in tree order.
    std::vector<Node*> getNodesInGroup(std::string_view group) const;
    // Calls `fn` for each member (the list is taken before the first call).
    void callGroup(std::string_view group, const std::function<void(Node*)>& fn);

    uint64_t physicsTicks() const { return physicsTicks_; }
    uint64_t frameCount() const { return frameCount_; }
    // Game time so far: the sum of the process deltas.
    double time() const { return time_; }
    // Scales the frame delta and, with the default step clock, the fixed steps.
    double timeScale = 1.0;

    // Replaces the feed of the fixed-step accumulator: given the frame's real
    // delta it returns the seconds to add. An empty function restores the
    // default (realDelta * timeScale).
    void setStepClock(std::function<double(double realDelta)> clock);
    // The most fixed steps one frame runs (MAX_STEPS_PER_FRAME by default);
    // nothing means every step the frame's time asks for. The cap protects
    // a real-time window from a spiral of ever slower frames; a virtual
    // clock would only fall behind the game time it was asked to run.
    void setMaxStepsPerFrame(std::optional<int> cap) { maxStepsPerFrame_ = cap; }
    std::optional<int> maxStepsPerFrame() const { return maxStepsPerFrame_; }
    // Seconds accumulated towards the next fixed step.
    double stepAccumulator() const { return accumulator_; }

    // Where the coming frame ends on the clock that stamps the input events
    // (InputEvent::time), set by the main loop before each frame; without
    // it the tree's own clock, time(), stands in. Each fixed step of the
    // frame is placed on that clock, the last one ending where the
    // accumulated remainder begins.
    void setFrameClock(double eventClockNow) { frameClock_ = eventClockNow; }
    // Where the fixed step being run ends on the events' clock: the events
    // stamped up to that moment are this step's.
    double physicsStepEnd() const { return physicsStepEnd_; }
    // Where the frame being run (or the last one) ends on the events' clock.
    double frameEnd() const { return frameEnd_; }
    // Emitted at the start of every fixed step, before the input server
    // takes the step's edges (scripted input feeds them here).
    Signal<> physicsStepStarting;

    // Ends the main loop after the current frame.
    void quit(int exitCode = 0);
    bool isQuitting() const { return quitting_; }
    int exitCode() const { return exitCode_; }
    // Whether a close request (window closed) or the back button quits. Both
    // are on at start; either way closeRequested / goBackRequested are emitted.
    void setQuitOnCloseRequest(bool on) { quitOnCloseRequest_ = on; }
    bool isQuitOnCloseRequest() const { return quitOnCloseRequest_; }
    void setQuitOnGoBack(bool on) { quitOnGoBack_ = on; }
    bool isQuitOnGoBack() const { return quitOnGoBack_; }
    Signal<> closeRequested;
    Signal<> goBackRequested;
    // The game lost the player's attention (FOCUS_LOST: the window lost the
    // focus, the app went to the background) and got it back (FOCUS_GAINED).
    // A running level pauses on the first; nothing resumes by itself on the
    // second.
    Signal<> focusLost;
    Signal<> focusGained;
    bool hasFocus() const { return focused_; }
    // A file was dropped onto the window (FILE_DROPPED), with its path.
    Signal<std::string> fileDropped;

    // Queues an event for the start of the next frame.
    void pushInputEvent(const InputEvent& event);
    // Stops the event being dispatched from going to further nodes.
    void setInputAsHandled() { inputHandled_ = true; }
    bool isInputHandled() const { return inputHandled_; }

    // The logical viewport (1920 px tall; the width follows the window).
    Vector2 viewportSize() const { return viewport_; }
    void setViewportSize(Vector2 size);
    // Emitted when the viewport's size or the safe area changes: what is
    // laid out for the one is laid out for the other.
    Signal<> viewportResized;
    // The part of the viewport clear of the display's cut-outs and rounded
    // corners, as the platform reports it (none by default).
    SafeArea safeArea() const { return safeArea_; }
    void setSafeArea(SafeArea area);
    // The viewport less the safe area's insets.
    Rect2 safeRect() const { return safeArea_.inside(viewport_); }

    // The colour behind everything drawn.
    Color clearColor{0, 0, 0, 1};

    // The driver the frame is drawn with; nullptr draws nothing.
    void setRenderDriver(RenderDriver* driver) { renderDriver_ = driver; }
    RenderDriver* renderDriver() const { return renderDriver_; }

    // The camera whose view the world is drawn with (nullptr: none).
    Camera2D* currentCamera() const;
    void setCurrentCamera(Camera2D* camera);

    // A one-shot timer child of the root that frees itself after `timeout`.
    Timer* createTimer(double seconds);

private:
    friend class Node;

    void dispatchInput(const InputEvent& event);
    void runPhysicsStep();
    void runProcess(double delta);
    // Calls `call` for each node of the tree order taken at the start that
    // is still in this tree and has `flag` on.
    template <class Call> void runPass(bool Node::*flag, Call call);
    void flushDeletions();
    // Nodes in tree order, rebuilt when the tree's shape has changed.
    const std::vector<NodeRef<Node>>& orderedNodes();

    std::unique_ptr<Node> root_;
    std::vector<InputEvent> pendingInput_;
    std::function<double(double)> stepClock_;
    double accumulator_ = 0;
    std::optional<double> frameClock_;
    double physicsStepEnd_ = 0;
    double frameEnd_ = 0;
    std::optional<int> maxStepsPerFrame_ = MAX_STEPS_PER_FRAME;
    double time_ = 0;
    uint64_t physicsTicks_ = 0;
    uint64_t frameCount_ = 0;
    bool quitting_ = false;
    int exitCode_ = 0;
    bool quitOnCloseRequest_ = true;
    bool quitOnGoBack_ = true;
    bool inputHandled_ = false;
    Vector2 viewport_ = DEFAULT_VIEWPORT;
    SafeArea safeArea_;
    bool focused_ = true;
    RenderDriver* renderDriver_ = nullptr;
    NodeRef<Camera2D> currentCamera_;
    uint64_t orderedVersion_ = 0;
    std::vector<NodeRef<Node>> ordered_;
    // The order a frame's pass runs over, kept so a pass does not allocate;
    // a pass started inside another (a nested iterate) makes its own.
    std::vector<NodeRef<Node>> passScratch_;
    std::unique_ptr<SceneRenderer> renderer_;
};

} // namespace engine
