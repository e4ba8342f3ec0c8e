#pragma once
// Judgement: the level's rules of hitting, grading and scoring, as a plain
// class the level owns and tests can drive without a scene.
//
// It holds the score state (notes judged, score, lives, streak) and knows
// the windows around the hit line: a platform lies in a window of t seconds
// when its centre is within half its height plus t seconds of fall of the
// hit line, both bounds included. A press picks its platform among the
// candidates (the first two spawned), a short platform is graded by the
// window it lies in, and a platform past the validity window is a miss.
// The level does everything that shows (sounds, marks, the cat).

#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace tumblepaw {

class Judgement {
public:
    // Seconds of fall either side of the hit line.
    static constexpr double NOTE_VALIDITY_OFFSET = 0.25;
    static constexpr double NOTE_SCORE_GOOD = 0.15;
    static constexpr double NOTE_SCORE_PERFECT = 0.075;
    static constexpr int MAX_LIVES = 5;
    // How many of the first spawned platforms a press may hit.
    static constexpr std::size_t CANDIDATES = 2;

    // A platform as the judgement sees it: its lane, the y of its centre and
    // its height.
    struct Candidate {
        int noteline = 0;
        double y = 0;
        double height = 0;
    };

    // One grade: what it adds to the score and the mark it shows.
    struct Grade {
        double amount = 0;
        const char* name = "";
    };

    // ---- Score state ------------------------------------------------------
    int expiredNotes = 0;
    double score = 0.0;
    int lives = MAX_LIVES;
    int hitStreak = 0;

    // ---- Windows ------------------------------------------------------------
    // The global y of the top of the hit line and the fall speed (px/s).
    double hitY = 0;
    double noteSpeed = 0;

    // Whether a platform at `y` lies within `seconds` of fall of the hit line.
    bool isInWindow(double y, double height, double seconds) const;
    // Whether it has reached the miss line, the lower bound of its validity window.
    bool isPastMissLine(double y, double height) const;

    // The candidate a press of `lane` hits: the first of the candidates
    // (at most CANDIDATES are looked at) in that lane and in its validity
    // window; nothing when none is.
    std::optional<std::size_t> pick(int lane, std::span<const Candidate> candidates) const;

    // A short platform's grade where it lies: "perfect", "good" or "ok".
    Grade gradeShort(double y, double height) const;
    // A hold's grade by the fraction held: 0.5 and more "perfect", from 0.25
    // "good", below "ok" (both bounds belong to the higher grade).
    static Grade gradeHold(double fraction);

    // ---- Score --------------------------------------------------------------
    // A hit counts the note and grows the streak; true when the streak has
    // just reached a multiple of ten (the screen flashes).
    bool countHit();
    // Adds a grade to the score.
    void addGrade(const Grade& grade) { score += grade.amount; }
    // A miss counts the note, ends the streak and, when `costsLife`, takes a life.
    enum class MissCost { LIFE, NOTHING };
    void countMiss(MissCost cost);
    // score / expiredNotes; 0 while no note has been judged.
    double accuracy() const;
    // 3 stars with all five lives, 2 with four or three, else 1.
    int calculateRating() const;
};

} // namespace tumblepaw
