#pragma once
// A booted game on the headless servers for the level's screens: the save
// store, a beatmap library holding beatmaps made in the test (with track
// ids), the real director (its boot builds the real main menu) and levels
// made by the director's createLevel from the real level scene, as the
// menu's Play makes them. Frames are 1/60 s, one fixed step each.

#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/level_controller/level_controller.h"
#include "classes/support/booted_game_fixture.h"
#include "engine/core/input_event.h"
#include "engine/core/log.h"
#include "engine/gui/control.h"
#include "level_test_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace tumblepaw::testing {

class ScreensTest : public BootedGameFixture {
protected:
    ScreensTest() : BootedGameFixture("screens") {}

    // Four notes two beats apart, in turns in each lane: a short level that
    // can be won (its last note comes after the track has started).
    static std::vector<Note> fewNotes() { return {{0, 16, 0}, {8, 16, 1}, {16, 16, 0}, {24, 16, 1}}; }

    // Fills both packs with `tracks` beatmaps (ids "<pack>track<i>") and boots
    // the director. Track names are "Track <i>" unless given.
    void boot(std::vector<std::string> names = {}, std::vector<Note> notes = fewNotes(), int tracks = 2) {
        for (int i = 0; i < tracks; ++i) {
            std::string trackName = i < static_cast<int>(names.size()) ? names[static_cast<size_t>(i)]
                                                                       : "Track " + std::to_string(i);
            for (auto* pack : {&parser->vanilla_beatmaps, &parser->hell_beatmaps}) {
                BeatmapParser::Beatmap b = makeBeatmap(120, notes, 30);
                b.track_name = trackName;
                b.artist = "Artist " + std::to_string(i);
                pack->push_back(std::move(b));
            }
            parser->vanilla_ids.push_back("vanillatrack" + std::to_string(i));
            parser->hell_ids.push_back("helltrack" + std::to_string(i));
        }
        parser->test_beatmaps.push_back(makeBeatmap(120, notes, 30));
        director = root->addChild(std::make_unique<ResourceLoader>("tests_words_for_a_save"));
    }

    // A level as the menu's Play makes it.
    LevelController* play(const std::string& pack, int track = 0, int difficulty = 0) {
        director->createLevel(pack, track, difficulty);
        return current();
    }

    LevelController* current() const { return dynamic_cast<LevelController*>(director->lvlController.get()); }

    void seconds(double s) { run(s); }

    // A press and release of the pointer at the centre of a control, as a
    // finger would make them, and the frames that deliver them.
    void tap(const engine::Control& control) {
        engine::Rect2 r = control.getGlobalRect();
        engine::Vector2 at = r.position + r.size / 2;
        tree->pushInputEvent(engine::InputEvent::pointerDown(at, 1));
        tree->pushInputEvent(engine::InputEvent::pointerUp(at, 1));
        steps(1);
    }

    bool saveFileExists() const { return std::filesystem::exists(director->savefilePath()); }
};

} // namespace tumblepaw::testing
