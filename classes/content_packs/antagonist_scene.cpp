#include "classes/content_packs/antagonist_scene.h"

#include "classes/content_packs/keyframe_builder.h"
#include "classes/content_packs/scene_kit.h"
#include "engine/core/animation_player.h"

namespace tumblepaw {

namespace {

using engine::Ease;
using engine::Trans;
using engine::Vector2;
using Key = KeyframeBuilder;

// `Parts` stands at the feet: the bottom of the 400 px tall body.
constexpr float FEET = 190;
const Vector2 PARTS_REST{0, FEET};
const Vector2 MOUTH_REST{0, 70 - FEET};

constexpr KeyframeBuilder::Channel CHANNELS[] = {
    {"Parts", "position", Vector2{0, FEET}},
    {"Parts", "scale", Vector2{1, 1}},
    {"Parts", "rotation", 0.0},
    {"Parts/ArmLeft", "rotation", 0.0},
    {"Parts/ArmRight", "rotation", 0.0},
    {"Parts/Body", "scale", Vector2{1, 1}},
    {"Parts/Mouth", "position", Vector2{0, 70 - FEET}},
    {"Parts/Mouth", "scale", Vector2{1, 1}},
};

Vector2 squashed(float amount) {
    return {1 + amount, 1 - amount};
}

// Two beats of calm: breathing, a slow sway and arms that rise and settle,
// each on its own phase so the figure never looks frozen.
engine::Animation idle(const AntagonistLook& look) {
    Key b("idle", 2.0, true, CHANNELS);
    b.cycle("Parts", "scale", {squashed(look.squash * 0.25f), squashed(-look.squash * 0.2f)});
    b.cycle("Parts", "position", {PARTS_REST, PARTS_REST + Vector2{0, -6}});
    b.key("Parts", "rotation", 0.0, -look.sway * 0.2)
        .key("Parts", "rotation", 1.0, look.sway * 0.2)
        .key("Parts", "rotation", 2.0, -look.sway * 0.2);
    b.key("Parts/ArmLeft", "rotation", 0.0, 0.0)
        .key("Parts/ArmLeft", "rotation", 0.7, look.armSwing * 0.14)
        .key("Parts/ArmLeft", "rotation", 1.6, -look.armSwing * 0.04)
        .key("Parts/ArmLeft", "rotation", 2.0, 0.0);
    b.key("Parts/ArmRight", "rotation", 0.0, 0.0)
        .key("Parts/ArmRight", "rotation", 0.4, look.armSwing * 0.04)
        .key("Parts/ArmRight", "rotation", 1.3, -look.armSwing * 0.14)
        .key("Parts/ArmRight", "rotation", 2.0, 0.0);
    b.cycle("Parts/Body", "scale", {Vector2{1, 1}, Vector2{1.012f, 1.02f}});
    b.key("Parts/Mouth", "scale", 0.0, Vector2{1, 1})
        .key("Parts/Mouth", "scale", 1.2, Vector2{1, 1})
        .key("Parts/Mouth", "scale", 1.35, Vector2{1.06f, 0.9f}, Trans::BACK, Ease::OUT)
        .key("Parts/Mouth", "scale", 1.6, Vector2{1, 1})
        .key("Parts/Mouth", "scale", 2.0, Vector2{1, 1});
    return b.build();
}

// Two beats of groove: it drops onto every beat with a squash, hops up
// between beats, sways from side to side over the bar, pumps its arms in
// turn and grins wide on the beat.
engine::Animation dance(const AntagonistLook& look) {
    Key b("dance", 2.0, true, CHANNELS);
    const float nod = look.doubleTime ? 0.5f : 1.0f;
    for (int beat = 0; beat < 2; ++beat) {
        const double t = beat;
        b.key("Parts", "scale", t, squashed(look.squash), Trans::BACK, Ease::OUT)
            .key("Parts", "scale", t + 0.3, squashed(-look.squash * 0.6f))
            .key("Parts", "scale", t + 0.8, Vector2{1, 1}, Trans::QUAD, Ease::IN);
        if (look.doubleTime) {
            // A nod on the off-beat as well: two drops a beat, the second shallower.
            b.key("Parts", "position", t, PARTS_REST, Trans::QUAD, Ease::OUT)
                .key("Parts", "position", t + 0.25, PARTS_REST + Vector2{0, -look.hop * 0.6f}, Trans::QUAD,
                     Ease::IN)
                .key("Parts", "position", t + 0.5, PARTS_REST + Vector2{0, -look.hop * 0.15f}, Trans::QUAD,
                     Ease::OUT)
                .key("Parts", "position", t + 0.75, PARTS_REST + Vector2{0, -look.hop}, Trans::QUAD,
                     Ease::IN);
        } else {
            b.key("Parts", "position", t, PARTS_REST, Trans::QUAD, Ease::OUT)
                .key("Parts", "position", t + 0.42, PARTS_REST + Vector2{0, -look.hop}, Trans::QUAD,
                     Ease::IN);
        }
        b.key("Parts/Mouth", "scale", t, Vector2{1.12f, 0.9f}, Trans::BACK, Ease::OUT)
            .key("Parts/Mouth", "scale", t + 0.45 * nod, Vector2{1, 1.04f});
        b.key("Parts/Body", "scale", t, Vector2{1.02f, 0.98f})
            .key("Parts/Body", "scale", t + 0.5, Vector2{1, 1});
    }
    b.key("Parts", "scale", 2.0, squashed(look.squash));
    b.key("Parts", "position", 2.0, PARTS_REST);
    b.key("Parts/Mouth", "scale", 2.0, Vector2{1.12f, 0.9f});
    b.key("Parts/Body", "scale", 2.0, Vector2{1.02f, 0.98f});

    b.key("Parts", "rotation", 0.0, -look.sway)
        .key("Parts", "rotation", 1.0, look.sway)
        .key("Parts", "rotation", 2.0, -look.sway);
    // The arms take turns: one punches up on its beat while the other rests.
    const double up = -look.armSwing;
    const double down = look.armSwing * 0.3;
    b.key("Parts/ArmLeft", "rotation", 0.0, up, Trans::BACK, Ease::OUT)
        .key("Parts/ArmLeft", "rotation", 0.5, down * 0.5)
        .key("Parts/ArmLeft", "rotation", 1.0, down)
        .key("Parts/ArmLeft", "rotation", 1.5, down * 0.5)
        .key("Parts/ArmLeft", "rotation", 2.0, up);
    b.key("Parts/ArmRight", "rotation", 0.0, -down)
        .key("Parts/ArmRight", "rotation", 0.5, -down * 0.5)
        .key("Parts/ArmRight", "rotation", 1.0, -up, Trans::BACK, Ease::OUT)
        .key("Parts/ArmRight", "rotation", 1.5, -down * 0.5)
        .key("Parts/ArmRight", "rotation", 2.0, -down);
    return b.build();
}

engine::Animation resetPose() {
    return Key("RESET", 0.05, false, CHANNELS).build();
}

} // namespace

std::unique_ptr<AntagonistVanilla> buildAntagonistScene(const AntagonistLook& look) {
    using scene_kit::addPivoted;
    using scene_kit::addSprite;

    auto antagonist = std::make_unique<AntagonistVanilla>(look.name);
    // Above the background, behind the platforms and the cat.
    antagonist->zIndex = -10;

    auto* parts = antagonist->addChild(std::make_unique<engine::Node2D>("Parts"));
    parts->position = PARTS_REST;
    addPivoted(parts, "ArmLeft", look.artDir + "arm_left.png", {-170, 20 - FEET}, {110, 30});
    addPivoted(parts, "ArmRight", look.artDir + "arm_right.png", {170, 20 - FEET}, {20, 30});
    addSprite(parts, "Body", look.artDir + "body.png", {0, -FEET});
    auto* mouth = addSprite(parts, "Mouth", look.artDir + "mouth.png", MOUTH_REST);
    // Shown by the level on one track.
    addSprite(mouth, "Sunglasses", look.artDir + "sunglasses.png", {0, -78})->hide();

    auto* player =
        antagonist->addChild(std::make_unique<engine::AnimationPlayer>(AntagonistVanilla::ANIMATION_PLAYER));
    player->addAnimation(idle(look));
    player->addAnimation(dance(look));
    player->addAnimation(resetPose());
    return antagonist;
}

} // namespace tumblepaw
