/*
 * Tests platforms against windows around the hit line, grades them and keeps the score state.
 * Every window depends on hitY and noteSpeed, so both must be current before a platform is judged.
 */
#include "classes/level_controller/judgement.h"

namespace tumblepaw {

bool Judgement::isInWindow(double y, double height, double seconds) const {
    // With height 40, speed 400 and 0.075 seconds, the reach is 20 + 30 = 50 px either side.
    const double reach = height / 2 + seconds * noteSpeed;
    return hitY - reach <= y && y <= hitY + reach;
}

bool Judgement::isPastMissLine(double y, double height) const {
    return y >= hitY + (height / 2 + NOTE_VALIDITY_OFFSET * noteSpeed);
}

std::optional<std::size_t> Judgement::pick(int lane, std::span<const Candidate> candidates) const {
    for (std::size_t i = 0; i < CANDIDATES && i < candidates.size(); ++i) {
        const Candidate& c = candidates[i];
        if (c.noteline == lane && isInWindow(c.y, c.height, NOTE_VALIDITY_OFFSET)) {
            return i;
        }
    }
    return std::nullopt;
}

Judgement::Grade Judgement::gradeShort(double y, double height) const {
    if (isInWindow(y, height, NOTE_SCORE_PERFECT)) {
        return {1.0, "perfect"};
    }
    if (isInWindow(y, height, NOTE_SCORE_GOOD)) {
        return {0.75, "good"};
    }
    // No window is checked here: the platform is taken to have passed pick() already.
    return {0.5, "ok"};
}

Judgement::Grade Judgement::gradeHold(double fraction) {
    if (fraction >= 0.5) {
        return {1.0, "perfect"};
    }
    if (fraction >= 0.25) {
        return {0.75, "good"};
    }
    return {0.5, "ok"};
}

bool Judgement::countHit() {
    // Only counts the note; until addGrade() adds its amount, accuracy() treats this hit as worth
    // 0.
    ++expiredNotes;
    ++hitStreak;
    return hitStreak % 10 == 0;
}

void Judgement::countMiss(MissCost cost) {
    ++expiredNotes;
    if (cost == MissCost::LIFE) {
        --lives;
    }
    hitStreak = 0;
}

double Judgement::accuracy() const {
    return expiredNotes > 0 ? score / expiredNotes : 0.0;
}

int Judgement::calculateRating() const {
    if (lives == 5) {
        return 3;
    }
    if (lives == 4 || lives == 3) {
        return 2;
    }
    return 1;
}

} // namespace tumblepaw
