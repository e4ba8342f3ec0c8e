#include "classes/platform/level_link.h"

#include "engine/scene/scene_tree.h"

#include <cmath>

namespace tumblepaw {

namespace {

const LevelLink* asLink(const engine::Node* level) {
    return dynamic_cast<const LevelLink*>(level);
}

double stepsPerSecond(const engine::Node* level) {
    const LevelLink* link = asLink(level);
    return link != nullptr ? link->linkStepsPerSecond() : 1.0 / engine::SceneTree::PHYSICS_STEP;
}

} // namespace

bool levelPaused(const engine::Node* level) {
    const LevelLink* link = asLink(level);
    return link != nullptr && link->linkPaused();
}

double levelTickLength(const engine::Node* level) {
    const LevelLink* link = asLink(level);
    return link != nullptr ? link->linkTickLength() : 0.0;
}

void levelGrade(engine::Node* level, double amount, const std::string& grade) {
    if (auto* link = dynamic_cast<LevelLink*>(level)) {
        link->linkGrade(amount, grade);
    }
}

LevelMoment levelNow(const engine::Node* level) {
    if (const LevelLink* link = asLink(level)) {
        return link->linkNow();
    }
    const engine::SceneTree* tree = level != nullptr ? level->getTree() : nullptr;
    return {tree != nullptr ? static_cast<int64_t>(tree->physicsTicks()) : 0, 0.0};
}

double levelFraction(const engine::Node* level, LevelMoment from, LevelMoment to, double seconds) {
    const double rate = stepsPerSecond(level);
    // In steps, so that whole steps over a whole number of steps divide exactly.
    const double steps = static_cast<double>(to.steps - from.steps) + (to.within - from.within) * rate;
    if (seconds <= 0) {
        return 1.0;
    }
    // A hold time of a whole number of steps counts as exactly that many, so
    // that a quarter or half of it lands on the bound.
    double total = seconds * rate;
    if (const double whole = std::round(total); std::abs(total - whole) < 1e-9) {
        total = whole;
    }
    return steps / total;
}

bool levelHasClock(const engine::Node* level) {
    return asLink(level) != nullptr;
}

double levelSeconds(const engine::Node* level, LevelMoment from, LevelMoment to) {
    return static_cast<double>(to.steps - from.steps) / stepsPerSecond(level) + (to.within - from.within);
}

} // namespace tumblepaw
