/*
 * Assembles the cat as a node tree and gives it five keyframed animations. buildCatScene() adds
 * the sprites, then the stun-star emitter, then the player that holds the animations, and hands
 * the finished cat to its caller. Tracks and nodes meet by name: the paths keyed here and in
 * CatKeys must match the node names given in addParts(). The two looping animations end on the
 * values they start with, so they wrap without a jump.
 */
#include "classes/cat/cat_scene.h"

#include "classes/cat/cat_keys.h"
#include "engine/core/animation.h"
#include "engine/core/animation_player.h"
#include "engine/scene/particles2d.h"
#include "engine/scene/sprite.h"

#include <cmath>
#include <string>

namespace tumblepaw {

namespace {

using engine::Ease;
using engine::Trans;
using engine::Vector2;

// Taken from CatKeys, so the nodes' starting places and the keyed rest values cannot drift apart.
constexpr Vector2 HEAD_REST = CatKeys::HEAD_REST;
constexpr Vector2 GLASSES_ON_HEAD = CatKeys::GLASSES_ON_HEAD;

// Two beats: a bob that lands on each beat (squash on the beat, a stretch
// just after), breathing, a swaying tail, a twitch of the front ear and a
// blink in the second beat.
engine::Animation idleStand() {
    CatKeys b("idle_stand", 2.0, true);
    for (int beat = 0; beat < 2; ++beat) {
        const double t = beat;
        // The two passes key 0, 0.3 and 0.85, then 1, 1.3 and 1.85, so both beats move alike.
        b.key("Parts", "scale", t + 0.0, Vector2(1.05f, 0.95f), Trans::QUAD, Ease::OUT)
            .key("Parts", "scale", t + 0.3, Vector2(0.98f, 1.025f))
            .key("Parts", "scale", t + 0.85, Vector2(1.0f, 1.0f), Trans::QUAD, Ease::IN);
        b.head(t + 0.0, {34, -80}, 0.03, Trans::QUAD, Ease::OUT)
            .head(t + 0.3, {35, -88}, -0.02)
            .head(t + 0.85, {34, -84}, 0.0, Trans::QUAD, Ease::IN);
        b.key("Parts/Shadow", "scale", t + 0.0, Vector2(1.06f, 1.0f), Trans::QUAD, Ease::OUT)
            .key("Parts/Shadow", "scale", t + 0.3, Vector2(0.95f, 1.0f))
            .key("Parts/Shadow", "scale", t + 0.85, Vector2(1.0f, 1.0f), Trans::QUAD, Ease::IN);
    }
    // The keys at 2.0 repeat the squash of time 0 and close the loop; without them the last move
    // of beat two would have no squash to fall into.
    b.key("Parts", "scale", 2.0, Vector2(1.05f, 0.95f));
    b.head(2.0, {34, -80}, 0.03);
    b.key("Parts/Shadow", "scale", 2.0, Vector2(1.06f, 1.0f));

    // Breathing takes both beats for one cycle and multiplies with the bob on the parent: at time
    // 0 the body is 0.95 * 0.97 = 0.9215 of its full height.
    b.key("Parts/Body", "scale", 0.0, Vector2(1.03f, 0.97f))
        .key("Parts/Body", "scale", 1.0, Vector2(0.99f, 1.03f))
        .key("Parts/Body", "scale", 2.0, Vector2(1.03f, 0.97f));
    b.key("Parts/Tail", "rotation", 0.0, -0.16)
        .key("Parts/Tail", "rotation", 0.5, 0.2)
        .key("Parts/Tail", "rotation", 1.0, -0.16)
        .key("Parts/Tail", "rotation", 1.5, 0.14)
        .key("Parts/Tail", "rotation", 2.0, -0.16);
    // The second 0.0, at 0.62, holds the ear still until the flick; without it the ear would drift
    // toward -0.38 from the start of the loop.
    b.key("Parts/Head/EarRight", "rotation", 0.0, 0.0)
        .key("Parts/Head/EarRight", "rotation", 0.62, 0.0, Trans::QUAD, Ease::OUT)
        .key("Parts/Head/EarRight", "rotation", 0.68, -0.38, Trans::BACK, Ease::OUT)
        .key("Parts/Head/EarRight", "rotation", 0.8, 0.0)
        .key("Parts/Head/EarRight", "rotation", 2.0, 0.0);
    b.key("Parts/Head/EarLeft", "rotation", 0.0, 0.0)
        .key("Parts/Head/EarLeft", "rotation", 1.0, 0.07)
        .key("Parts/Head/EarLeft", "rotation", 2.0, 0.0);
    // The happy face doubles as the blink: it shows from 1.55 to 1.66, for 0.11 s at normal speed.
    b.face(0.0, "FaceIdle").face(1.55, "FaceHappy").face(1.66, "FaceIdle");
    return b.build();
}

// The crouch before the leap: a deep squash, then the spring into a stretch.
engine::Animation jumpPrep() {
    // The last keys lie close to the first pose of "jump1_channel": the head is at {32, -94}
    // turned by -0.08 in both, and the tail at 0.35. Change one and the other has to follow, or
    // the cat snaps between them.
    CatKeys b("jump1_prep", 0.16, false);
    b.key("Parts", "scale", 0.0, Vector2(1.0f, 1.0f), Trans::QUAD, Ease::OUT)
        .key("Parts", "scale", 0.07, Vector2(1.12f, 0.86f), Trans::BACK, Ease::OUT)
        .key("Parts", "scale", 0.16, Vector2(0.9f, 1.14f));
    b.head(0.0, HEAD_REST, 0.0, Trans::QUAD, Ease::OUT)
        .head(0.07, {37, -74}, 0.1)
        .head(0.16, {32, -94}, -0.08);
    b.key("Parts/LegNear1", "rotation", 0.16, -0.4)
        .key("Parts/LegNear2", "rotation", 0.16, -0.4)
        .key("Parts/LegFar1", "rotation", 0.16, 0.4)
        .key("Parts/LegFar2", "rotation", 0.16, 0.4);
    b.key("Parts/Tail", "rotation", 0.0, 0.0).key("Parts/Tail", "rotation", 0.16, 0.35);
    b.key("Parts/Head/EarLeft", "rotation", 0.0, 0.0).key("Parts/Head/EarLeft", "rotation", 0.16, -0.3);
    b.key("Parts/Head/EarRight", "rotation", 0.0, 0.0).key("Parts/Head/EarRight", "rotation", 0.16, -0.3);
    b.key("Parts/Shadow", "scale", 0.0, Vector2(1.12f, 1.0f))
        .key("Parts/Shadow", "scale", 0.16, Vector2(0.8f, 1.0f));
    b.key("Parts/Shadow", "self_modulate:a", 0.0, 1.0).key("Parts/Shadow", "self_modulate:a", 0.16, 0.5);
    b.face(0.0, "FaceHappy");
    return b.build();
}

// In the air (or riding a long platform): stretched and leaning into the
// way, paws tucked, ears back and the tail streaming, with a little flutter.
engine::Animation jumpChannel() {
    CatKeys b("jump1_channel", 0.5, true);
    b.key("Parts", "scale", 0.0, Vector2(0.92f, 1.1f))
        .key("Parts", "scale", 0.25, Vector2(0.97f, 1.04f))
        .key("Parts", "scale", 0.5, Vector2(0.92f, 1.1f));
    b.key("Parts", "rotation", 0.0, 0.07)
        .key("Parts", "rotation", 0.25, 0.03)
        .key("Parts", "rotation", 0.5, 0.07);
    b.head(0.0, {32, -94}, -0.08).head(0.25, {34, -90}, -0.03).head(0.5, {32, -94}, -0.08);
    // Same signs as CatKeys::legs(): negative on the near pair, positive on the far one.
    for (const char* leg : {"Parts/LegNear1", "Parts/LegNear2"}) {
        b.key(leg, "rotation", 0.0, -0.45).key(leg, "rotation", 0.25, -0.3).key(leg, "rotation", 0.5, -0.45);
    }
    for (const char* leg : {"Parts/LegFar1", "Parts/LegFar2"}) {
        b.key(leg, "rotation", 0.0, 0.45).key(leg, "rotation", 0.25, 0.3).key(leg, "rotation", 0.5, 0.45);
    }
    b.key("Parts/Tail", "rotation", 0.0, 0.35)
        .key("Parts/Tail", "rotation", 0.25, 0.55)
        .key("Parts/Tail", "rotation", 0.5, 0.35);
    b.key("Parts/Head/EarLeft", "rotation", 0.0, -0.3)
        .key("Parts/Head/EarLeft", "rotation", 0.25, -0.18)
        .key("Parts/Head/EarLeft", "rotation", 0.5, -0.3);
    b.key("Parts/Head/EarRight", "rotation", 0.0, -0.32)
        .key("Parts/Head/EarRight", "rotation", 0.25, -0.2)
        .key("Parts/Head/EarRight", "rotation", 0.5, -0.32);
    // Shadow and face do not change in flight, so one key each serves the whole loop. The shadow
    // is smaller and fainter than at rest because the cat is off the ground.
    b.key("Parts/Shadow", "scale", 0.0, Vector2(0.7f, 0.9f));
    b.key("Parts/Shadow", "self_modulate:a", 0.0, 0.35);
    b.face(0.0, "FaceHappy");
    return b.build();
}

// Every channel at rest, at once.
engine::Animation resetPose() {
    // Nothing is keyed here, so the pose comes entirely from the channel table in CatKeys. A
    // property missing from that table is not reset.
    return CatKeys("RESET", 0.05, false).build();
}

// Knocked silly: the body wobbles from side to side and settles, the head
// shakes, ears and tail droop, swirl eyes.
engine::Animation staggeredChannel() {
    CatKeys b("staggered_channel", 0.6, false);
    const double wobble[] = {0.0, -0.18, 0.14, -0.09, 0.05, 0.0};
    const float shake[] = {0, -9, 8, -5, 3, 0};
    // Six keys 0.12 s apart run from 0 to 0.6, the animation's length; both arrays need six
    // entries and end at 0 so that the body comes to rest.
    for (int i = 0; i < 6; ++i) {
        const double t = i * 0.12;
        b.key("Parts", "rotation", t, wobble[i]).key("Parts", "position", t, Vector2(shake[i], 0));
        // The head is a child of Parts and inherits its turn, so it is turned back a little
        // further than the body leans. At i = 1 the body has -0.18 and the head 0.216, which
        // leaves the head about 0.036 the other way.
        b.head(t, HEAD_REST, -wobble[i] * 1.2);
    }
    b.key("Parts", "scale", 0.0, Vector2(1.1f, 0.9f), Trans::BACK, Ease::OUT)
        .key("Parts", "scale", 0.2, Vector2(1, 1));
    // Ears, tail and face end away from rest; the next animation has to bring them back, by its
    // own keys or by the rest values.
    b.key("Parts/Head/EarLeft", "rotation", 0.0, 0.5);
    b.key("Parts/Head/EarRight", "rotation", 0.0, 0.42);
    b.key("Parts/Tail", "rotation", 0.0, 0.1).key("Parts/Tail", "rotation", 0.6, -0.35);
    b.face(0.0, "FaceStunned");
    return b.build();
}

// The parent owns the sprite; the returned pointer is only borrowed, for callers that go on to
// adjust or hide it. The position is relative to the parent.
engine::Sprite* addSprite(engine::Node* parent, std::string name, const std::string& texture, Vector2 at) {
    auto* sprite = parent->addChild(std::make_unique<engine::Sprite>(std::move(name), texture));
    sprite->position = at;
    return sprite;
}

// A sprite drawn around a pivot inside its image (rotations turn about it).
engine::Sprite* addPivoted(engine::Node* parent, std::string name, const std::string& texture, Vector2 at,
                           Vector2 pivot) {
    engine::Sprite* sprite = addSprite(parent, std::move(name), texture, at);
    // With centering off, the offset moves the pivot pixel onto the node's origin. The tail's
    // pivot {88, 100} gives an offset of {-88, -100}, so that pixel sits at {-70, -52} in Parts
    // and stays there as the tail turns.
    sprite->centered = false;
    sprite->offset = -pivot;
    return sprite;
}

// Siblings are added from back to front: the far legs come before the body, the near legs after
// it, and the sunglasses last, over the head. Reordering the calls changes what covers what.
void addParts(Cat* cat) {
    auto* parts = cat->addChild(std::make_unique<engine::Node2D>("Parts"));
    addSprite(parts, "Shadow", "sprites/cat/shadow.png", {0, 2});
    addPivoted(parts, "Tail", "sprites/cat/tail.png", {-70, -52}, {88, 100});
    addPivoted(parts, "LegFar1", "sprites/cat/leg_far.png", {-30, -42}, {17, 12});
    addPivoted(parts, "LegFar2", "sprites/cat/leg_far.png", {40, -42}, {17, 12});
    addSprite(parts, "Body", "sprites/cat/body.png", {-8, -56});
    addPivoted(parts, "LegNear1", "sprites/cat/leg_near.png", {-42, -40}, {17, 12});
    addPivoted(parts, "LegNear2", "sprites/cat/leg_near.png", {28, -40}, {17, 12});

    auto* head = parts->addChild(std::make_unique<engine::Node2D>("Head"));
    head->position = HEAD_REST;
    addPivoted(head, "EarLeft", "sprites/cat/ear_left.png", {-36, -98}, {26, 56});
    addPivoted(head, "EarRight", "sprites/cat/ear_right.png", {30, -102}, {26, 56});
    addPivoted(head, "HeadSprite", "sprites/cat/head.png", {0, 0}, {78, 120});
    auto* face = head->addChild(std::make_unique<engine::Node2D>("Face"));
    face->position = {10, -58};
    addSprite(face, "FaceIdle", "sprites/cat/face_idle.png", {0, 0});
    // Only the idle face starts visible, matching the rest values in CatKeys. All three share one
    // spot, so a change of face does not shift it.
    addSprite(face, "FaceHappy", "sprites/cat/face_happy.png", {0, 0})->hide();
    addSprite(face, "FaceStunned", "sprites/cat/face_stunned.png", {0, 0})->hide();

    // Shown by the level on one track; it rides along with the head.
    addSprite(parts, "Sunglasses", "sprites/cat/sunglasses.png", HEAD_REST + GLASSES_ON_HEAD)->hide();
}

// The emitter is set up but left off; a burst has to be started from outside, as CatDummy does
// with restart() on a press. The name matters, since the dummy looks the node up by it.
void addStunStars(Cat* cat) {
    auto stars = std::make_unique<engine::Particles2D>("StaggeredParticles");
    stars->position = {12, -200};
    stars->setTexture("sprites/particles/stun_star.png");
    stars->oneShot = true;
    stars->explosiveness = 0.85;
    stars->amount = 7;
    stars->lifetime = 0.7;
    stars->direction = {0, -1};
    stars->spread = 75;
    stars->initialVelocityMin = 110;
    stars->initialVelocityMax = 220;
    stars->angularVelocityMin = 180;
    stars->angularVelocityMax = 360;
    stars->gravity = {0, 220};
    stars->damping = 60;
    stars->scaleMin = 0.6;
    stars->scaleMax = 1.0;
    // A star grows from 0.3 to full size in the first fifth of its life, 0.14 s of 0.7, then
    // shrinks to 0.2 while its colour fades to transparent.
    stars->scaleCurve = engine::Curve({{0, 0.3, 0, 6}, {0.2, 1, 0, 0}, {1, 0.2, -1, 0}});
    stars->colorStart = engine::Color(1, 1, 1, 1);
    stars->colorEnd = engine::Color::fromHtml("#fff2a8").withAlpha(0);
    stars->emitting = false;
    cat->addChild(std::move(stars));
}

} // namespace

// The caller owns the returned cat, which is not yet in any scene tree. buildCatDummyScene() takes
// "Parts", "StaggeredParticles" and "AnimationPlayer" out of it by name, so those three must
// remain its direct children.
std::unique_ptr<Cat> buildCatScene() {
    auto cat = std::make_unique<Cat>();
    cat->position = {0, CAT_HOME_Y};
    cat->scale = {Cat::FACING_SCALE, Cat::FACING_SCALE};
    // In front of the platforms the level spawns after it: the upper plate
    // of a held platform slides down behind the cat, not over it.
    cat->zIndex = 1;
    addParts(cat.get());
    addStunStars(cat.get());

    auto player = std::make_unique<engine::AnimationPlayer>("AnimationPlayer");
    player->addAnimation(idleStand());
    player->addAnimation(jumpPrep());
    // The dummy removes this one by its name, "jump1_channel", and puts its own hop in its place.
    player->addAnimation(jumpChannel());
    player->addAnimation(resetPose());
    player->addAnimation(staggeredChannel());
    cat->addChild(std::move(player));
    return cat;
}

} // namespace tumblepaw
