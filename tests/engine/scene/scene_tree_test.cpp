/*
 * Drives a scene tree frame by frame and pins down the order of work inside a frame: input, fixed
 * steps, process calls, and last the freeing of queued nodes. Small node classes count their calls
 * or write them to a log, and the tests compare these with what the given deltas owe. Nodes belong
 * to the tree, so a test that looks at one after it may have been freed holds a NodeRef, which
 * then reads empty. Input state lives in global servers, which are reset before each test.
 */
#include "engine/core/timer.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::Node;
using engine::NodeRef;
using engine::SceneTree;

// Counts its calls and runs an optional action inside them.
class Counter : public Node {
public:
    explicit Counter(std::string name = "Counter") : Node(std::move(name)) {}
    int frames = 0;
    int steps = 0;
    std::function<void(Counter&)> onProcess;
    std::function<void(Counter&)> onStep;
    void process(double) override {
        ++frames;
        // The actions are optional, and calling an empty std::function throws.
        if (onProcess) {
            onProcess(*this);
        }
    }
    void physicsProcess(double delta) override {
        // The step length must not depend on the frame rate: a slow frame gets more steps, not
        // longer ones.
        EXPECT_DOUBLE_EQ(delta, SceneTree::PHYSICS_STEP);
        ++steps;
        if (onStep) {
            onStep(*this);
        }
    }
};

class SceneTreeTest : public testing::Test {
protected:
    void SetUp() override { engine::resetServers(); }
};

TEST_F(SceneTreeTest, QueuedNodeFinishesItsHandlerAndIsFreedAtTheEndOfTheFrame) {
    SceneTree tree;
    auto* node = tree.root()->addChild(std::make_unique<Counter>());
    // Added second, so it is processed second and can look at the first node after that one has
    // queued itself.
    auto* after = tree.root()->addChild(std::make_unique<Counter>("After"));
    NodeRef<Counter> ref = node;
    bool finishedHandler = false;
    bool refAliveLaterInFrame = false;
    node->onProcess = [&](Counter& self) {
        self.queueFree();
        // Still whole after asking: the handler goes on using it.
        EXPECT_TRUE(self.isQueuedForDeletion());
        // Writes to a member after queueFree, which is only allowed because the free waits for the
        // end of the frame.
        self.frames += 100;
        finishedHandler = true;
    };
    after->onProcess = [&](Counter&) { refAliveLaterInFrame = static_cast<bool>(ref); };
    tree.iterate(SceneTree::PHYSICS_STEP);
    EXPECT_TRUE(finishedHandler);
    EXPECT_TRUE(refAliveLaterInFrame) << "freed only at the end of the frame";
    EXPECT_FALSE(ref) << "a freed node's NodeRef reads empty";
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(tree.root()->getChildCount(), 1);
}

TEST_F(SceneTreeTest, FreeingAParentFreesItsChildrenAndTheirRefsReadEmpty) {
    SceneTree tree;
    auto* parent = tree.root()->addChild(std::make_unique<Node>("Level"));
    NodeRef<Node> child = parent->addChild(std::make_unique<Node>("Platform"));
    NodeRef<Node> grandchild = child->addChild(std::make_unique<Node>("Light"));
    parent->queueFree();
    // The child is queued too: freeing it twice must not happen.
    child->queueFree();
    tree.iterate(0);
    // The grandchild was never queued itself. It goes with its parent, and its handle must notice
    // that too.
    EXPECT_FALSE(child);
    EXPECT_FALSE(grandchild);
}

TEST_F(SceneTreeTest, NodeRefDoesNotPickUpANewNodeInTheFreedSlot) {
    SceneTree tree;
    NodeRef<Node> old = tree.root()->addChild(std::make_unique<Node>("Old"));
    old->queueFree();
    tree.iterate(0);
    // New nodes may reuse the registry slot; the old handle stays empty.
    std::vector<NodeRef<Node>> fresh;
    // Several nodes, to give the freed slot a good chance of being used again.
    for (int i = 0; i < 16; ++i) {
        fresh.emplace_back(tree.root()->addChild(std::make_unique<Node>("New")));
    }
    EXPECT_FALSE(old);
    for (const auto& r : fresh) {
        EXPECT_TRUE(r);
        // Even a handle to the same slot must compare unequal, so a handle has to tell one
        // occupant from the next.
        EXPECT_FALSE(r == old);
    }
}

TEST_F(SceneTreeTest, ExitTreeHandlerMayQueueMoreNodesInTheSameFlush) {
    class Chained : public Node {
    public:
        NodeRef<Node> other;
        // Runs while the queue is being emptied, so the flush has to pick up nodes that are added
        // during its own work and not only those there at the start.
        void exitTree() override {
            if (Node* o = other.get()) {
                o->queueFree();
            }
        }
    };
    SceneTree tree;
    auto* a = tree.root()->addChild(std::make_unique<Chained>());
    NodeRef<Node> b = tree.root()->addChild(std::make_unique<Node>("B"));
    a->other = b;
    a->queueFree();
    tree.iterate(0);
    EXPECT_FALSE(b) << "queued during the frees of this frame, freed with them";
}

struct StepCase {
    double fps;
    int frames; // one simulated second
};

TEST_F(SceneTreeTest, RunsExactlySixtyFixedStepsPerSimulatedSecond) {
    // At 30 fps each frame owes two steps, at 144 fps only 60/144 of one, and at 50 fps 1.2. Most
    // of these deltas are not exact in binary, so the sums drift slightly, and the count must
    // still be right at the end of each second.
    const StepCase cases[] = {{30, 30}, {60, 60}, {144, 144}, {50, 50}, {240, 240}};
    for (const StepCase& c : cases) {
        SceneTree tree;
        auto* counter = tree.root()->addChild(std::make_unique<Counter>());
        for (int second = 1; second <= 3; ++second) {
            for (int f = 0; f < c.frames; ++f) {
                tree.iterate(1.0 / c.fps);
            }
            EXPECT_EQ(counter->steps, 60 * second) << c.fps << " fps, second " << second;
        }
        // process runs once a frame, however many steps that frame had.
        EXPECT_EQ(counter->frames, 3 * c.frames);
        EXPECT_EQ(tree.physicsTicks(), 180u);
    }
}

TEST_F(SceneTreeTest, SlowFrameRunsSeveralStepsInARowUpToTheCap) {
    struct Case {
        double delta;
        int steps;
    };
    const Case cases[] = {
        {3.0 / 60, 3}, // a dropped frame or two: caught up
        {5.5 / 60, 5}, // the half step waits for the next frame
        {SceneTree::MAX_STEPS_PER_FRAME / 60.0, SceneTree::MAX_STEPS_PER_FRAME},
        {2.0, SceneTree::MAX_STEPS_PER_FRAME}, // a stall: capped
    };
    for (const Case& c : cases) {
        SceneTree tree;
        auto* counter = tree.root()->addChild(std::make_unique<Counter>());
        int framesSeen = 0;
        counter->onStep = [&](Counter& self) {
            // framesSeen is 0 during the frame, so a step that came after process would find a
            // count of 1 and fail.
            EXPECT_EQ(self.frames, framesSeen) << "steps come before process";
        };
        tree.iterate(c.delta);
        framesSeen = 1;
        EXPECT_EQ(counter->steps, c.steps) << c.delta;
        EXPECT_EQ(counter->frames, 1);
        // The two-second stall owes 120 steps. What the cap cuts off is dropped, or the following
        // frames would have to work it off. The half step of the second case is below one step and
        // stays.
        EXPECT_LT(tree.stepAccumulator(), SceneTree::PHYSICS_STEP) << "no backlog is carried after the cap";
    }
}

TEST_F(SceneTreeTest, StepClockReplacesTheFeedOfFixedSteps) {
    SceneTree tree;
    auto* counter = tree.root()->addChild(std::make_unique<Counter>());
    // Say the music ran two steps' worth during a frame of one.
    tree.setStepClock([](double) { return 2 * SceneTree::PHYSICS_STEP; });
    // The frame is one step long but the clock reports two, and the clock decides how many fixed
    // steps run.
    tree.iterate(SceneTree::PHYSICS_STEP);
    EXPECT_EQ(counter->steps, 2);
    // Null brings back the normal feed from the frame's delta.
    tree.setStepClock(nullptr);
    tree.timeScale = 0.5;
    tree.iterate(SceneTree::PHYSICS_STEP);
    tree.iterate(SceneTree::PHYSICS_STEP);
    // At half speed two frames add up to one step, after the two from before.
    EXPECT_EQ(counter->steps, 3);
    // The game time is 1 + 0.5 + 0.5 step lengths. The clock's extra step does not count here, as
    // it feeds only the fixed steps.
    EXPECT_DOUBLE_EQ(tree.time(), 2 * SceneTree::PHYSICS_STEP);
}

struct PressCase {
    double fps;
    int pressFrame;
    int releaseFrame; // same frame: a tap within one step
};

TEST_F(SceneTreeTest, APressIsJustPressedInExactlyOneFixedStep) {
    // At 144 fps many frames run no step, so a press must wait for the next one. At 30 fps a frame
    // runs two steps and only the first may see it as new. Equal frame numbers put press and
    // release into one frame, where neither may get lost.
    const PressCase cases[] = {
        {30, 5, 9}, {60, 5, 9}, {144, 5, 30}, {144, 7, 8}, {144, 10, 10}, {60, 3, 3}, {30, 4, 4},
    };
    for (const PressCase& c : cases) {
        // SetUp runs once for the whole test, so the loop has to clear the bindings and key states
        // of the case before by itself.
        engine::resetServers();
        engine::servers().input.bindKey("player_left", "A");
        SceneTree tree;
        auto* counter = tree.root()->addChild(std::make_unique<Counter>());
        int justPressed = 0;
        int justReleased = 0;
        int heldSteps = 0;
        counter->onStep = [&](Counter&) {
            auto& input = engine::servers().input;
            justPressed += input.isActionJustPressed("player_left") ? 1 : 0;
            justReleased += input.isActionJustReleased("player_left") ? 1 : 0;
            heldSteps += input.isActionPressed("player_left") ? 1 : 0;
        };
        for (int f = 0; f < 120; ++f) {
            if (f == c.pressFrame) {
                tree.pushInputEvent(engine::InputEvent::keyDown("A"));
            }
            if (f == c.releaseFrame) {
                tree.pushInputEvent(engine::InputEvent::keyUp("A"));
            }
            tree.iterate(1.0 / c.fps);
        }
        EXPECT_EQ(justPressed, 1) << c.fps << " fps, press at frame " << c.pressFrame;
        EXPECT_EQ(justReleased, 1) << c.fps << " fps";
        // Even a tap that is over within its frame must read as held in at least one step.
        EXPECT_GE(heldSteps, 1);
    }
}

TEST_F(SceneTreeTest, CloseRequestAndGoBackQuitOnlyWhenAskedTo) {
    struct Case {
        engine::InputEvent event;
        bool quitOnClose;
        bool quitOnBack;
        bool quits;
    };
    // The second row leaves the other flag on, and so does the fourth, to show that each request
    // obeys only its own setting.
    const Case cases[] = {
        {engine::InputEvent::closeRequest(), true, true, true},
        {engine::InputEvent::closeRequest(), false, true, false},
        {engine::InputEvent::goBack(), true, true, true},
        {engine::InputEvent::goBack(), true, false, false},
    };
    for (const Case& c : cases) {
        SceneTree tree;
        tree.setQuitOnCloseRequest(c.quitOnClose);
        tree.setQuitOnGoBack(c.quitOnBack);
        int heard = 0;
        tree.closeRequested.connect(nullptr, [&] { ++heard; });
        tree.goBackRequested.connect(nullptr, [&] { ++heard; });
        tree.pushInputEvent(c.event);
        // A pushed event waits for the next frame, so the frame has to run before the results are
        // read.
        tree.iterate(0);
        EXPECT_EQ(tree.isQuitting(), c.quits);
        EXPECT_EQ(heard, 1) << "the game hears the request either way";
    }
}

TEST_F(SceneTreeTest, InputGoesToTheLastNodesFirstAndStopsWhenHandled) {
    class Listener : public Node {
    public:
        Listener(std::string name, std::vector<std::string>& log, bool handles)
            : Node(std::move(name)), log_(log), handles_(handles) {}
        void input(const engine::InputEvent&) override {
            log_.push_back(name());
            if (handles_) {
                // Stops the event here: nodes that come later in the input order do not get it.
                getTree()->setInputAsHandled();
            }
        }

    private:
        std::vector<std::string>& log_;
        bool handles_;
    };
    SceneTree tree;
    std::vector<std::string> log;
    auto* back = tree.root()->addChild(std::make_unique<Listener>("Back", log, false));
    back->addChild(std::make_unique<Listener>("BackChild", log, false));
    tree.root()->addChild(std::make_unique<Listener>("Front", log, false));
    tree.pushInputEvent(engine::InputEvent::pointerDown({10, 10}));
    tree.iterate(0);
    // The reverse of the tree order Back, BackChild, Front. Since drawing goes forwards through
    // the tree, what lies on top is asked first, and a child before its parent.
    EXPECT_EQ(log, (std::vector<std::string>{"Front", "BackChild", "Back"}));

    log.clear();
    // Added last and so asked first, which keeps the event from the three others.
    tree.root()->addChild(std::make_unique<Listener>("Blocker", log, true));
    tree.pushInputEvent(engine::InputEvent::pointerDown({10, 10}));
    tree.iterate(0);
    EXPECT_EQ(log, (std::vector<std::string>{"Blocker"}));
}

TEST_F(SceneTreeTest, CreateTimerFiresOnceAndFreesItself) {
    SceneTree tree;
    engine::Timer* timer = tree.createTimer(0.5);
    // The timer frees itself, so the plain pointer must not be used after it has fired.
    NodeRef<engine::Timer> ref = timer;
    int fired = 0;
    timer->timeout.connect(nullptr, [&] { ++fired; });
    // After 29 frames the timer has run about 0.483 s. The thirtieth brings it to 0.5 s, and it
    // must fire there and not a frame later, though thirty rounded sixtieths may miss 0.5 by a
    // hair.
    for (int f = 0; f < 29; ++f) {
        tree.iterate(1.0 / 60);
    }
    EXPECT_EQ(fired, 0);
    tree.iterate(1.0 / 60);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(ref);
}

} // namespace
