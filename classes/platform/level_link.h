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

#include <string>

namespace tumblepaw {

class LevelLink {
public:
    virtual ~LevelLink() = default;
    virtual bool linkPaused() const = 0;
    virtual double linkTickLength() const = 0;
    // Adds `amount` to the score and shows the grade ("perfect", "good", "ok").
    virtual void linkGrade(double amount, const std::string& grade) = 0;
};

// Whether `level` (a platform's or the cat's parent) is paused.
bool levelPaused(const engine::Node* level);
// One tick of the level's track, in seconds.
double levelTickLength(const engine::Node* level);
// Adds `amount` to the level's score, then calls its markHit with `grade`.
void levelGrade(engine::Node* level, double amount, const std::string& grade);

} // namespace tumblepaw
