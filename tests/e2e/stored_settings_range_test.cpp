// Stored settings come back from a save as their sliders would set them: a
// scroll speed or a volume past its range is held to it, and one of the
// wrong kind, or no number at all, reads as its default. Each case writes a
// save, starts the game over it with a level asked for, and looks at the
// level and the audio buses the boot set up.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/resource_loader.h"
#include "classes/level_controller/level_controller.h"
#include "e2e/support/game_session.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace tumblepaw {
namespace {

class StoredSettingsRange : public testing::GameSession {
protected:
    StoredSettingsRange() : GameSession("stored_settings_range") {}

    // A save holding `value` under `key`, then a start that plays the first
    // vanilla track at easy over it.
    LevelController* startWith(const char* key, const nlohmann::json& value) {
        launchReturning({}, {"age_consent_asked", "passed_tutorial"});
        store()->setKeyValue(key, value);
        director->saveNow();
        GameStart start;
        start.play = GameStart::Play{"vanilla", 0, 0};
        launch(start);
        return dynamic_cast<LevelController*>(director->lvlController.get());
    }
};

TEST_F(StoredSettingsRange, ALevelTakesTheScrollSpeedWithinItsRange) {
    struct Case {
        const char* name;
        nlohmann::json stored;
        double speed;
    };
    const Case cases[] = {
        {"below the range", -2, 0.0},
        {"far above the range", 1e9, 1.0},
        {"inside the range", 0.7, 0.7},
        {"text", "fast", 0.4},
        {"no number", std::numeric_limits<double>::quiet_NaN(), 0.4},
        {"a list", nlohmann::json::array({0.9}), 0.4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LevelController* level = startWith("scrollspeed", c.stored);
        ASSERT_NE(level, nullptr);
        EXPECT_DOUBLE_EQ(level->scrollSpeed, c.speed);
        // The notes fall between the base speed and half as fast again.
        EXPECT_GT(level->noteSpeed, 0.9 * LevelController::BASE_NOTE_SPEED);
        EXPECT_LT(level->noteSpeed, 1.6 * LevelController::BASE_NOTE_SPEED);
        EXPECT_TRUE(std::isfinite(level->spawnOffset));
    }
}

TEST_F(StoredSettingsRange, TheBusesTakeTheVolumesWithinTheirRange) {
    struct Case {
        const char* key;
        const char* bus;
        nlohmann::json stored;
        bool muted;
        double db; // when not muted
    };
    const Case cases[] = {
        {"bgm_volume", "MUS", -2, true, 0},
        {"bgm_volume", "MUS", 1e9, false, 0.0},
        {"sfx_volume", "SFX", 0.5, false, -7.5},
        {"sfx_volume", "SFX", std::numeric_limits<double>::quiet_NaN(), false, 0.0},
        {"sfx_volume", "SFX", "loud", false, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + c.stored.dump());
        startWith(c.key, c.stored);
        engine::AudioServer& audio = engine::servers().audio;
        const int bus = audio.busIndex(c.bus);
        ASSERT_GE(bus, 0);
        EXPECT_EQ(audio.isBusMute(bus), c.muted);
        if (!c.muted) {
            EXPECT_DOUBLE_EQ(audio.busVolumeDb(bus), c.db);
        }
    }
}

} // namespace
} // namespace tumblepaw
