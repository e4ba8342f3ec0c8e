#pragma once
// A level built by the real director of a booted game (menu and consent
// screen stood in for), on a one-track vanilla pack made in the test, so the
// track events reach the director's colour adjustment and the real vanilla
// scenery. The level clock is moved by hand to just before a time of the
// track and then stepped at 1/60 s.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/global/resource_loader_test_scenes.h"
#include "classes/level_controller/level_controller.h"
#include "classes/level_controller/level_test_fixture.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/scene_tree.h"
#include "engine/scene/screen_adjustment.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

namespace tumblepaw::testing {

class EventsTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    EventsTest() {
        userDir = std::filesystem::temp_directory_path() /
                  ("tumblepaw_events_" + std::to_string(::getpid()) + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(userDir);
        engine::resetServers();
        engine::installHeadlessServers(engine::servers());
        engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        engine::servers().storage.setUserDir(userDir);
        engine::servers().translation.setLocale("en_US");
        tree = std::make_unique<engine::SceneTree>();
        engine::Node* root = tree->root();
        root->addChild(std::make_unique<pux::PUXVCSaves>());
        parser = root->addChild(std::make_unique<BeatmapParser>());
        director = root->addChild(std::make_unique<ResourceLoader>());
    }
    ~EventsTest() override {
        tree.reset();
        engine::resetServers();
        std::filesystem::remove_all(userDir);
    }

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
    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            tree->iterate(FRAME);
        }
    }
    void run(double seconds) { steps(static_cast<int>(seconds * 60 + 0.5)); }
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

    BootScenes bootScenes;
    std::filesystem::path userDir;
    std::unique_ptr<engine::SceneTree> tree;
    BeatmapParser* parser = nullptr;
    ResourceLoader* director = nullptr;
    LevelController* level = nullptr;
};

inline void expectColor(engine::Color got, engine::Color want, float tolerance = 1e-4f) {
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

} // namespace tumblepaw::testing
