// The packs' backgrounds: centred on any screen, side elements pulled in by
// the layout margin times their factor, and a pulse that reaches every
// parallax element.

#include "classes/content_packs/hell/bg_hell_scene.h"
#include "classes/content_packs/vanilla/bg_vanilla_scene.h"
#include "classes/parallax_element/parallax_element.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace tumblepaw {
namespace {

struct Pair {
    const char* left;
    const char* right;
    double factor;
};

struct Pack {
    const char* name;
    std::function<std::unique_ptr<Background>()> build;
    std::vector<Pair> pairs;
    std::vector<const char*> fullWidth;
};

const std::vector<Pack>& packs() {
    static const std::vector<Pack> all = {
        {"vanilla",
         [] { return buildBgVanillaScene(); },
         {{"MntnLeft", "MntnRight", 0.65},
          {"BushLeft", "BushRight", 1.0},
          {"CloudLeftBg", "CloudRightBg", 0.35}},
         {"Sky", "Hills", "Ground"}},
        {"hell",
         [] { return buildBgHellScene(); },
         {{"LeftGrave", "RightGrave", 1.0},
          {"LeftFarBg", "RightFarBg", 0.2},
          {"LeftBgPillar", "RightBgPillar", 0.3},
          {"LeftFgPillar", "RightFgPillar", 0.4}},
         {"Sky", "LavaFloor"}},
    };
    return all;
}

class BackgroundTest : public ::testing::Test {
protected:
    // The background added to a level standing at the origin, as the level
    // adds it, on a screen `width` px wide.
    Background* addBackground(const Pack& pack, float width) {
        tree.setViewportSize({width, 1920});
        level = tree.root()->addChild(std::make_unique<engine::Node2D>("LevelController"));
        return level->addChild(pack.build());
    }

    engine::SceneTree tree;
    engine::Node2D* level = nullptr;
};

TEST_F(BackgroundTest, CentresTheDesignAndPullsTheSideElementsInByTheMarginTimesTheirFactor) {
    struct Width {
        float width;
        float shift;
        double margin;
    };
    const Width widths[] = {
        {948, 0, 368},    // the design width: nothing shifts, every pair comes in all the way
        {1080, 66, 302},  // the default 9:16 window
        {1684, 368, 0},   // the widest layout: centred, nothing moves in
        {2400, 726, 0},   // wider still: centred, nothing moves in
        {720, -114, 482}, // narrower than the design: moved left
    };
    for (const Pack& pack : packs()) {
        for (const Width& w : widths) {
            SCOPED_TRACE(std::string(pack.name) + " at " + std::to_string(w.width));
            std::unique_ptr<Background> fresh = pack.build();
            std::map<std::string, float> designX;
            for (const Pair& p : pack.pairs) {
                designX[p.left] = fresh->getNode<engine::Node2D>(p.left)->position.x;
                designX[p.right] = fresh->getNode<engine::Node2D>(p.right)->position.x;
            }
            Background* bg = addBackground(pack, w.width);
            EXPECT_FLOAT_EQ(bg->position.x, w.shift);
            for (const Pair& p : pack.pairs) {
                const auto inward = static_cast<float>(w.margin * p.factor);
                EXPECT_NEAR(bg->getNode<engine::Node2D>(p.left)->globalPosition().x,
                            designX[p.left] + w.shift + inward, 1e-3)
                    << p.left;
                EXPECT_NEAR(bg->getNode<engine::Node2D>(p.right)->globalPosition().x,
                            designX[p.right] + w.shift - inward, 1e-3)
                    << p.right;
            }
            level->queueFree();
            tree.iterate(1.0 / 60);
        }
    }
}

TEST_F(BackgroundTest, TheFullWidthLayersCoverTheScreenAtEveryWidth) {
    for (const Pack& pack : packs()) {
        for (float width : {948.0f, 1080.0f, 1684.0f, 2400.0f}) {
            SCOPED_TRACE(std::string(pack.name) + " at " + std::to_string(width));
            Background* bg = addBackground(pack, width);
            for (const char* layer : pack.fullWidth) {
                auto* sprite = bg->getNode<engine::Sprite>(layer);
                const engine::Rect2 r = sprite->getRect();
                const engine::Transform2D t = sprite->globalTransform();
                EXPECT_LE(t.xform(r.position).x, 0.5f) << layer;
                EXPECT_GE(t.xform(r.position + r.size).x, width - 0.5f) << layer;
            }
            level->queueFree();
            tree.iterate(1.0 / 60);
        }
    }
}

TEST_F(BackgroundTest, APulseBouncesEveryParallaxElementOfTheTree) {
    for (const Pack& pack : packs()) {
        SCOPED_TRACE(pack.name);
        Background* bg = addBackground(pack, 1080);
        // One elsewhere in the tree, outside the background.
        auto* stray = tree.root()->addChild(std::make_unique<ParallaxElement>("Stray"));
        bg->doParallax();

        int bouncing = 0;
        for (engine::Node* node : tree.getNodesInGroup(ParallaxElement::GROUP)) {
            auto* element = dynamic_cast<ParallaxElement*>(node);
            ASSERT_NE(element, nullptr);
            EXPECT_TRUE(element->doingParallax) << element->name();
            ++bouncing;
        }
        // Every side element of the layout is one, and the stray.
        EXPECT_GE(bouncing, static_cast<int>(pack.pairs.size() * 2 + 1));
        EXPECT_TRUE(stray->doingParallax);
        level->queueFree();
        stray->queueFree();
        tree.iterate(1.0 / 60);
    }
}

} // namespace
} // namespace tumblepaw
