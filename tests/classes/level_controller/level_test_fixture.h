#pragma once
// A real level scene in a real scene tree on the headless servers, with a
// beatmap made in the test, the vanilla platforms, and a recording in place
// of the director's fades and the scenery. Frames are 1/60 s, one fixed
// step each.

#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/cat/cat.h"
#include "classes/content_packs/vanilla/long_platform_scene.h"
#include "classes/content_packs/vanilla/platform_scene.h"
#include "classes/global/beatmap_parser.h"
#include "classes/level_controller/level_controller.h"
#include "classes/level_controller/level_controller_scene.h"
#include "classes/level_controller/level_effects.h"
#include "classes/platform/platform_base.h"
#include "classes/support/silent_track.h"
#include "engine/backend/headless/headless_audio.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace tumblepaw::testing {

// What the level asked of the director and the scenery.
struct EffectsRecord {
    int flashes = 0;
    int greys = 0;
    int bounces = 0;
    // The hit streak at each flash.
    std::vector<int> flashStreaks;
};

class RecordingEffects : public LevelEffects {
public:
    explicit RecordingEffects(EffectsRecord& record) : record_(record) {}
    void flashStreak(LevelController& level) override {
        ++record_.flashes;
        record_.flashStreaks.push_back(level.hitStreak);
    }
    void greyMiss(LevelController&) override { ++record_.greys; }
    void bounceScenery(LevelController&) override { ++record_.bounces; }
    void setSceneryAnimationSpeed(LevelController&, double) override {}

private:
    EffectsRecord& record_;
};

inline BeatmapParser::Beatmap makeBeatmap(int bpm, std::vector<Note> notes, double trackSeconds = 60) {
    BeatmapParser::Beatmap b;
    b.mp3 = silentTrack(trackSeconds);
    b.BPM = bpm;
    b.artist = "Test Artist";
    b.track_name = "Test Track";
    b.easy_map = notes;
    b.medium_map = notes;
    b.hard_map = std::move(notes);
    return b;
}

class LevelTest : public ::testing::Test {
protected:
    static constexpr double FRAME = 1.0 / 60.0;

    LevelTest() {
        engine::resetServers();
        audio = &engine::installHeadlessServers(engine::servers());
        engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        tree = std::make_unique<engine::SceneTree>();
        tree->root()->addChild(std::make_unique<pux::PUXVCSaves>());
    }
    ~LevelTest() override {
        tree.reset();
        engine::resetServers();
    }

    // A level of `beatmap` as the director builds one; the clock runs from
    // the first step on.
    LevelController* makeLevel(BeatmapParser::Beatmap beatmap, double scrollSpeed = 0.4, int difficulty = 0) {
        pack.clear();
        pack.push_back(std::move(beatmap));
        std::unique_ptr<LevelController> made = buildLevelControllerScene();
        made->scrollSpeed = scrollSpeed;
        made->beatmapCollection = &pack;
        made->beatmapNumber = 0;
        made->beatmapDifficulty = difficulty;
        made->contentName = "vanilla";
        made->levelPlatform = [] { return std::unique_ptr<engine::Node>(buildVanillaPlatformScene()); };
        made->levelLongPlatform = [] {
            return std::unique_ptr<engine::Node>(buildVanillaLongPlatformScene());
        };
        made->setEffects(std::make_unique<RecordingEffects>(effects));
        level = tree->root()->addChild(std::move(made));
        level->playing = true;
        return level;
    }

    // A level at 120 BPM whose clock stands (its one note is far off, so nothing
    // spawns by itself) with a note speed of 1000 px/s, so t seconds of
    // fall are t * 1000 px; the test spawns the platforms.
    LevelController* makeStandingLevel() {
        makeLevel(makeBeatmap(120, {{100000, 16, 0}}));
        level->playing = false;
        level->noteSpeed = 1000;
        return level;
    }

    void steps(int count) {
        for (int i = 0; i < count; ++i) {
            tree->iterate(FRAME);
        }
    }

    // A platform of `note` spawned now and put at `y`, as if it had fallen there.
    PlatformBase* spawnAt(Note note, double y) {
        level->spawnNote(note);
        PlatformBase* platform = level->spawnedNotes.back().get();
        platform->position.y = static_cast<float>(y);
        return platform;
    }

    engine::AudioStreamPlayer* track() const { return level->trackPlayer(); }

    engine::HeadlessAudioDriver* audio = nullptr;
    std::unique_ptr<engine::SceneTree> tree;
    std::vector<BeatmapParser::Beatmap> pack;
    EffectsRecord effects;
    LevelController* level = nullptr;
};

} // namespace tumblepaw::testing
