/*
 * Plays animations on AnimationPlayer inside a real SceneTree and checks what the nodes look like
 * after a known amount of simulated time. Time moves only when a test calls tree.iterate, so a
 * test first calls play, then steps frames, then reads positions, rotations and the recorded
 * signals. The first group of tests shares a fixture with a one-shot and a looping animation and
 * covers playback control. The second uses a small cat tree and changes nodes, the player or the
 * animation itself in the middle of playback, to pin down which nodes the track paths reach.
 */
#include "engine/core/animation_player.h"
#include "engine/scene/node2d.h"
#include "engine/scene/scene_tree.h"

#include <gtest/gtest.h>

#include <functional>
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
    // The values are chosen so that a position in time can be read off the body: y falls linearly
    // from 0 to -100 at 0.5 s and climbs back to 0 at 1 s, so -50 means a quarter in. Method keys
    // and the finished signal append to the fixture's lists, which lets a test check order and
    // count as well as occurrence.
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
        // Adding 0.5 rounds to the nearest frame, as a product just under a whole number would
        // otherwise lose a frame to truncation: 0.3 s at 60 fps gives 18.
        int frames = static_cast<int>(seconds * fps + 0.5);
        for (int f = 0; f < frames; ++f) {
            tree.iterate(1.0 / fps);
        }
    }

    // The tree has to be declared first, because the initializers below build on it in order. It
    // owns the nodes; the raw pointers only observe them.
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
    // This brings the clock to 0.8 s, past the visibility key at 0.75.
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
    // Each lap lasts 0.5 s and passes the key at 0.25 once, hence two squashes.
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
    // Checked before another frame runs, so stop itself must write the start values. The run after
    // it shows that time no longer advances and that stopping does not count as finishing.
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
    // Resumes from the held 0.25 s, so another 0.25 s reaches the key at -100; a restart would
    // only get to -50.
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
    // Speed times elapsed time gives the position in the animation: 2.0 * 0.25 = 0.5 s is the top
    // at -100, while 0.5 * 0.5 and 0.25 * 1.0 are both 0.25 s, at -50.
    const Case cases[] = {{2.0, 0.25, -100}, {0.5, 0.5, -50}, {0.25, 1.0, -50}};
    for (const Case& c : cases) {
        // Rewinds first, since playing the current animation again would carry on from where the
        // previous case left it.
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

// A cat whose Body (with a Head) bobs: y from 0 to -100 and the head's
// rotation from 0 to 1 over one second, for tests that change the tree
// under a playing animation.
struct BobbingCat {
    BobbingCat() {
        Animation bob("bob", 1.0);
        int y = bob.addTrack("Body", "position:y");
        bob.addKey(y, 0.0, 0.0);
        bob.addKey(y, 1.0, -100.0);
        int r = bob.addTrack("Body/Head", "rotation");
        bob.addKey(r, 0.0, 0.0);
        bob.addKey(r, 1.0, 1.0);
        player->addAnimation(std::move(bob));
    }
    static Node2D* addBody(engine::Node* parent) {
        Node2D* made = parent->addChild(std::make_unique<Node2D>("Body"));
        made->addChild(std::make_unique<Node2D>("Head"));
        return made;
    }
    static Node2D* headOf(Node2D* of) { return of->getNode<Node2D>("Head"); }
    void frames(int count) {
        for (int f = 0; f < count; ++f) {
            // A quarter second per frame moves the body by -25 and turns the head by 0.25, so the
            // frame count alone gives the expected values.
            tree.iterate(0.25);
        }
    }

    SceneTree tree;
    Node2D* scene = tree.root()->addChild(std::make_unique<Node2D>("Cat"));
    Node2D* body = addBody(scene);
    AnimationPlayer* player = scene->addChild(std::make_unique<AnimationPlayer>());
};

TEST(AnimationTargets, FollowTheNodeAtEachPathWhenTheTreeChangesBetweenFrames) {
    // Each change happens a quarter in, while the body sits at y = -25; a
    // quarter later the node at the path must be at -50 (head turned 0.5)
    // and a node no longer there must have kept its -25.
    struct Outcome {
        Node2D* body = nullptr;         // the node at "Body", if any
        std::vector<Node2D*> left = {}; // nodes the animation must have let go
    };
    struct Case {
        const char* what;
        std::function<Outcome(BobbingCat&)> change;
    };
    const Case cases[] = {
        {"freed and made again under the same path",
         [](BobbingCat& c) {
             // removeChild hands back ownership and reset frees the body together with its head.
             // c.body dangles from here on, so only the new body goes into the outcome.
             c.scene->removeChild(c.body).reset();
             return Outcome{BobbingCat::addBody(c.scene)};
         }},
        {"renamed, and a new node takes the name",
         [](BobbingCat& c) {
             c.body->setName("Old");
             // The head moves along with its renamed parent, so its path changes too and both old
             // nodes must stay still.
             return Outcome{BobbingCat::addBody(c.scene), {c.body, BobbingCat::headOf(c.body)}};
         }},
        {"renamed, with nothing in its place",
         [](BobbingCat& c) {
             c.body->setName("Old");
             return Outcome{nullptr, {c.body, BobbingCat::headOf(c.body)}};
         }},
        {"moved under another parent",
         [](BobbingCat& c) {
             Node2D* other = c.tree.root()->addChild(std::make_unique<Node2D>("Other"));
             other->addChild(c.scene->removeChild(c.body));
             return Outcome{nullptr, {c.body}};
         }},
        {"taken out and put back",
         [](BobbingCat& c) {
             // The node is the same one at the same path, so leaving the tree for a moment must
             // not end its animation.
             c.scene->addChild(c.scene->removeChild(c.body));
             return Outcome{c.body};
         }},
        {"only the head replaced, the old one kept elsewhere",
         [](BobbingCat& c) {
             // Fetched before the swap, because afterwards the same lookup finds the new head.
             Node2D* oldHead = BobbingCat::headOf(c.body);
             Node2D* spare = c.scene->addChild(std::make_unique<Node2D>("Spare"));
             spare->addChild(c.body->removeChild(oldHead));
             c.body->addChild(std::make_unique<Node2D>("Head"));
             return Outcome{c.body, {oldHead}};
         }},
        {"the player moved to another cat",
         [](BobbingCat& c) {
             Node2D* other = c.tree.root()->addChild(std::make_unique<Node2D>("OtherCat"));
             Node2D* otherBody = BobbingCat::addBody(other);
             // Paths are looked up from the player's new place, so "Body" now means the other
             // cat's. The playback position travels with the player: the new body goes straight to
             // -50, the value at 0.5 s.
             other->addChild(c.scene->removeChild(c.player));
             return Outcome{otherBody, {c.body, BobbingCat::headOf(c.body)}};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BobbingCat cat;
        cat.player->play("bob");
        cat.frames(1);
        ASSERT_NEAR(cat.body->position.y, -25, 1e-3);
        Outcome expected = c.change(cat);
        cat.frames(1);
        if (expected.body != nullptr) {
            EXPECT_NEAR(expected.body->position.y, -50, 1e-3);
            EXPECT_NEAR(BobbingCat::headOf(expected.body)->rotation, 0.5, 1e-3);
        }
        for (Node2D* n : expected.left) {
            // Old heads keep their name, while a body may now be called "Old", so the name tells
            // which property to compare with its value after the first frame.
            float was = n->name() == "Head" ? 0.25f : -25.0f;
            EXPECT_NEAR(n->name() == "Head" ? n->rotation : n->position.y, was, 1e-3) << n->getPath();
        }
    }
}

TEST(AnimationTargets, ANodeMissingAtTheStartIsAnimatedOnceItAppears) {
    BobbingCat cat;
    cat.scene->removeChild(cat.body).reset();
    cat.player->play("bob");
    // The clock runs even with no node to animate, which is why the late body lands on -50 after
    // its first frame and not on -25.
    cat.frames(1);
    Node2D* late = BobbingCat::addBody(cat.scene);
    cat.frames(1);
    EXPECT_NEAR(late->position.y, -50, 1e-3);
    EXPECT_NEAR(BobbingCat::headOf(late)->rotation, 0.5, 1e-3);
}

TEST(AnimationTargets, AReplacedAnimationAnimatesItsOwnTracks) {
    BobbingCat cat;
    Node2D* tail = cat.scene->addChild(std::make_unique<Node2D>("Tail"));
    cat.player->play("bob");
    cat.frames(1);
    Animation bob("bob", 1.0);
    int x = bob.addTrack("Tail", "position:x");
    bob.addKey(x, 0.0, 0.0);
    bob.addKey(x, 1.0, 100.0);
    cat.player->addAnimation(std::move(bob));
    // Stopping after the replacement applies the new animation's start values. With the old tracks
    // the body would return to 0 instead of keeping its -25.
    cat.player->stop();
    cat.player->play("bob");
    cat.frames(1);
    EXPECT_NEAR(tail->position.x, 25, 1e-3);
    EXPECT_NEAR(cat.body->position.y, -25, 1e-3) << "the new animation has no track on the body";
}

TEST_F(AnimationTest, UnknownAnimationAsserts) {
    // The death test runs the call in a child process and matches the text against its error
    // output, so the abort does not end the test run.
    EXPECT_DEATH(player->play("dance"), "no animation");
}

} // namespace
