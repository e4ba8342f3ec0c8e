#pragma once
// LevelLink: what platforms and the cat need of the level that holds them.
// They read whether the level is paused and its tick length, and a long
// platform adds its hold grade to the level's score through markHit.
//
// Every such access goes through the free functions below, so the platforms
// and the cat work under the real level controller and under any stand-in
// parent (a test level, a preview) that implements LevelLink. A parent that
// is neither reads as an unpaused level with no tick and ignores grades.

#include "engine/core/node.h"

#include <cstdint>
#include <string>

namespace tumblepaw {

// A moment of a level's own clock, which stands still while the level is
// paused: whole steps of the clock, and seconds past the last of them. Kept
// apart so that the time between two moments on whole steps is exact (a
// running sum of 1/60 s is not: thirty such steps add up to less than 0.5).
struct LevelMoment {
    int64_t steps = 0;
    double within = 0;
};

class LevelLink {
public:
    virtual ~LevelLink() = default;
    virtual bool linkPaused() const = 0;
    virtual double linkTickLength() const = 0;
    // Adds `amount` to the score and shows the grade ("perfect", "good", "ok").
    virtual void linkGrade(double amount, const std::string& grade) = 0;
    // The level's clock now, and how many of its steps make a second.
    virtual LevelMoment linkNow() const = 0;
    virtual double linkStepsPerSecond() const = 0;
};

// Whether `level` (a platform's or the cat's parent) is paused.
bool levelPaused(const engine::Node* level);
// One tick of the level's track, in seconds.
double levelTickLength(const engine::Node* level);
// Adds `amount` to the level's score, then calls its markHit with `grade`.
void levelGrade(engine::Node* level, double amount, const std::string& grade);
// The level's clock now; under a parent that is no level, the fixed steps
// of the tree.
LevelMoment levelNow(const engine::Node* level);
// The time from `from` to `to` on the level's clock as a fraction of
// `seconds` (exact where both moments lie on whole steps and `seconds` is a
// whole number of steps).
double levelFraction(const engine::Node* level, LevelMoment from, LevelMoment to, double seconds);
// Seconds from `from` to `to` on the level's clock.
double levelSeconds(const engine::Node* level, LevelMoment from, LevelMoment to);
// Whether `level` is a level, with a clock of its own.
bool levelHasClock(const engine::Node* level);

} // namespace tumblepaw
