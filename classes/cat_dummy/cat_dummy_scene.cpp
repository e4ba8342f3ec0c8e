#include "classes/cat_dummy/cat_dummy_scene.h"

#include "classes/cat/cat_keys.h"
#include "classes/cat/cat_scene.h"
#include "engine/gui/touch_button.h"

namespace tumblepaw {

namespace {

using engine::Ease;
using engine::Trans;
using engine::Vector2;

constexpr Vector2 HEAD_REST = CatKeys::HEAD_REST;

// A hop in place, half a second from the ground back to it: a crouch, the
// leap with the paws tucked and the tail streaming, and a squash on landing.
// It loops, so presses in quick succession keep the cat bouncing.
engine::Animation hop() {
    CatKeys b("jump1_channel", 0.5, true);
    b.key("Parts", "position", 0.0, Vector2{0, 0})
        .key("Parts", "position", 0.06, Vector2{0, 6}, Trans::QUAD, Ease::OUT)
        .key("Parts", "position", 0.25, Vector2{0, -130}, Trans::QUAD, Ease::IN)
        .key("Parts", "position", 0.44, Vector2{0, 0}, Trans::LINEAR)
        .key("Parts", "position", 0.5, Vector2{0, 0});
    b.key("Parts", "scale", 0.0, Vector2{1, 1})
        .key("Parts", "scale", 0.06, Vector2{1.14f, 0.86f})
        .key("Parts", "scale", 0.14, Vector2{0.9f, 1.12f})
        .key("Parts", "scale", 0.25, Vector2{0.97f, 1.04f})
        .key("Parts", "scale", 0.4, Vector2{0.93f, 1.08f}, Trans::QUAD, Ease::IN)
        .key("Parts", "scale", 0.45, Vector2{1.14f, 0.86f}, Trans::BACK, Ease::OUT)
        .key("Parts", "scale", 0.5, Vector2{1, 1});
    b.key("Parts/Shadow", "scale", 0.0, Vector2{1.08f, 1})
        .key("Parts/Shadow", "scale", 0.25, Vector2{0.6f, 0.9f})
        .key("Parts/Shadow", "scale", 0.44, Vector2{1.1f, 1})
        .key("Parts/Shadow", "scale", 0.5, Vector2{1.08f, 1});
    b.key("Parts/Shadow", "self_modulate:a", 0.0, 1.0)
        .key("Parts/Shadow", "self_modulate:a", 0.25, 0.45)
        .key("Parts/Shadow", "self_modulate:a", 0.44, 1.0);
    b.legs(0.0, 0.0).legs(0.14, 0.45).legs(0.36, 0.3).legs(0.44, 0.0);
    b.key("Parts/Tail", "rotation", 0.0, 0.0)
        .key("Parts/Tail", "rotation", 0.25, 0.5)
        .key("Parts/Tail", "rotation", 0.5, 0.0);
    for (const char* ear : {"Parts/Head/EarLeft", "Parts/Head/EarRight"}) {
        b.key(ear, "rotation", 0.0, 0.0).key(ear, "rotation", 0.25, -0.32).key(ear, "rotation", 0.46, 0.0);
    }
    b.head(0.0, HEAD_REST, 0.0)
        .head(0.06, {37, -74}, 0.1)
        .head(0.25, {32, -94}, -0.08)
        .head(0.46, {36, -78}, 0.06)
        .head(0.5, HEAD_REST, 0.0);
    b.face(0.0, "FaceHappy");
    return b.build();
}

// The win: two little cheering hops a second, the tail wagging, the head
// bobbing from side to side, eyes closed with joy.
engine::Animation happy() {
    CatKeys b("happy", 1.0, true);
    for (int i = 0; i < 2; ++i) {
        const double t = 0.5 * i;
        b.key("Parts", "position", t, Vector2{0, 0}, Trans::QUAD, Ease::OUT)
            .key("Parts", "position", t + 0.22, Vector2{0, -46}, Trans::QUAD, Ease::IN);
        b.key("Parts", "scale", t, Vector2{1.1f, 0.9f}, Trans::BACK, Ease::OUT)
            .key("Parts", "scale", t + 0.12, Vector2{0.94f, 1.07f})
            .key("Parts", "scale", t + 0.4, Vector2{0.98f, 1.02f}, Trans::QUAD, Ease::IN);
        b.key("Parts/Shadow", "scale", t, Vector2{1.08f, 1})
            .key("Parts/Shadow", "scale", t + 0.22, Vector2{0.8f, 1});
        b.legs(t, 0.0).legs(t + 0.2, 0.25);
    }
    b.key("Parts", "position", 1.0, Vector2{0, 0});
    b.key("Parts", "scale", 1.0, Vector2{1.1f, 0.9f});
    b.key("Parts/Shadow", "scale", 1.0, Vector2{1.08f, 1});
    b.legs(1.0, 0.0);
    b.cycle("Parts/Tail", "rotation", {-0.3, 0.4, -0.3, 0.4});
    b.head(0.0, HEAD_REST, -0.09).head(0.5, {35, -86}, 0.09).head(1.0, HEAD_REST, -0.09);
    b.key("Parts/Head/EarLeft", "rotation", 0.0, -0.1).key("Parts/Head/EarRight", "rotation", 0.0, 0.1);
    b.face(0.0, "FaceHappy");
    return b.build();
}

// The loss: dazed, swaying slowly on the spot with the head wobbling the
// other way, ears and tail drooping, swirl eyes.
engine::Animation stunned() {
    CatKeys b("stunned", 1.6, true);
    b.key("Parts", "rotation", 0.0, -0.09)
        .key("Parts", "rotation", 0.8, 0.09)
        .key("Parts", "rotation", 1.6, -0.09);
    b.key("Parts", "position", 0.0, Vector2{-5, 0})
        .key("Parts", "position", 0.8, Vector2{5, 0})
        .key("Parts", "position", 1.6, Vector2{-5, 0});
    b.cycle("Parts", "scale", {Vector2{1.03f, 0.97f}, Vector2{0.99f, 1.01f}});
    b.head(0.0, {33, -82}, 0.14)
        .head(0.4, {34, -80}, -0.05)
        .head(0.8, {35, -82}, -0.14)
        .head(1.2, {34, -80}, 0.05);
    b.head(1.6, {33, -82}, 0.14);
    b.key("Parts/Head/EarLeft", "rotation", 0.0, 0.5)
        .key("Parts/Head/EarLeft", "rotation", 0.8, 0.4)
        .key("Parts/Head/EarLeft", "rotation", 1.6, 0.5);
    b.key("Parts/Head/EarRight", "rotation", 0.0, 0.36)
        .key("Parts/Head/EarRight", "rotation", 0.8, 0.46)
        .key("Parts/Head/EarRight", "rotation", 1.6, 0.36);
    b.cycle("Parts/Tail", "rotation", {-0.35, -0.25});
    b.face(0.0, "FaceStunned");
    return b.build();
}

} // namespace

std::unique_ptr<CatDummy> buildCatDummyScene() {
    auto dummy = std::make_unique<CatDummy>();

    // The dummy wears the player's cat: its parts, its star emitter and its
    // animation player, so the two always look alike.
    std::unique_ptr<Cat> cat = buildCatScene();
    for (const char* part : {"Parts", "StaggeredParticles", "AnimationPlayer"}) {
        dummy->addChildNode(cat->removeChild(cat->getNode(part)));
    }
    auto* player = dummy->getNode<engine::AnimationPlayer>("AnimationPlayer");
    player->removeAnimation("jump1_channel");
    player->addAnimation(hop());
    player->addAnimation(happy());
    player->addAnimation(stunned());

    auto* timer = dummy->addChild(std::make_unique<engine::Timer>("Timer"));
    timer->oneShot = true;
    timer->waitTime = CatDummy::JUMP_TIME;
    CatDummy* self = dummy.get();
    timer->timeout.connect(self, [self] { self->_on_Timer_timeout(); });

    // A press anywhere on the cat, from its ears to its paws.
    auto* area = dummy->addChild(std::make_unique<engine::TouchButton>("PressArea"));
    area->setPosition({-130, -290});
    area->setSize({260, 310});
    area->pressed.connect(self, [self] { self->_onPressed(); });
    return dummy;
}

} // namespace tumblepaw
