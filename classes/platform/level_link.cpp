#include "classes/platform/level_link.h"

namespace tumblepaw {

namespace {

const LevelLink* asLink(const engine::Node* level) {
    return dynamic_cast<const LevelLink*>(level);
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

} // namespace tumblepaw
