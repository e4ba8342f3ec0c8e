#include "engine/core/animation_player.h"
#include "engine/core/scene_tree.h"
#include "engine/scene/node2d.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using engine::Animation;
using engine::AnimationPlayer;
using engine::Node2D;
using engine::SceneTree;
using engine::Vector2;

// A scene root with a Body below it and the player beside it, as a scene
// template builds them.
class AnimationTest : public testing::Test {
protected:
    void SetUp() override {
        Animation jump("jump", 1.0);
        int y = jump.addTrack("Body", "position:y");
        jump.addKey(y, 0.0, 0.0);
        jump.addKey(y, 0.5, -100.0);
        jump.addKey(y, 1.0, 0.0);
        int visible = jump.addTrack("Body", "visible");
        jump.addKey(visible, 0.0, true);
        jump.addKey(visible, 0.75, false);
        jump.addMethodKey(0.0, [this] { calls.push_back("start"); });
        jump.addMethodKey(0.5, [this] { calls.push_back("top"); });
        player->addAnimation(std::move(jump));

        Animation idle("idle", 0.5, true);
        int s = idle.addTrack("Body", "scale");
        idle.addKey(s, 0.0, Vector2{1, 1});
        idle.addKey(s, 0.25, Vector2{1.2f, 0.8f});
        idle.addKey(s, 0.5, Vector2{1, 1});
        idle.addMethodKey(0.25, [this] { calls.push_back("squash"); });
        player->addAnimation(std::move(idle));

        player->animationFinished.connect(nullptr, [this](std::string name) { finished.push_back(name); });
    }
    void run(double seconds, double fps = 60) {
        int frames = static_cast<int>(seconds * fps + 0.5);
        for (int f = 0; f < frames; ++f) {
            tree.iterate(1.0 / fps);
        }
    }

    SceneTree tree;
    Node2D* scene = tree.root()->addChild(std::make_unique<Node2D>("Cat"));
    Node2D* body = scene->addChild(std::make_unique<Node2D>("Body"));
    AnimationPlayer* player = scene->addChild(std::make_unique<AnimationPlayer>());
    std::vector<std::string> calls;
    std::vector<std::string> finished;
};

TEST_F(AnimationTest, PlayInterpolatesKeysFiresMethodsAndFinishes) {
    player->play("jump");
    EXPECT_TRUE(player->isPlaying());
    run(0.25);
    EXPECT_NEAR(body->position.y, -50, 1e-3);
    EXPECT_EQ(calls, std::vector<std::string>{"start"});
    run(0.25);
    EXPECT_EQ(calls, (std::vector<std::string>{"start", "top"}));
    run(0.3);
    EXPECT_FALSE(body->visible) << "booleans switch at their key";
    run(0.5);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(body->position.y, 0);
    EXPECT_EQ(finished, std::vector<std::string>{"jump"});
    EXPECT_EQ(calls.size(), 2u) << "each key fires once";
}

TEST_F(AnimationTest, QueuedAnimationStartsWhenTheCurrentEnds) {
    player->play("jump");
    player->queue("idle");
    run(1.0);
    EXPECT_EQ(player->currentAnimation(), "idle");
    EXPECT_TRUE(player->isPlaying());
    run(1.0); // two laps of the looping idle
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "squash"), 2);
    EXPECT_EQ(finished, std::vector<std::string>{"jump"}) << "a loop never finishes";
}

TEST_F(AnimationTest, StopGoesBackToTheStart) {
    player->play("jump");
    run(0.25);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(player->currentAnimationPosition(), 0);
    EXPECT_EQ(body->position.y, 0) << "the properties take their start values";
    run(0.5);
    EXPECT_EQ(body->position.y, 0);
    EXPECT_TRUE(finished.empty());
}

TEST_F(AnimationTest, StopWithoutResetThenPlayResumes) {
    player->play("jump");
    run(0.25);
    player->stop(false);
    float held = body->position.y;
    run(0.25);
    EXPECT_EQ(body->position.y, held);
    player->play("jump");
    run(0.25);
    EXPECT_NEAR(body->position.y, -100, 1e-3);
}

TEST_F(AnimationTest, PlaybackSpeedScalesTime) {
    struct Case {
        double speed;
        double after;
        float y;
    };
    const Case cases[] = {{2.0, 0.25, -100}, {0.5, 0.5, -50}, {0.25, 1.0, -50}};
    for (const Case& c : cases) {
        player->stop();
        player->playbackSpeed = c.speed;
        player->play("jump");
        run(c.after);
        EXPECT_NEAR(body->position.y, c.y, 1e-3) << "speed " << c.speed;
    }
    player->playbackSpeed = 2.0;
    player->stop();
    finished.clear();
    player->play("jump");
    run(0.5);
    EXPECT_EQ(finished, std::vector<std::string>{"jump"}) << "twice as fast ends in half the time";
}

TEST_F(AnimationTest, PlayingTheCurrentAnimationAgainCarriesOn) {
    player->play("jump");
    run(0.25);
    player->play("jump");
    run(0.25);
    EXPECT_NEAR(body->position.y, -100, 1e-3);
}

TEST_F(AnimationTest, UnknownAnimationAsserts) {
    EXPECT_DEATH(player->play("dance"), "no animation");
}

} // namespace
