#pragma once
// LevelEffects: where the level's hits and misses reach what lies outside
// the level's own scene: the director's screen fades and the scenery. One
// small seam, so the scenery's code can change without touching the
// judgement, and tests can record what was asked. With the player's calm
// effects on there is no flash and no shake, and the grey is softer.

namespace tumblepaw {

class LevelController;

class LevelEffects {
public:
    virtual ~LevelEffects() = default;

    // Every tenth hit of a streak: the picture flashes vivid and bright.
    virtual void flashStreak(LevelController& level);
    // Every miss: the picture drains to grey and recovers.
    virtual void greyMiss(LevelController& level);
    // Every miss: the camera shakes.
    virtual void shakeMiss(LevelController& level);
    // Every hit: the background's parallax elements bounce.
    virtual void bounceScenery(LevelController& level);
    // When the beatmap is taken: the antagonist animates one authored
    // second per beat (`beatSeconds`).
    virtual void setSceneryAnimationSpeed(LevelController& level, double beatSeconds);
};

} // namespace tumblepaw
