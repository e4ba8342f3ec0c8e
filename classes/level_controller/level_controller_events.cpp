// The level's scripted track events: stretches of some vanilla tracks during
// which the antagonist dances and either ghosts appear over a tinted scene or
// the colour grade of the whole picture warms. The times of the level's track
// are loaded at its set-up and checked in every fixed-rate update, against
// the level clock, which stands still while the level is paused.

#include "classes/content_packs/vanilla/antagonist_vanilla.h"
#include "classes/content_packs/vanilla/ghosts_scene.h"
#include "classes/global/resource_loader.h"
#include "classes/global/scene_table.h"
#include "classes/level_controller/level_controller.h"
#include "engine/core/animation_player.h"
#include "engine/core/tween.h"
#include "engine/scene/screen_adjustment.h"

#include <array>
#include <span>
#include <string_view>

namespace tumblepaw {

namespace {

enum class EventKind { GHOSTS, WARM_GRADE };

struct TrackEvents {
    std::string_view trackName;
    EventKind kind;
    std::span<const double> starts;
    std::span<const double> ends;
};

constexpr std::array<double, 1> DEVIR_STARTS{49.0};
constexpr std::array<double, 1> DEVIR_ENDS{88.0};
constexpr std::array<double, 2> RIDIVER_STARTS{27.5, 82.0};
constexpr std::array<double, 2> RIDIVER_ENDS{54.5, 109.0};
constexpr std::array<double, 2> ON_AND_ON_STARTS{55.0, 126.5};
constexpr std::array<double, 2> ON_AND_ON_ENDS{77.0, 148.0};

// The vanilla pack's events, by exact track name; no other pack has any.
constexpr std::array<TrackEvents, 3> VANILLA_EVENTS{{
    {"Devir", EventKind::GHOSTS, DEVIR_STARTS, DEVIR_ENDS},
    {"Ridiver", EventKind::WARM_GRADE, RIDIVER_STARTS, RIDIVER_ENDS},
    {"On & On (feat. Varnhold)", EventKind::WARM_GRADE, ON_AND_ON_STARTS, ON_AND_ON_ENDS},
}};

const TrackEvents* eventsOf(std::string_view pack, std::string_view track) {
    if (pack != "vanilla") {
        return nullptr;
    }
    for (const TrackEvents& events : VANILLA_EVENTS) {
        if (events.trackName == track) {
            return &events;
        }
    }
    return nullptr;
}

constexpr engine::Color WARM_GRADE{0.7f, 0.6f, 0.35f, 1.0f};
constexpr engine::Color ANTAGONIST_GHOST_TINT{0.82f, 0.62f, 1.0f, 1.0f};
constexpr engine::Color BACKGROUND_GHOST_TINT{0.38f, 0.41f, 0.69f, 1.0f};
constexpr double TINT_FADE_TIME = 0.25;
constexpr double GRADE_FADE_TIME = 0.5;
constexpr const char* GHOSTS_NODE = "Ghosts";

void playThenQueue(engine::Node* antagonist, const char* then) {
    auto* a = dynamic_cast<AntagonistVanilla*>(antagonist);
    engine::AnimationPlayer* player = a != nullptr ? a->animationPlayer() : nullptr;
    if (player == nullptr) {
        return;
    }
    if (player->hasAnimation("RESET")) {
        player->play("RESET");
    }
    if (player->hasAnimation(then)) {
        player->queue(then);
    }
}

// The tint's red, green and blue from `from` to `to`, one interpolation each.
void fadeTint(engine::Tween& tween, engine::Node* node, engine::Color from, engine::Color to) {
    auto* target = dynamic_cast<engine::Node2D*>(node);
    if (target == nullptr) {
        return;
    }
    const std::array<std::pair<const char*, std::pair<double, double>>, 3> channels{{
        {"modulate:r", {from.r, to.r}},
        {"modulate:g", {from.g, to.g}},
        {"modulate:b", {from.b, to.b}},
    }};
    for (const auto& [property, values] : channels) {
        tween.interpolateProperty(target, property, values.first, values.second, TINT_FADE_TIME);
    }
}

engine::Color tintOf(engine::Node* node) {
    auto* n = dynamic_cast<engine::Node2D*>(node);
    return n != nullptr ? n->modulate : engine::Color{};
}

} // namespace

void LevelController::loadEventTimings() {
    eventStarts.clear();
    eventEnds.clear();
    isEventOn = false;
    eventNum = 0;
    if (const TrackEvents* events = eventsOf(contentName, trackName)) {
        eventStarts.assign(events->starts.begin(), events->starts.end());
        eventEnds.assign(events->ends.begin(), events->ends.end());
    }
}

void LevelController::processEvents() {
    const auto n = static_cast<size_t>(eventNum);
    if (!isEventOn) {
        if (n < eventStarts.size() && playtime >= eventStarts[n] + spawnOffset) {
            startEventEffects();
            isEventOn = true;
        }
    } else if (n < eventEnds.size() && playtime >= eventEnds[n] + spawnOffset) {
        endEventEffects();
        isEventOn = false;
        ++eventNum;
    }
}

void LevelController::setColorGrade(engine::Color grade) {
    ResourceLoader* loader = findDirector(this);
    if (loader != nullptr && loader->screenAdjustment != nullptr) {
        loader->screenAdjustment->setColorGrade(grade);
    }
}

void LevelController::startEventEffects() {
    const TrackEvents* events = eventsOf(contentName, trackName);
    auto* tween = getNodeOrNull<engine::Tween>("EventTween");
    if (events == nullptr || tween == nullptr) {
        return;
    }
    if (events->kind == EventKind::GHOSTS) {
        // Made at the first event of the level and kept for the next ones.
        if (getNodeOrNull(GHOSTS_NODE) == nullptr) {
            if (const PackedScene ghosts = SceneTable::global().find(GHOSTS_SCENE)) {
                addChildNode(ghosts.instantiate());
            }
        }
        playThenQueue(antagonist(), "dance");
        fadeTint(*tween, antagonist(), engine::Color{}, ANTAGONIST_GHOST_TINT);
        fadeTint(*tween, background(), engine::Color{}, BACKGROUND_GHOST_TINT);
        if (engine::Node* ghosts = getNodeOrNull(GHOSTS_NODE)) {
            tween->interpolateProperty(ghosts, "modulate:a", 0.0, 1.0, TINT_FADE_TIME);
        }
    } else {
        playThenQueue(antagonist(), "dance");
        fadeColorGrade(*tween, engine::ScreenAdjustment::NEUTRAL, WARM_GRADE);
    }
    tween->start();
}

void LevelController::endEventEffects() {
    const TrackEvents* events = eventsOf(contentName, trackName);
    auto* tween = getNodeOrNull<engine::Tween>("EventTween");
    if (events == nullptr || tween == nullptr) {
        return;
    }
    playThenQueue(antagonist(), "idle");
    if (events->kind == EventKind::GHOSTS) {
        // The tints leave from wherever they stand now.
        fadeTint(*tween, antagonist(), tintOf(antagonist()), engine::Color{});
        fadeTint(*tween, background(), tintOf(background()), engine::Color{});
        if (engine::Node* ghosts = getNodeOrNull(GHOSTS_NODE)) {
            tween->interpolateProperty(ghosts, "modulate:a", 1.0, 0.0, TINT_FADE_TIME);
        }
    } else {
        fadeColorGrade(*tween, WARM_GRADE, engine::ScreenAdjustment::NEUTRAL);
    }
    tween->start();
}

void LevelController::fadeColorGrade(engine::Tween& tween, engine::Color from, engine::Color to) {
    // Held by the level, so a fade still running when the level goes stops with it.
    tween.interpolateMethod(this, "color_grade", from, to, GRADE_FADE_TIME, engine::Trans::LINEAR,
                            engine::Ease::IN_OUT, 0, [this](const engine::Value& value) {
                                // A level on its way out (restart, menu) has had its grade reset.
                                if (isQueuedForDeletion()) {
                                    return;
                                }
                                if (const auto* grade = std::get_if<engine::Color>(&value)) {
                                    setColorGrade(*grade);
                                }
                            });
}

} // namespace tumblepaw
