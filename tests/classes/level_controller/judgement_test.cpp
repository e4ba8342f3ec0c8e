// The judgement on its own: windows at their bounds, the choice among the
// first two platforms, the grades of short platforms and holds, the score.

#include "classes/level_controller/judgement.h"

#include <gtest/gtest.h>

#include <vector>

namespace tumblepaw {
namespace {

// A hit line at 1600 and a fall of 1000 px/s: t seconds of fall are t*1000 px.
Judgement judgementAt1000() {
    Judgement j;
    j.hitY = 1600;
    j.noteSpeed = 1000;
    return j;
}

TEST(Judgement, ShortPlatformsAreGradedByTheWindowTheyLieIn) {
    const Judgement j = judgementAt1000();
    struct Case {
        double offset; // from the hit line, beyond half the platform's 40 px
        const char* grade;
        bool inValidity;
    };
    // The bounds belong to the better grade: 75 px is 0.075 s of fall and still perfect, 75.001 px
    // drops to good. Grading has no outer limit, so 250.001 px still reads ok, and only isInWindow
    // tells whether such a press counts.
    const Case cases[] = {
        {0, "perfect", true},   {50, "perfect", true}, {-50, "perfect", true}, {75, "perfect", true},
        {75.001, "good", true}, {-100, "good", true},  {150, "good", true},    {150.001, "ok", true},
        {-200, "ok", true},     {250, "ok", true},     {250.001, "ok", false}, {-300, "ok", false},
    };
    for (const Case& c : cases) {
        // The offset starts at the platform's edge, so half its height is added on the side the
        // sign chooses: -100 gives a centre of 1480, 120 px above the line.
        const double y = 1600 + (c.offset >= 0 ? 20 + c.offset : -20 + c.offset);
        EXPECT_STREQ(j.gradeShort(y, 40).name, c.grade) << c.offset;
        EXPECT_EQ(j.isInWindow(y, 40, Judgement::NOTE_VALIDITY_OFFSET), c.inValidity) << c.offset;
    }
    // The miss line shares its bound with the validity window: at a centre of exactly 1870 a
    // platform is past the one and still inside the other.
    EXPECT_TRUE(j.isPastMissLine(1600 + 20 + 250, 40));
    EXPECT_FALSE(j.isPastMissLine(1600 + 20 + 249.999, 40));
}

TEST(Judgement, APressPicksTheFirstOfTheTwoCandidatesInItsLane) {
    const Judgement j = judgementAt1000();
    // With half the height taken off, far is still 580 px or 0.58 s from the line, against a limit
    // of 0.25 s.
    const double near = 1600, far = 1000; // far lies outside the validity window
    struct Case {
        const char* what;
        std::vector<Judgement::Candidate> candidates;
        int lane;
        std::optional<size_t> hit;
    };
    // The expected hit is an index into the whole list, not a count within the lane. A first
    // platform out of the window does not end the search.
    const Case cases[] = {
        {"none spawned", {}, 0, std::nullopt},
        {"first in its lane", {{0, near, 40}, {0, near, 40}}, 0, 0},
        {"second when the first is the other lane", {{1, near, 40}, {0, near, 40}}, 0, 1},
        {"first lane 1", {{1, near, 40}, {0, near, 40}}, 1, 0},
        {"first of the lane too far", {{0, far, 40}, {0, near, 40}}, 0, 1},
        {"a third is never a candidate", {{1, near, 40}, {1, near, 40}, {0, near, 40}}, 0, std::nullopt},
        {"nothing in the window", {{0, far, 40}}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(j.pick(c.lane, c.candidates), c.hit) << c.what;
    }
}

TEST(Judgement, HoldsAreGradedByTheFractionHeldBoundsIncluded) {
    struct Case {
        double f;
        const char* grade;
        double amount;
    };
    const Case cases[] = {{0, "ok", 0.5},         {0.2499, "ok", 0.5},   {0.25, "good", 0.75},
                          {0.4999, "good", 0.75}, {0.5, "perfect", 1.0}, {1.0, "perfect", 1.0}};
    for (const Case& c : cases) {
        const Judgement::Grade g = Judgement::gradeHold(c.f);
        EXPECT_STREQ(g.name, c.grade) << c.f;
        EXPECT_EQ(g.amount, c.amount) << c.f;
    }
}

TEST(Judgement, HitsAndMissesKeepTheScoreStreakAndLives) {
    Judgement j;
    // Nothing has been judged yet, so this pins the result where the division would be 0 / 0.
    EXPECT_EQ(j.accuracy(), 0.0);
    int flashes = 0;
    // Nineteen hits stop one short of a second flash: without a reset by the miss, the next hit
    // would be the twentieth and would flash.
    for (int i = 0; i < 19; ++i) {
        flashes += j.countHit() ? 1 : 0;
        j.addGrade({1.0, "perfect"});
    }
    EXPECT_EQ(flashes, 1) << "the tenth hit flashes";
    j.countMiss(Judgement::MissCost::LIFE);
    EXPECT_EQ(j.hitStreak, 0);
    EXPECT_EQ(j.lives, 4);
    EXPECT_FALSE(j.countHit()) << "the count starts again after a miss";
    j.addGrade({0.5, "ok"});
    j.countMiss(Judgement::MissCost::NOTHING);
    EXPECT_EQ(j.lives, 4);
    EXPECT_EQ(j.expiredNotes, 22);
    // 19 perfects and one ok make 19.5; the 22 are 20 hits and two misses, the one that cost no
    // life included.
    EXPECT_DOUBLE_EQ(j.accuracy(), 19.5 / 22);
    const int ratings[] = {1, 1, 1, 2, 2, 3};
    for (int lives = 0; lives <= 5; ++lives) {
        j.lives = lives;
        EXPECT_EQ(j.calculateRating(), ratings[lives]) << lives;
    }
}

} // namespace
} // namespace tumblepaw
