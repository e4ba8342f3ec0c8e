// The calm effects switch: the same level played the same way, once with the
// effects as they are and once calm. The judgement and the sounds must be
// the same; the streak flash, the miss shake and the camera pulse are gone
// and the miss grey is softer.

#include "screens_test_fixture.h"

#include "classes/global/setting_table.h"
#include "classes/level_controller/autoplay.h"
#include "classes/level_controller/game_camera.h"
#include "engine/core/animation_player.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/screen_adjustment.h"

#include <algorithm>

namespace tumblepaw::testing {
namespace {

using Paths = LevelController::Paths;

struct Played {
    double score = 0;
    int expiredNotes = 0;
    int lives = 0;
    // Per fixed step: whether the hit and the miss sounds were playing.
    std::vector<std::pair<bool, bool>> sounds;
    double maxBrightness = 0;
    double minSaturation = 10;
    float minViewZoom = 10;
    bool shook = false;
};

class CalmEffects : public ScreensTest {
protected:
    // Twelve short notes a beat apart in turns in each lane: the first ten
    // are hit (a streak of ten flashes), the last two are missed.
    static std::vector<Note> twelveNotes() {
        std::vector<Note> notes;
        for (int i = 0; i < 12; ++i) {
            notes.push_back({4 * i, 16, i % 2});
        }
        return notes;
    }

    // Plays the level from its creation until its last note is judged; the
    // picture's fades of an earlier level have ended by then.
    Played playWith(bool calm) {
        if (director == nullptr) {
            boot({}, twelveNotes(), 1);
        }
        seconds(2);
        saves->setKeyValue(SettingTable::CALM_EFFECTS, calm);
        LevelController* level = play("vanilla");
        EXPECT_EQ(level->calmEffects, calm);
        auto* player = root->addChild(std::make_unique<Autoplay>());
        auto* hit = level->getNode<engine::AudioStreamPlayer>(Paths::HIT_SOUND);
        auto* fail = level->getNode<engine::AudioStreamPlayer>(Paths::FAIL_SOUND);
        auto* shake = level->getNode<engine::AnimationPlayer>(Paths::CAMERA_ANIM);
        Played out;
        for (int step = 0; step < 60 * 14 && current() == level && level->expiredNotes < 12; ++step) {
            if (player != nullptr && player->pressCount() >= 10) {
                player->queueFree();
                player = nullptr;
            }
            frame();
            out.sounds.emplace_back(hit->isPlaying(), fail->isPlaying());
            out.maxBrightness = std::max(out.maxBrightness, director->screenAdjustment->brightness);
            out.minSaturation = std::min(out.minSaturation, director->screenAdjustment->saturation);
            // The intro's own camera move is no pulse.
            if (level->playing) {
                out.minViewZoom = std::min(out.minViewZoom, level->camera()->viewZoom().x);
            }
            out.shook = out.shook || (shake->isPlaying() && shake->currentAnimation() == "shake");
        }
        out.score = level->score;
        out.expiredNotes = level->expiredNotes;
        out.lives = level->lives;
        return out;
    }
};

TEST_F(CalmEffects, TakeAwayTheFlashShakeAndPulseButNotTheJudgementOrTheSounds) {
    const Played lively = playWith(false);
    const Played calm = playWith(true);

    ASSERT_EQ(lively.expiredNotes, 12);
    EXPECT_DOUBLE_EQ(lively.score, 10);
    EXPECT_EQ(lively.lives, LevelController::MAX_LIVES - 2);
    EXPECT_EQ(calm.expiredNotes, lively.expiredNotes);
    EXPECT_DOUBLE_EQ(calm.score, lively.score);
    EXPECT_EQ(calm.lives, lively.lives);
    // The same sounds at the same steps, hits and misses both heard.
    EXPECT_EQ(calm.sounds, lively.sounds);
    EXPECT_TRUE(std::any_of(calm.sounds.begin(), calm.sounds.end(), [](auto s) { return s.first; }));
    EXPECT_TRUE(std::any_of(calm.sounds.begin(), calm.sounds.end(), [](auto s) { return s.second; }));

    // As they are: the tenth hit flashes, a miss drains the colour and
    // shakes, every hit pulses the camera.
    EXPECT_GT(lively.maxBrightness, ResourceLoader::REST_BRIGHTNESS + 0.05);
    EXPECT_LT(lively.minSaturation, 0.1);
    EXPECT_TRUE(lively.shook);
    EXPECT_LT(lively.minViewZoom, 0.99f);
    // Calm: none of that, and a miss only dims the colour.
    EXPECT_LE(calm.maxBrightness, ResourceLoader::REST_BRIGHTNESS + 1e-9);
    EXPECT_GE(calm.minSaturation, ResourceLoader::CALM_MONO_SATURATION - 1e-9);
    EXPECT_LT(calm.minSaturation, ResourceLoader::REST_SATURATION - 0.2);
    EXPECT_FALSE(calm.shook);
    EXPECT_FLOAT_EQ(calm.minViewZoom, 1);
}

} // namespace
} // namespace tumblepaw::testing
