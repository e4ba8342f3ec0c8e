// Which control a press reaches: the topmost visible one under it, never one
// below a visible blocker; a held press follows its finger.

#include "engine/gui/button.h"
#include "engine/gui/color_rect.h"
#include "engine/gui/gui_input.h"
#include "engine/gui/label.h"
#include "engine/gui/scroll_container.h"
#include "engine/gui/touch_button.h"
#include "engine/gui/v_box_container.h"
#include "engine/scene/canvas_layer.h"
#include "gui_test_support.h"

namespace engine::testing {
namespace {

class GuiInputTest : public GuiFixture {
protected:
    Button* button(Rect2 rect, int& count, Node* parent = nullptr) {
        Button* b = place(std::make_unique<Button>("Btn"), rect, parent);
        b->pressed.connect(nullptr, [&count] { ++count; });
        return b;
    }
};

struct BlockerCase {
    const char* name;
    bool visible;
    MouseFilter filter;
    bool parentHidden;
    int expectedPresses;
};

class BlockerTest : public GuiInputTest, public ::testing::WithParamInterface<BlockerCase> {};

TEST_P(BlockerTest, AFullScreenBlockerSwallowsPressesOnlyWhileItTakesThem) {
    const BlockerCase& c = GetParam();
    int presses = 0;
    button({{100, 100}, {200, 80}}, presses);
    auto holder = std::make_unique<Node2D>("Holder");
    holder->visible = !c.parentHidden;
    Node2D* parent = add(std::move(holder));
    auto blocker = std::make_unique<ColorRect>("InputBlocker", Color{0, 0, 0, 0});
    blocker->setAnchorsPreset(Control::LayoutPreset::FULL_RECT);
    blocker->visible = c.visible;
    blocker->mouseFilter = c.filter;
    add(std::move(blocker), parent);

    click({150, 140});
    EXPECT_EQ(presses, c.expectedPresses);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockerTest,
                         ::testing::Values(BlockerCase{"VisibleStop", true, MouseFilter::STOP, false, 0},
                                           // Transparent but shown still blocks: opacity is no visibility.
                                           BlockerCase{"HiddenStop", false, MouseFilter::STOP, false, 1},
                                           BlockerCase{"VisibleIgnore", true, MouseFilter::IGNORE, false, 1},
                                           BlockerCase{"ParentHidden", true, MouseFilter::STOP, true, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GuiInputTest, TheTopmostControlUnderThePressWins) {
    // Tree order, then z index, then canvas layer: each later rule overrides.
    int first = 0, second = 0, raised = 0, layered = 0;
    button({{0, 0}, {300, 300}}, first);
    button({{50, 50}, {300, 300}}, second);
    click({100, 100});
    EXPECT_EQ(std::make_tuple(first, second), std::make_tuple(0, 1));

    Button* z = button({{0, 0}, {300, 300}}, raised);
    z->zIndex = 5;
    // Drawn after `z` in tree order but below it.
    button({{0, 0}, {300, 300}}, second);
    click({100, 100});
    EXPECT_EQ(raised, 1);

    // A control of a higher canvas layer is on top even though it comes first.
    auto layer = std::make_unique<CanvasLayer>("Overlay", 2);
    CanvasLayer* l = tree.root()->addChild(std::move(layer));
    tree.root()->moveChild(l, 0);
    button({{0, 0}, {300, 300}}, layered, l);
    click({100, 100});
    EXPECT_EQ(layered, 1);
    EXPECT_EQ(raised, 1);
}

TEST_F(GuiInputTest, APressIsMatchedThroughTheCanvasLayersTransform) {
    auto layer = std::make_unique<CanvasLayer>("Gui", 1);
    layer->offset = {100, 0};
    layer->scale = {2, 2};
    CanvasLayer* l = tree.root()->addChild(std::move(layer));
    int presses = 0;
    // Local 0..100 is drawn at viewport x 100..300.
    button({{0, 0}, {100, 100}}, presses, l);
    click({50, 50});
    EXPECT_EQ(presses, 0);
    click({250, 150});
    EXPECT_EQ(presses, 1);
}

TEST_F(GuiInputTest, AnIgnoringLabelOverAButtonLetsThePressThrough) {
    int presses = 0;
    button({{0, 0}, {300, 100}}, presses);
    place(std::make_unique<Label>("Caption", "Play"), {{0, 0}, {300, 100}});
    click({20, 20});
    EXPECT_EQ(presses, 1);
}

TEST_F(GuiInputTest, AReleaseOutsideTheButtonCancelsItsPress) {
    int presses = 0;
    Button* b = button({{0, 0}, {200, 100}}, presses);
    press({50, 50});
    EXPECT_EQ(b->drawMode(), BaseButton::DrawMode::PRESSED);
    move({400, 400});
    EXPECT_EQ(b->drawMode(), BaseButton::DrawMode::NORMAL);
    release({400, 400});
    EXPECT_EQ(presses, 0);

    b->setDisabled(true);
    click({50, 50});
    EXPECT_EQ(presses, 0);
}

TEST_F(GuiInputTest, AnEventTheGuiTookReachesNoOtherNode) {
    struct Listener : Node {
        int presses = 0;
        void input(const InputEvent& e) override { presses += e.type == InputEvent::Type::POINTER_DOWN; }
    };
    // The listener is asked first (the tree asks later children first), so
    // it sees everything; one asked after the GUI sees only what it left.
    Listener* before = add(std::make_unique<Listener>());
    int presses = 0;
    button({{0, 0}, {200, 100}}, presses);
    Listener* after = add(std::make_unique<Listener>());
    tree.root()->moveChild(before, -1);
    tree.root()->moveChild(after, 0);
    click({50, 50});
    click({500, 500});
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(before->presses, 2);
    EXPECT_EQ(after->presses, 1);
}

TEST_F(GuiInputTest, TouchButtonStaysDownUntilItsLastFingerLifts) {
    servers().input.addAction("player_left");
    auto tb = std::make_unique<TouchButton>("BtnLeft");
    tb->action = "player_left";
    tb->setMinSize({200, 200});
    TouchButton* b = add(std::move(tb));
    int downs = 0, ups = 0;
    b->pressed.connect(nullptr, [&] { ++downs; });
    b->released.connect(nullptr, [&] { ++ups; });

    press({50, 50}, 1);
    press({150, 150}, 2);
    EXPECT_EQ(b->fingerCount(), 2);
    EXPECT_TRUE(servers().input.isActionPressed("player_left"));
    release({50, 50}, 1);
    EXPECT_TRUE(b->isPressed());
    // A finger lifted elsewhere still lets go: the button kept that finger.
    release({900, 900}, 2);
    EXPECT_FALSE(b->isPressed());
    EXPECT_FALSE(servers().input.isActionPressed("player_left"));
    EXPECT_EQ(std::make_tuple(downs, ups), std::make_tuple(1, 1));

    // Hiding a held button lets its action go.
    press({50, 50}, 3);
    b->hide();
    tree.iterate(1.0 / 60.0);
    tree.iterate(1.0 / 60.0);
    EXPECT_FALSE(servers().input.isActionPressed("player_left"));
    EXPECT_EQ(ups, 2);
}

TEST_F(GuiInputTest, DraggingAListCancelsThePressOfTheButtonUnderTheFinger) {
    ScrollContainer* scroll = place(std::make_unique<ScrollContainer>("Scroll"), {{0, 0}, {400, 400}});
    VBoxContainer* box = add(std::make_unique<VBoxContainer>("List"), scroll);
    int presses = 0;
    for (int i = 0; i < 10; ++i) {
        Button* b = add(std::make_unique<Button>("Item"), box);
        b->setMinSize({0, 100});
        b->pressed.connect(nullptr, [&presses] { ++presses; });
    }
    tree.iterate(1.0 / 60.0);
    press({200, 300});
    move({200, 250});
    move({200, 150});
    EXPECT_NEAR(scroll->getScroll(), 150, 1);
    release({200, 150});
    EXPECT_EQ(presses, 0);
    // The list flings on after the release, then stops.
    for (int i = 0; i < 120; ++i) {
        tree.iterate(1.0 / 60.0);
    }
    EXPECT_GT(scroll->getScroll(), 150);

    // A press that stays within the dead zone is a press.
    click({200, 50});
    EXPECT_EQ(presses, 1);

    // The wheel scrolls the list under the mouse, also over a button.
    float before = scroll->getScroll();
    send(InputEvent::wheelScroll({200, 200}, {0, 1}));
    EXPECT_NEAR(scroll->getScroll(), before - scroll->wheelStep, 1);
    // Items scrolled out of the list's rectangle cannot be pressed there.
    EXPECT_EQ(GuiInput::controlAt(tree, {200, 450}), nullptr);
}

} // namespace
} // namespace engine::testing
