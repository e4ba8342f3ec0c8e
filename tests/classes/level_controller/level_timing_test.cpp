// A press is judged where the platform was at the moment of the press,
// whatever the frame rate: the grade equals that of an ideal judge that
// knows the exact press time, for presses early and late, on and just
// beside every window's bound, for notes on and off the 1/60 s grid, at
// steady frame rates and under stalls.

#include "classes/level_controller/autoplay.h"
#include "level_test_fixture.h"

#include <cmath>
#include <optional>
#include <random>

namespace tumblepaw::testing {
namespace {

enum class Frames { STEADY, STALLS };

struct FrameRate {
    const char* name;
    Frames kind;
    double fps;
};

class LevelTimingTest : public LevelTest {
protected:
    // The next frame's length: steady, or mostly 1/60 s with a stall of
    // 50 to 500 ms now and then.
    double nextFrame(const FrameRate& rate) {
        if (rate.kind == Frames::STEADY) {
            return 1.0 / rate.fps;
        }
        std::uniform_real_distribution<double> unit(0, 1);
        if (unit(rng) < 0.15) {
            return 0.05 + 0.45 * unit(rng);
        }
        return 1.0 / 60 * (0.5 + unit(rng));
    }
    std::mt19937 rng{20261230};
};

// The grade an ideal judge gives a press `offset` seconds after the centre
// of a platform of height `height`, falling at `speed`, crosses the line.
double idealGrade(double offset, double height, double speed) {
    const double distance = std::abs(offset) * speed - height / 2;
    if (distance <= Judgement::NOTE_SCORE_PERFECT * speed) {
        return 1.0;
    }
    if (distance <= Judgement::NOTE_SCORE_GOOD * speed) {
        return 0.75;
    }
    return distance <= Judgement::NOTE_VALIDITY_OFFSET * speed ? 0.5 : 0.0;
}

TEST_F(LevelTimingTest, APressIsGradedWhereThePlatformWasAtItsMoment) {
    const FrameRate rates[] = {{"30 fps", Frames::STEADY, 30},
                               {"60 fps", Frames::STEADY, 60},
                               {"144 fps", Frames::STEADY, 144},
                               {"240 fps", Frames::STEADY, 240},
                               {"stalls of 50 to 500 ms", Frames::STALLS, 0}};
    // 120 BPM: tick 8 is at 1 s, on the step grid; tick 9 at 1.125 s, half
    // way between two steps.
    const int ticks[] = {8, 9};
    std::vector<double> offsets = {-0.110, -0.090, -0.040, 0, 0.040, 0.090, 0.110};
    // Each window's bound, a tenth of a millisecond inside and outside.
    // The platform's height and the note speed, read before that level goes.
    double noteSpeed = 0;
    const double height = [&] {
        makeLevel(makeBeatmap(120, {{8, 16, 0}}));
        level->setAudioClockSync(false);
        steps(70);
        const double h = level->spawnedNotes.front()->rect.y;
        noteSpeed = level->noteSpeed;
        level->queueFree();
        steps(1);
        return h;
    }();
    ASSERT_GT(noteSpeed, 0);
    for (double window :
         {Judgement::NOTE_SCORE_PERFECT, Judgement::NOTE_SCORE_GOOD, Judgement::NOTE_VALIDITY_OFFSET}) {
        const double bound = window + height / 2 / noteSpeed;
        for (double side : {-1.0, 1.0}) {
            offsets.push_back(side * (bound - 1e-4));
            offsets.push_back(side * (bound + 1e-4));
        }
    }
    for (const FrameRate& rate : rates) {
        for (int tick : ticks) {
            for (double offset : offsets) {
                SCOPED_TRACE(::testing::Message()
                             << rate.name << ", tick " << tick << ", press at " << offset * 1000 << " ms");
                // A fresh tree, whose clock and the level's start together.
                tree = std::make_unique<engine::SceneTree>();
                tree->root()->addChild(std::make_unique<pux::PUXVCSaves>());
                makeLevel(makeBeatmap(120, {{tick, 16, 0}}));
                level->setAudioClockSync(false);
                // Every step the frames ask for: the level's clock is the
                // tree's clock, so the press's moment is known exactly.
                tree->setMaxStepsPerFrame(std::nullopt);
                const double speed = level->noteSpeed;
                const double crossing =
                    tick * level->tickLength + (level->hitLineY() - LevelController::SPAWN_Y) / speed;
                const double pressAt = crossing + offset;
                const double start = tree->time();
                bool pressed = false;
                while (tree->time() - start < pressAt + 0.3) {
                    const double frame = nextFrame(rate);
                    if (!pressed && tree->time() + frame >= start + pressAt) {
                        engine::servers().input.actionPress("player_left", start + pressAt);
                        engine::servers().input.actionRelease("player_left", start + pressAt + 0.01);
                        pressed = true;
                    }
                    tree->iterate(frame);
                }
                EXPECT_DOUBLE_EQ(level->score, idealGrade(offset, height, speed));
            }
        }
    }
}

// The player's timing offset starts the track that much earlier against the
// level's clock, so the platforms and the judgement, which follow the clock,
// come that much later against the music; at 0 the track starts when the
// clock reaches the spawn offset.
TEST_F(LevelTimingTest, TheTimingOffsetStartsTheTrackThatMuchEarlierAgainstTheClock) {
    for (double offset : {0.0, 0.12, -0.3}) {
        SCOPED_TRACE(offset);
        tree = std::make_unique<engine::SceneTree>();
        tree->root()->addChild(std::make_unique<pux::PUXVCSaves>());
        makeLevel(makeBeatmap(120, {{64, 16, 0}}));
        level->setAudioClockSync(false);
        level->timingOffset = offset;
        level->recalculateSpeedOffset();
        int stepsRun = 0;
        while (!track()->isPlaying() && stepsRun < 600) {
            steps(1);
            ++stepsRun;
        }
        ASSERT_TRUE(track()->isPlaying());
        EXPECT_NEAR(level->playtime, level->spawnOffset - offset, FRAME);
    }
}

// A sound device whose position is that of the moment it is read, as a
// real one's is: it moves on before each frame rather than during it.
class CurrentAudio : public engine::HeadlessAudioDriver {
public:
    void update(double) override {}
    void advance(double delta) { HeadlessAudioDriver::update(delta); }
};

// Frames of a loaded window: 65 ms each, and a stall of 0.85 s every
// forty. The steps that a stall leaves undone run in the frames after it,
// later than the moments they stand for; presses made for those moments
// still land on them, so autoplay grades every note perfect.
TEST_F(LevelTimingTest, AutoplayStaysPerfectThroughStallsWhileTheStepsCatchUp) {
    tree.reset();
    auto owned = std::make_unique<CurrentAudio>();
    CurrentAudio* device = owned.get();
    engine::servers().audio.setDriver(std::move(owned));
    tree = std::make_unique<engine::SceneTree>();
    tree->root()->addChild(std::make_unique<pux::PUXVCSaves>());
    std::vector<Note> notes;
    for (int i = 0; i < 240; ++i) {
        notes.push_back({16 + 2 * i, i % 7 == 3 ? 8 : 16, i % 2});
    }
    // Ahead of the level in the tree, as the program adds it: it sees each
    // step's platforms before the level judges that step's presses.
    auto* autoplay = tree->root()->addChild(std::make_unique<Autoplay>());
    makeLevel(makeBeatmap(120, notes, 80), 1.0, 2);
    autoplay->target = level;
    for (int frame = 0; frame < 3000 && level->winScreenDraws == 0; ++frame) {
        const double dt = frame % 40 == 39 ? 0.85 : 0.065;
        device->advance(dt);
        tree->iterate(dt);
    }
    ASSERT_EQ(level->winScreenDraws, 1);
    EXPECT_EQ(level->lives, 5);
    EXPECT_DOUBLE_EQ(level->score, static_cast<double>(level->expiredNotes));
}

// Frames of a loaded phone or browser: four to seven a second, each longer
// than the steps a frame runs at most on the wall clock. The steps still
// keep up with the music, so the level wins while its track plays, and
// autoplay, pressing for moments one or two steps ahead, grades every note
// perfect, the last ones too (they fall after the last spawn).
TEST_F(LevelTimingTest, AutoplayStaysPerfectAndInTimeAtAFewFramesASecond) {
    const std::vector<std::vector<double>> patterns = {{0.2}, {0.15, 0.25}, {0.14, 0.3, 0.17}, {0.24}, {0.3}};
    for (const std::vector<double>& frames : patterns) {
        SCOPED_TRACE(frames.front());
        tree.reset();
        auto owned = std::make_unique<CurrentAudio>();
        CurrentAudio* device = owned.get();
        engine::servers().audio.setDriver(std::move(owned));
        tree = std::make_unique<engine::SceneTree>();
        ASSERT_LT(tree->maxStepsPerFrame().value_or(1000) / 60.0, frames.front());
        tree->root()->addChild(std::make_unique<pux::PUXVCSaves>());
        std::vector<Note> notes;
        for (int i = 0; i < 160; ++i) {
            notes.push_back({16 + 3 * i, i % 5 == 2 ? 8 : 16, i % 2});
        }
        auto* autoplay = tree->root()->addChild(std::make_unique<Autoplay>());
        // The notes end 62 s into the track, the track at 72 s.
        makeLevel(makeBeatmap(120, notes, 72), 1.0, 2);
        autoplay->target = level;
        bool trackPlayedToTheWin = false;
        for (int frame = 0; frame < 2000 && level->winScreenDraws == 0; ++frame) {
            const double dt = frames[static_cast<size_t>(frame) % frames.size()];
            device->advance(dt);
            tree->iterate(dt);
            trackPlayedToTheWin = level->trackPlayer() != nullptr && level->trackPlayer()->isPlaying();
        }
        ASSERT_EQ(level->winScreenDraws, 1);
        EXPECT_TRUE(trackPlayedToTheWin);
        EXPECT_EQ(level->lives, 5);
        EXPECT_DOUBLE_EQ(level->score, static_cast<double>(level->expiredNotes));
        level = nullptr;
        tree.reset();
    }
}

// A device that is heard `lag` seconds after its mixer, and says so.
class LaggingAudio : public engine::HeadlessAudioDriver {
public:
    explicit LaggingAudio(double lag) : lag_(lag) {}
    double position(engine::VoiceId voice) const override {
        return std::max(0.0, HeadlessAudioDriver::position(voice) - lag_);
    }
    double outputLatency() const override { return lag_; }

private:
    double lag_;
};

// The device's output latency and the player's offset both move the track
// against the clock: at the moment a note is heard, its platform is 35 px
// above the hit line plus the offset's fall to come.
TEST_F(LevelTimingTest, APlatformIsAtItsHeightWhenItsNoteIsHeard) {
    for (double latency : {0.0, 0.05, 0.15}) {
        for (double offset : {0.0, 0.12}) {
            SCOPED_TRACE(latency);
            SCOPED_TRACE(offset);
            tree.reset();
            engine::servers().audio.setDriver(std::make_unique<LaggingAudio>(latency));
            tree = std::make_unique<engine::SceneTree>();
            tree->root()->addChild(std::make_unique<pux::PUXVCSaves>());
            // Tick 64 at 120 BPM: the note sounds 8 s into the track.
            makeLevel(makeBeatmap(120, {{64, 16, 0}, {400, 16, 0}}));
            level->timingOffset = offset;
            level->recalculateSpeedOffset();
            const double noteAt = 8.0;
            double heardBefore = 0, yBefore = 0;
            std::optional<double> yWhenHeard;
            for (int frame = 0; frame < 60 * 20 && !yWhenHeard; ++frame) {
                steps(1);
                if (level->spawnedNotes.empty()) {
                    continue;
                }
                double heard = track()->getPlaybackPosition();
                double y = level->spawnedNotes.front()->position.y;
                if (heard >= noteAt && heardBefore < noteAt && heardBefore > 0) {
                    double f = (noteAt - heardBefore) / (heard - heardBefore);
                    yWhenHeard = yBefore + f * (y - yBefore);
                }
                heardBefore = heard;
                yBefore = y;
            }
            ASSERT_TRUE(yWhenHeard.has_value());
            const double expected = level->hitLineY() - 35 - offset * level->noteSpeed;
            // The headless device counts the whole frame in which the track
            // starts as played, so it is heard up to a frame early.
            EXPECT_NEAR(*yWhenHeard, expected, FRAME * level->noteSpeed + 2.0);
        }
    }
}

} // namespace
} // namespace tumblepaw::testing
