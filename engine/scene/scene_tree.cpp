#include "engine/scene/scene_tree.h"

#include "engine/core/timer.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/scene_renderer.h"
#include "engine/servers/servers.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

void collect(Node* node, std::vector<NodeRef<Node>>& out) {
    out.emplace_back(node);
    for (Node* child : node->getChildren()) {
        collect(child, out);
    }
}

void collectGroup(Node* node, std::string_view group, std::vector<Node*>& out) {
    if (node->isInGroup(group)) {
        out.push_back(node);
    }
    for (int i = 0; i < node->getChildCount(); ++i) {
        collectGroup(node->getChild(i), group, out);
    }
}

// Input goes to the deepest, last nodes first (those drawn on top).
bool dispatchToNode(Node* node, const InputEvent& event, SceneTree& tree) {
    for (int i = node->getChildCount() - 1; i >= 0; --i) {
        Node* child = node->getChild(i);
        if (child != nullptr && dispatchToNode(child, event, tree)) {
            return true;
        }
    }
    if (node->isProcessingInput() && node->getTree() == &tree) {
        node->input(event);
    }
    return tree.isInputHandled();
}

} // namespace

SceneTree::SceneTree()
    : TreeBase(this), root_(std::make_unique<Node>("root")), renderer_(std::make_unique<SceneRenderer>()) {
    root_->propagateEnterTree(this);
    root_->propagateReady();
}

SceneTree::~SceneTree() {
    if (root_->tree_ != nullptr) {
        root_->propagateExitTree();
    }
    flushDeletions();
    root_.reset();
}

Camera2D* SceneTree::currentCamera() const {
    return currentCamera_.get();
}

void SceneTree::setCurrentCamera(Camera2D* camera) {
    currentCamera_ = camera;
}

void SceneTree::setStepClock(std::function<double(double)> clock) {
    stepClock_ = std::move(clock);
}

void SceneTree::quit(int exitCode) {
    quitting_ = true;
    exitCode_ = exitCode;
}

void SceneTree::pushInputEvent(const InputEvent& event) {
    pendingInput_.push_back(event);
}

void SceneTree::setViewportSize(Vector2 size) {
    if (size == viewport_) {
        return;
    }
    viewport_ = size;
    viewportResized.emit();
}

void SceneTree::setSafeArea(SafeArea area) {
    // Negative insets (a bad page value, a bad option) mean none.
    area = {std::max(0.0f, area.left), std::max(0.0f, area.top), std::max(0.0f, area.right),
            std::max(0.0f, area.bottom)};
    if (area == safeArea_) {
        return;
    }
    safeArea_ = area;
    viewportResized.emit();
}

std::vector<Node*> SceneTree::getNodesInGroup(std::string_view group) const {
    std::vector<Node*> out;
    collectGroup(root_.get(), group, out);
    return out;
}

void SceneTree::callGroup(std::string_view group, const std::function<void(Node*)>& fn) {
    std::vector<NodeRef<Node>> members;
    for (Node* n : getNodesInGroup(group)) {
        members.emplace_back(n);
    }
    for (const auto& ref : members) {
        if (Node* n = ref.get()) {
            fn(n);
        }
    }
}

Timer* SceneTree::createTimer(double seconds) {
    auto timer = std::make_unique<Timer>("SceneTreeTimer");
    timer->oneShot = true;
    timer->waitTime = seconds;
    Timer* raw = root_->addChild(std::move(timer));
    raw->timeout.connect(raw, [raw] { raw->queueFree(); });
    raw->start();
    return raw;
}

const std::vector<NodeRef<Node>>& SceneTree::orderedNodes() {
    if (orderedVersion_ != shapeVersion()) {
        ordered_.clear();
        collect(root_.get(), ordered_);
        orderedVersion_ = shapeVersion();
    }
    return ordered_;
}

void SceneTree::dispatchInput(const InputEvent& event) {
    InputServer& input = servers().input;
    // An event made up without a moment (time 0) counts as happening now.
    const double when = event.time > 0 ? event.time : InputServer::UNTIMED;
    switch (event.type) {
    case InputEvent::Type::KEY_DOWN:
        if (!event.echo) {
            input.keyDown(event.key, when);
        }
        break;
    case InputEvent::Type::KEY_UP:
        input.keyUp(event.key, when);
        break;
    case InputEvent::Type::CLOSE_REQUEST:
        closeRequested.emit();
        if (quitOnCloseRequest_) {
            quit();
        }
        return;
    case InputEvent::Type::GO_BACK:
        goBackRequested.emit();
        if (quitOnGoBack_) {
            quit();
        }
        return;
    case InputEvent::Type::FOCUS_LOST:
        // Keys let go while away would otherwise stay held. A platform may
        // report the loss twice (the window, then the app): it counts once.
        input.releaseAll();
        if (focused_) {
            focused_ = false;
            focusLost.emit();
        }
        return;
    case InputEvent::Type::FOCUS_GAINED:
        if (!focused_) {
            focused_ = true;
            focusGained.emit();
        }
        return;
    case InputEvent::Type::FILE_DROPPED:
        fileDropped.emit(event.path);
        return;
    default:
        break;
    }
    inputHandled_ = false;
    dispatchToNode(root_.get(), event, *this);
    inputHandled_ = false;
}

template <class Call> void SceneTree::runPass(bool Node::*flag, Call call) {
    // Copied: a handler may add nodes, which shifts the cached order. The
    // copy goes into a buffer kept from pass to pass.
    std::vector<NodeRef<Node>> nodes = std::move(passScratch_);
    passScratch_ = {};
    const std::vector<NodeRef<Node>>& order = orderedNodes();
    nodes.assign(order.begin(), order.end());
    for (const auto& ref : nodes) {
        Node* n = ref.get();
        if (n != nullptr && n->tree_ == this && n->*flag) {
            call(n);
        }
    }
    passScratch_ = std::move(nodes);
}

void SceneTree::runPhysicsStep() {
    physicsStepStarting.emit();
    servers().input.beginPhysicsStep(physicsStepEnd_);
    runPass(&Node::physicsProcessing_, [](Node* n) { n->physicsProcess(PHYSICS_STEP); });
    ++physicsTicks_;
}

void SceneTree::runProcess(double delta) {
    runPass(&Node::processing_, [delta](Node* n) { n->process(delta); });
}

void SceneTree::flushDeletions() {
    // Freeing runs exitTree handlers, which may queue more nodes. Nodes
    // queued while in no tree are freed by the first tree to end a frame.
    while (true) {
        std::vector<NodeRef<Node>> batch = takeDeletions();
        std::vector<NodeRef<Node>> outside = takeNodesQueuedOutsideTrees();
        batch.insert(batch.end(), outside.begin(), outside.end());
        if (batch.empty()) {
            break;
        }
        for (const auto& ref : batch) {
            Node* n = ref.get();
            if (n == nullptr || n == root_.get()) {
                continue;
            }
            Node* parent = n->getParent();
            if (parent == nullptr) {
                // Owned by whoever holds it; it is freed with its owner.
                continue;
            }
            std::unique_ptr<Node> owned = parent->removeChild(n);
            owned.reset();
        }
    }
}

void SceneTree::iterate(double realDelta) {
    if (realDelta < 0) {
        realDelta = 0;
    }
    std::vector<InputEvent> events;
    events.swap(pendingInput_);
    for (const InputEvent& e : events) {
        dispatchInput(e);
    }

    // Where this frame ends on the events' clock, known to the step clock.
    const double frameLength = realDelta * timeScale;
    frameEnd_ = frameClock_ ? *frameClock_ : time_ + frameLength;
    double feed = stepClock_ ? stepClock_(realDelta) : realDelta * timeScale;
    accumulator_ += std::max(0.0, feed);
    // A step is due once the accumulator is within a hair of a full step, so
    // frame times that add up to 1/60 s in floating point still count.
    constexpr double EPSILON = 1e-9;
    int due = 0;
    double left = accumulator_;
    while (left + EPSILON >= PHYSICS_STEP && !(maxStepsPerFrame_ && due >= *maxStepsPerFrame_)) {
        left -= PHYSICS_STEP;
        ++due;
    }
    if (left + EPSILON >= PHYSICS_STEP) {
        // A stall longer than the cap: drop the rest instead of spiralling.
        left = std::fmod(left, PHYSICS_STEP);
    }
    left = std::max(left, 0.0);
    // The frame's steps end one step apart, the last where the remainder
    // begins; none before the frame began.
    const double frameEnd = frameEnd_;
    const double frameStart = frameEnd - frameLength;
    for (int k = 0; k < due; ++k) {
        accumulator_ -= PHYSICS_STEP;
        const double end = frameEnd - left - static_cast<double>(due - 1 - k) * PHYSICS_STEP;
        physicsStepEnd_ = std::clamp(end, frameStart, frameEnd);
        runPhysicsStep();
    }
    accumulator_ = left;
    frameClock_.reset();

    double delta = realDelta * timeScale;
    time_ += delta;
    runProcess(delta);

    if (renderDriver_ != nullptr) {
        renderer_->renderFrame(*this, *renderDriver_);
    }

    flushDeletions();
    ++frameCount_;
}

} // namespace engine
