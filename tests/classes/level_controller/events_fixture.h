#pragma once
// A level built by the real director of a booted game (menu and consent
// screen stood in for), on a one-track vanilla pack made in the test, so the
// track events reach the director's colour adjustment and the real vanilla
// scenery. The level clock is moved by hand to just before a time of the
// track and then stepped at 1/60 s.

#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/global/resource_loader_test_scenes.h"
#include "classes/level_controller/level_controller.h"
#include "classes/level_controller/level_test_fixture.h"
#include "classes/support/booted_game_fixture.h"
#include "engine/scene/screen_adjustment.h"

#include <gtest/gtest.h>

#include <string>

namespace tumblepaw::testing {

class EventsTest : public BootedGameFixture {
protected:
    EventsTest() : BootedGameFixture("events") { bootDirector(); }

    // A vanilla level of a track named `trackName` whose notes run past
    // every event (one at the start, one after 160 s at 120 BPM).
    LevelController* makeLevel(const std::string& trackName, const std::string& pack = "vanilla") {
        BeatmapParser::Beatmap b = makeBeatmap(120, {{0, 16, 0}, {1300, 16, 1}}, 200);
        b.track_name = trackName;
        auto& list = pack == "hell" ? parser->hell_beatmaps : parser->vanilla_beatmaps;
        auto& ids = pack == "hell" ? parser->hell_ids : parser->vanilla_ids;
        list.clear();
        ids.clear();
        list.push_back(std::move(b));
        ids.push_back("track");
        director->createLevel(pack, 0, 0);
        tree->iterate(FRAME);
        level = dynamic_cast<LevelController*>(director->lvlController.get());
        EXPECT_NE(level, nullptr);
        // The clock is moved by hand here; the track would pull it back.
        level->setAudioClockSync(false);
        level->playing = true;
        return level;
    }

    // The level clock just before `trackSeconds` of the track.
    void jumpTo(double trackSeconds) { level->playtime = level->spawnOffset + trackSeconds - 2 * FRAME; }
    // Steps until `on` says the event is on (or off), at most `limit`
    // steps; the track time at which it changed.
    double stepUntilEvent(bool on, int limit = 30) {
        for (int i = 0; i < limit && level->isEventOn != on; ++i) {
            steps(1);
        }
        EXPECT_EQ(level->isEventOn, on);
        return level->trackTime();
    }

    engine::Color grade() const { return director->screenAdjustment->colorGrade(); }

    // Stands in for the menu and the consent screen from before the boot on.
    BootScenes bootScenes;
    LevelController* level = nullptr;
};

inline void expectColor(engine::Color got, engine::Color want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

} // namespace tumblepaw::testing
