/*
 * Builds small trees, runs a frame into a render driver that keeps its commands, and reads back
 * where, in what colour and in what order things were drawn. Each visible box gives one command,
 * so the place of a command in the list is the drawing order. The frames run with a delta of zero:
 * they draw, but no game time passes. Other checks ask the nodes directly, to compare their own
 * answers with what reached the driver, or set their properties by name.
 */
#include "engine/backend/headless/null_render_driver.h"
#include "engine/scene/camera2d.h"
#include "engine/scene/canvas_layer.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_renderer.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/screen_adjustment.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::CanvasLayer;
using engine::Color;
using engine::Node2D;
using engine::SceneTree;
using engine::Transform2D;
using engine::Vector2;

// Draws one unit rectangle, so the test can read where it went.
class Box : public Node2D {
public:
    explicit Box(std::string name) : Node2D(std::move(name)) {}
    // The rectangle is drawn with the node's final tint and transform, so both can be read from
    // the recorded command. The local origin mapped through that transform is the box's place on
    // screen.
    void draw(engine::Canvas& canvas) override {
        canvas.drawRect(engine::Rect2(0, 0, 1, 1), drawModulate(), drawTransform());
    }
};

class Node2DTest : public testing::Test {
protected:
    void SetUp() override {
        // The tests read lastCommands, which needs the driver to keep the commands of a frame.
        driver.setKeepCommands(true);
        tree.setRenderDriver(&driver);
    }
    // Where the frame's command for `name` maps the local point.
    const engine::DrawCommand& commandFor(size_t index) {
        tree.iterate(0);
        const auto& commands = driver.lastCommands();
        EXPECT_LT(index, commands.size());
        // A failed EXPECT only records the failure and goes on, so at() is what stops a bad index,
        // by throwing. Use the result before the next frame is drawn, since the list belongs to
        // the latest one.
        return commands.at(index);
    }

    SceneTree tree;
    engine::NullRenderDriver driver;
};

TEST_F(Node2DTest, TransformsComposeDownTheTreeIncludingNegativeScale) {
    auto* parent = tree.root()->addChild(std::make_unique<Node2D>("Parent"));
    parent->position = {100, 200};
    parent->scale = {-2, 2}; // mirrored
    auto* child = parent->addChild(std::make_unique<Box>("Child"));
    child->position = {10, 5};
    child->rotation = static_cast<float>(engine::PI / 2);

    // The child's position goes through the parent's scale and then its offset: x is 100 - 2 * 10
    // = 80 and y is 200 + 2 * 5 = 210.
    Vector2 origin = child->globalTransform().xform({0, 0});
    EXPECT_TRUE(origin.isEqualApprox({80, 210}));
    Vector2 unitX = child->globalTransform().xform({1, 0});
    EXPECT_TRUE(unitX.isEqualApprox({80, 212})) << "turned to +y, then doubled";
    Vector2 unitY = child->globalTransform().xform({0, 1});
    EXPECT_TRUE(unitY.isEqualApprox({82, 210})) << "turned to -x, then mirrored";

    const auto& cmd = commandFor(0);
    EXPECT_TRUE(cmd.transform.isEqualApprox(child->globalTransform())) << "no camera: world = viewport";

    // The wanted point has to be taken back through the mirrored parent. A local position of (50,
    // -100) gives 100 - 2 * 50 = 0 and 200 - 2 * 100 = 0.
    child->setGlobalPosition({0, 0});
    EXPECT_TRUE(child->globalPosition().isEqualApprox({0, 0}));
}

TEST_F(Node2DTest, TintAndOpacityMultiplyDownTheTreeSelfModulateOnlyHere) {
    auto* level = tree.root()->addChild(std::make_unique<Box>("Level"));
    level->modulate = {1, 0.5f, 1, 0.5f};
    // A plain Node has no tint of its own, and must not break the chain from Level to Cat.
    auto* plain = level->addChild(std::make_unique<engine::Node>("Group")); // passed through
    auto* cat = plain->addChild(std::make_unique<Box>("Cat"));
    cat->modulate = {0.5f, 1, 1, 0.5f};
    cat->selfModulate = {1, 1, 0, 1};
    auto* ear = cat->addChild(std::make_unique<Box>("Ear"));

    // Level times Cat is (0.5, 0.5, 1, 0.25), and Cat's selfModulate then takes the blue to 0. Ear
    // starts from the product before that last step, so its blue stays 1.
    EXPECT_EQ(cat->drawColor(), (Color{0.5f, 0.5f, 0, 0.25f}));
    EXPECT_EQ(ear->drawColor(), (Color{0.5f, 0.5f, 1, 0.25f})) << "self_modulate does not reach the children";

    tree.iterate(0);
    const auto& commands = driver.lastCommands();
    ASSERT_EQ(commands.size(), 3u);
    // Command 0 is Level. Parents are drawn before their children, which puts Cat at 1 and Ear at
    // 2.
    EXPECT_EQ(commands[1].color, cat->drawColor());
    EXPECT_EQ(commands[2].color, ear->drawColor());
}

TEST_F(Node2DTest, HiddenNodeHidesItsSubtreeAndZIndexReorders) {
    auto* a = tree.root()->addChild(std::make_unique<Box>("A"));
    auto* b = tree.root()->addChild(std::make_unique<Box>("B"));
    auto* c = b->addChild(std::make_unique<Box>("C"));
    a->zIndex = 1; // over B and C, drawn later
    // Red marks A, which comes first in the tree but must be the last command.
    a->modulate = {1, 0, 0, 1};
    tree.iterate(0);
    ASSERT_EQ(driver.lastCommands().size(), 3u);
    EXPECT_EQ(driver.lastCommands()[2].color, (Color{1, 0, 0, 1}));
    b->visible = false;
    // C's own visible flag is untouched. It is hidden through its parent, so only A is left to
    // draw in the next frame.
    EXPECT_FALSE(c->isVisibleInTree());
    tree.iterate(0);
    EXPECT_EQ(driver.stats().commands, 1u);
}

TEST_F(Node2DTest, CameraZoomScalesAroundTheViewportCentre) {
    struct Case {
        Vector2 zoom;
        Vector2 cameraAt;
        Vector2 world;
        Vector2 screen;
    };
    // The screen point is (world - camera) * zoom + (540, 960), the last being the viewport
    // centre. At zoom 0.5 the world origin lands at -540 * 0.5 + 540 = 270 and -960 * 0.5 + 960 =
    // 480. At zoom 2 a point 100 to the right of the camera lands 200 to the right of the centre,
    // at 740.
    const Case cases[] = {
        {{1, 1}, {540, 960}, {540, 960}, {540, 960}},
        {{1, 1}, {540, 960}, {0, 0}, {0, 0}},
        {{0.5f, 0.5f}, {540, 960}, {0, 0}, {270, 480}}, // zoomed out: half size
        {{2, 2}, {540, 960}, {640, 960}, {740, 960}},
        {{1, 1}, {640, 960}, {640, 960}, {540, 960}}, // the camera's point is the centre
    };
    for (const Case& c : cases) {
        // A fresh tree and driver for each case, so that no earlier camera or box takes part and
        // the box is the only command.
        SceneTree local;
        engine::NullRenderDriver d;
        d.setKeepCommands(true);
        local.setRenderDriver(&d);
        auto* camera = local.root()->addChild(std::make_unique<engine::Camera2D>());
        camera->position = c.cameraAt;
        camera->zoom = c.zoom;
        camera->makeCurrent();
        auto* box = local.root()->addChild(std::make_unique<Box>("Box"));
        box->position = c.world;
        local.iterate(0);
        ASSERT_EQ(d.lastCommands().size(), 1u);
        Vector2 at = d.lastCommands()[0].transform.xform({0, 0});
        EXPECT_TRUE(at.isEqualApprox(c.screen)) << at.x << ", " << at.y;
    }
}

TEST_F(Node2DTest, CanvasLayerIsDrawnOverTheWorldAndIgnoresTheCamera) {
    auto* camera = tree.root()->addChild(std::make_unique<engine::Camera2D>());
    camera->position = {1000, 1000};
    camera->zoom = {0.5f, 0.5f};
    camera->makeCurrent();
    auto* gui = tree.root()->addChild(std::make_unique<CanvasLayer>("GameGUI", 2));
    auto* button = gui->addChild(std::make_unique<Box>("BtnPause"));
    button->position = {50, 60};
    button->modulate = {0, 1, 0, 1};
    // Added after the layer, but the world is drawn first.
    auto* world = tree.root()->addChild(std::make_unique<Box>("Platform"));
    // The same point as the camera's, so the box must land on the viewport centre, while the
    // button in the layer stays at its own (50, 60).
    world->position = {1000, 1000};

    tree.iterate(0);
    const auto& commands = driver.lastCommands();
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_TRUE(commands[0].transform.xform({0, 0}).isEqualApprox({540, 960}));
    EXPECT_TRUE(commands[1].transform.xform({0, 0}).isEqualApprox({50, 60})) << "screen space";
    // basisXform leaves out the translation, so this looks at the scale alone. With the camera
    // applied it would read (0.5, 0.5).
    EXPECT_TRUE(commands[1].transform.basisXform({1, 1}).isEqualApprox({1, 1})) << "no zoom";
    EXPECT_EQ(commands[1].color, (Color{0, 1, 0, 1}));
}

TEST_F(Node2DTest, ScreenAdjustmentReachesTheDriverAndNeutralIsTheDefault) {
    tree.iterate(0);
    EXPECT_FALSE(driver.stats().adjustment.enabled);
    auto* adj = tree.root()->addChild(std::make_unique<engine::ScreenAdjustment>());
    EXPECT_EQ(adj->colorGrade(), engine::ScreenAdjustment::NEUTRAL);
    EXPECT_TRUE(adj->setProperty("saturation", 0.0));
    // A name with a colon sets one channel and leaves the others alone: green is still 0.5 below,
    // while red has become 0.8.
    EXPECT_TRUE(adj->setProperty("color_grade:r", 0.8));
    tree.iterate(0);
    const auto& state = driver.stats().adjustment;
    EXPECT_TRUE(state.enabled);
    EXPECT_EQ(state.saturation, 0.0);
    ASSERT_EQ(state.gradient.size(), 2u);
    EXPECT_FLOAT_EQ(state.gradient[1].color.r, 0.8f);
    EXPECT_FLOAT_EQ(state.gradient[1].color.g, 0.5f);
}

TEST_F(Node2DTest, DrawingOrderIsLayerThenZThenTreeOrderEveryFrame) {
    // Boxes tinted by their tree index, so the drawn order reads back.
    auto* gui = tree.root()->addChild(std::make_unique<CanvasLayer>("GUI", 1));
    auto* back = tree.root()->addChild(std::make_unique<CanvasLayer>("Back", -1));
    Node2D* parents[] = {nullptr, nullptr, nullptr};
    std::vector<Box*> boxes;
    auto add = [&](engine::Node* parent, int z) {
        auto* box = parent->addChild(std::make_unique<Box>("B"));
        box->zIndex = z;
        // The index is taken before the box is stored, so the first box gets 0. It goes into
        // selfModulate because a child inherits modulate: box 1 sits under box 0, whose red is 0,
        // and would read back as 0 too.
        box->selfModulate = {static_cast<float>(boxes.size()) / 16, 0, 0, 1};
        boxes.push_back(box);
        return box;
    };
    parents[0] = add(tree.root(), 0); // 0
    add(parents[0], 2);               // 1: relative, z 2
    add(tree.root(), 1);              // 2
    add(tree.root(), 1);              // 3: ties keep tree order
    add(gui, -5);                     // 4: a higher layer beats any z
    add(back, 9);                     // 5: a lower layer loses to any z
    add(tree.root(), -1);             // 6
    auto drawnOrder = [&] {
        tree.iterate(0);
        std::vector<int> order;
        for (const auto& c : driver.lastCommands()) {
            // Undoes the division by 16. The added half rounds to the nearest index instead of
            // cutting down.
            order.push_back(static_cast<int>(c.color.r * 16 + 0.5f));
        }
        return order;
    };
    // Layer -1 gives box 5. The world follows by z: box 6 at -1, box 0 at 0, boxes 2 and 3 at 1,
    // and box 1 at 0 + 2 = 2. Layer 1 comes last with box 4, in spite of its z of -5.
    EXPECT_EQ(drawnOrder(), (std::vector<int>{5, 6, 0, 2, 3, 1, 4}));
    // A change of z is seen in the next frame, and back again.
    boxes[1]->zAsRelative = false;
    // No longer added to the parent's z, -3 stands by itself and puts the child before its own
    // parent, and before box 6 at -1.
    boxes[1]->zIndex = -3;
    EXPECT_EQ(drawnOrder(), (std::vector<int>{5, 1, 6, 0, 2, 3, 4}));
    for (Box* box : boxes) {
        box->zIndex = 0;
    }
    // With z equal everywhere only layer and tree order are left, so box 1 comes right after its
    // parent, box 0.
    EXPECT_EQ(drawnOrder(), (std::vector<int>{5, 0, 1, 2, 3, 6, 4}));
}

TEST_F(Node2DTest, TheFirstEnabledScreenAdjustmentInTreeOrderCountsHiddenOrNot) {
    // The adjustment applies to the whole picture: hiding the branch it
    // sits in does not switch it off.
    auto* hidden = tree.root()->addChild(std::make_unique<Node2D>("Hidden"));
    hidden->visible = false;
    auto* first = hidden->addChild(std::make_unique<engine::ScreenAdjustment>("First"));
    auto* layer = tree.root()->addChild(std::make_unique<CanvasLayer>("Layer"));
    layer->visible = false;
    auto* second = layer->addChild(std::make_unique<engine::ScreenAdjustment>("Second"));
    auto* third = tree.root()->addChild(std::make_unique<engine::ScreenAdjustment>("Third"));
    // Three different values, so the saturation that reaches the driver tells which node was
    // chosen.
    first->saturation = 0.1;
    second->saturation = 0.2;
    third->saturation = 0.3;
    struct Step {
        const char* what;
        std::function<void()> change;
        double saturation;
    };
    // The steps build on each other and must stay in this order: each change is made on top of the
    // ones before. Disabling First hands over to Second, taking Second out of the group hands over
    // to Third, and disabling Third leaves the neutral 1.0. Leaving the group is enough to drop
    // out, even for an enabled node.
    const Step steps[] = {
        {"under a hidden node", [] {}, 0.1},
        {"disabled one skipped", [&] { first->enabled = false; }, 0.2},
        {"out of the group", [&] { second->removeFromGroup(engine::ScreenAdjustment::GROUP); }, 0.3},
        {"none enabled", [&] { third->enabled = false; }, 1.0},
        {"shown again", [&] { hidden->visible = true, first->enabled = true; }, 0.1},
    };
    for (const Step& step : steps) {
        step.change();
        tree.iterate(0);
        const auto& state = driver.stats().adjustment;
        EXPECT_DOUBLE_EQ(state.saturation, step.saturation) << step.what;
        EXPECT_EQ(state.enabled, step.saturation != 1.0) << step.what;
        // The lookup by group gives the same answer as the frame's walk.
        EXPECT_DOUBLE_EQ(engine::SceneRenderer::activeAdjustment(tree).saturation, step.saturation)
            << step.what;
    }
}

TEST_F(Node2DTest, PropertiesByNameCoverPositionScaleAndModulate) {
    // The node is in no tree: properties can be set and read without one.
    Node2D n;
    struct Case {
        const char* name;
        engine::Value value;
    };
    // All cases go to the same node, so position:x changes the (3, 4) set just before it to (7,
    // 4). Setting scale:y leaves x at its starting 1.
    const Case cases[] = {
        {"position", Vector2{3, 4}}, {"position:x", 7.0},  {"scale:y", -1.0},
        {"rotation", 0.5},           {"modulate:a", 0.25}, {"self_modulate", Color{0, 0, 0, 1}},
        {"visible", false},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(n.setProperty(c.name, c.value)) << c.name;
        EXPECT_TRUE(engine::valuesEqualApprox(*n.getProperty(c.name), c.value)) << c.name;
    }
    EXPECT_EQ(n.position, (Vector2{7, 4}));
    EXPECT_EQ(n.scale, (Vector2{1, -1}));
    // A number for a vector property is refused with false, just like an unknown name, so a caller
    // has to look at the result.
    EXPECT_FALSE(n.setProperty("position", 1.0)) << "wrong kind";
    EXPECT_FALSE(n.setProperty("no_such_thing", 1.0));
}

} // namespace
