// The tutorial: its set-up, the four stops of its script with their dialogs
// in order, what stands still and what plays during a stop, a tutorial that
// cannot be lost and is won with three stars, the pause menu's restart and
// return to the menu, and the main menu's Play while it is not passed.

#include "classes/global/setting_table.h"
#include "classes/level_controller/accuracy_text.h"
#include "classes/platform/platform_base.h"
#include "classes/tutorial_controller/tutorial_fixture.h"
#include "engine/gui/base_button.h"
#include "engine/gui/h_slider.h"
#include "engine/gui/label.h"
#include "engine/scene/audio_stream_player.h"

#include <vector>

namespace tumblepaw {
namespace {

using testing::TutorialTest;

// The saved speed of 1.0 and the fixture beatmap's track name "Paw Practice" are set to differ
// from what is expected, so 0.4 and "Tutorial" can come from neither the save nor the beatmap.
TEST_F(TutorialTest, SetUpPlaysTheTutorialBeatmapSlowlyUnderItsOwnHeaderWithoutEvents) {
    saves->setKeyValue("scrollspeed", 1.0);
    startTutorial();
    EXPECT_DOUBLE_EQ(tutorial->scrollSpeed, 0.4);
    EXPECT_EQ(tutorial->beatmapCollection, &parser->tutorial_beatmaps);
    EXPECT_EQ(tutorial->contentName, "vanilla");
    EXPECT_EQ(tutorial->noteCount(), 10);
    EXPECT_EQ(tutorial->trackName, "Tutorial");
    EXPECT_EQ(tutorial->getNode<engine::Label>(LevelController::ScreenPaths::HEADER)->getText(), "Tutorial");
    EXPECT_TRUE(tutorial->eventStarts.empty());
    EXPECT_FALSE(tutorial->scrollspeedChanged);
    // The save does not set the pause menu's sliders here: they show the
    // settings' defaults (the tutorial's own speed among them), not zero.
    for (const char* key : {SettingTable::BGM_VOLUME, SettingTable::SFX_VOLUME, SettingTable::SCROLL_SPEED}) {
        // The setting names its own slider, and the node path is put together from that, so this
        // loop needs no list of slider nodes.
        const StoredSetting& setting = SettingTable::get(key);
        const auto* slider = tutorial->getNode<engine::HSlider>(
            std::string(LevelController::ScreenPaths::PAUSE_BODY) + "/" + setting.slider);
        EXPECT_DOUBLE_EQ(slider->getValue(), setting.defaultValue.get<double>()) << key;
    }
    EXPECT_NE(tutorial->background(), nullptr);
    EXPECT_NE(tutorial->antagonist(), nullptr);
    for (int n = 1; n <= 9; ++n) {
        auto* d = dynamic_cast<TutorialDialog*>(tutorial->dialog(n));
        // Asserted, not expected, because the lines below use the pointer.
        ASSERT_NE(d, nullptr) << n;
        EXPECT_FALSE(d->visible);
        // Compared with the translation server's own answer, so the check does not depend on the
        // language in use.
        EXPECT_EQ(d->getNode<engine::Label>("Label")->getText(),
                  engine::servers().translation.tr("TUT_" + std::to_string(n)));
    }
}

// What one dialog found when it came up.
struct Seen {
    int dialog;
    // How many platforms had run out when the dialog came up; this places the dialog in the
    // beatmap without relying on exact times.
    int expiredNotes;
};

TEST_F(TutorialTest, FourStopsShowTheirDialogsInOrderAndMissingEverythingStillWins) {
    startTutorial();
    std::vector<Seen> seen;
    const int notes = tutorial->noteCount();
    // The first wait may take 40 s, later ones 15 s. Confirming a dialog may bring up the next one
    // of the same stop, and then the wait returns without running a frame. After dialog 9 the wait
    // runs its full 15 s, returns 0 and ends the loop, so the tutorial has already played on when
    // the checks below the loop run.
    for (int n = waitForDialog(); n != 0; n = waitForDialog(15)) {
        seen.push_back({n, tutorial->expiredNotes});
        SCOPED_TRACE(n);
        // The stop holds the clock, the platforms and the track.
        EXPECT_TRUE(tutorial->tutorialIdle);
        EXPECT_TRUE(tutorial->paused);
        const double clock = tutorial->playtime;
        // The last spawned platform serves as the probe for movement, so there has to be one
        // before back() is called.
        ASSERT_FALSE(tutorial->spawnedNotes.empty());
        const float y = tutorial->spawnedNotes.back()->position.y;
        run(0.5);
        // Exact equality is meant: half a second of frames must not add even one step to the
        // clock.
        EXPECT_DOUBLE_EQ(tutorial->playtime, clock);
        EXPECT_FLOAT_EQ(tutorial->spawnedNotes.back()->position.y, y);
        EXPECT_TRUE(tutorial->elevator()->isPlaying());
        EXPECT_FALSE(tutorial->elevator()->isStreamPaused());
        EXPECT_FLOAT_EQ(dynamic_cast<engine::Node2D*>(tutorial->background())->modulate.r, 0.8f);
        // With the pause button disabled during a stop, the tests that open the pause menu have to
        // confirm dialogs 1 to 3 first.
        EXPECT_TRUE(tutorial->getNode<engine::BaseButton>(LevelController::Paths::BTN_PAUSE)->isDisabled());
        confirm(n);
    }
    // Pairs of dialog and expired platforms. The count changes where a new stop begins: dialogs 1
    // to 3 at 0, dialogs 4 and 5 after the three short platforms, dialog 6 after the three long
    // ones (3 + 3 = 6), dialogs 7 to 9 after the single short one (7).
    const std::vector<std::pair<int, int>> expected{{1, 0}, {2, 0}, {3, 0}, {4, 3}, {5, 3},
                                                    {6, 6}, {7, 7}, {8, 7}, {9, 7}};
    // The sizes must agree before the loop indexes both lists with the same i.
    ASSERT_EQ(seen.size(), expected.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].dialog, expected[i].first);
        EXPECT_EQ(seen[i].expiredNotes, expected[i].second) << "dialog " << seen[i].dialog;
    }
    EXPECT_EQ(tutorial->seq, 13);
    EXPECT_FALSE(tutorial->tutorialIdle);
    EXPECT_FLOAT_EQ(dynamic_cast<engine::Node2D*>(tutorial->background())->modulate.r, 1.0f);
    EXPECT_TRUE(tutorial->elevator()->isStreamPaused());
    EXPECT_FALSE(tutorial->trackPlayer()->isStreamPaused());

    // No press at all: every platform is missed, and none costs a life.
    for (int i = 0; i < 60 * 30 && tutorial->winScreenDraws == 0; ++i) {
        // The loop is bounded at 1800 frames, 30 s, so a tutorial that does not end fails the next
        // check instead of hanging the test.
        frame();
    }
    EXPECT_EQ(tutorial->winScreenDraws, 1);
    EXPECT_EQ(tutorial->expiredNotes, notes);
    EXPECT_EQ(tutorial->lives, 5);
    EXPECT_EQ(tutorial->loseScreenDraws, 0);
    EXPECT_EQ(tutorial->calculateRating(), 3);
    // One vibration for each missed platform, ten here, although no life is lost.
    EXPECT_EQ(engine::servers().os.vibrations().size(), static_cast<size_t>(notes));
    EXPECT_TRUE(log.contains("TutorialController: level ended with win, 0% accuracy and 3 star rating"));
    EXPECT_TRUE(saves->getBoolValue("passed_tutorial", false));
    // Saved at once: the file on disk says so too.
    EXPECT_NE(director->readSavefile().find("\"passed_tutorial\":true"), std::string::npos);
    // The win is recorded as passed_tutorial alone; the rating of three stars must not turn up as
    // that of a level.
    EXPECT_EQ(saves->getNumberValue("first_rating_ez", 0), 0);
}

TEST_F(TutorialTest, ElevatorStartsOnceAndResumesWhereItPausedAtTheNextStop) {
    startTutorial();
    ASSERT_EQ(waitForDialog(), 1);
    EXPECT_FALSE(tutorial->trackPlayer()->isPlaying());
    confirm(1);
    confirm(2);
    run(1);
    confirm(3);
    run(0.2);
    const double pausedAt = tutorial->elevator()->getPlaybackPosition();
    // One second was run at dialog 3, and the taps add a few frames; 0.9 leaves some slack below
    // that.
    EXPECT_GT(pausedAt, 0.9);
    EXPECT_TRUE(tutorial->elevator()->isStreamPaused());
    ASSERT_EQ(waitForDialog(), 4);
    run(0.2);
    // The two bounds rule out both wrong behaviours. Music started afresh would stand near 0.2 s,
    // below pausedAt, which is over 0.9. Music that ran on between the stops would be far past
    // pausedAt + 0.5, as the third platform comes 32 ticks, about 5.3 s, after the first.
    EXPECT_GT(tutorial->elevator()->getPlaybackPosition(), pausedAt);
    EXPECT_LT(tutorial->elevator()->getPlaybackPosition(), pausedAt + 0.5);
    // The track was started between the stops and waits under this one.
    EXPECT_TRUE(tutorial->trackPlayer()->isPlaying());
    EXPECT_TRUE(tutorial->trackPlayer()->isStreamPaused());
}

TEST_F(TutorialTest, ElevatorLoopsThroughALongStopAndStillResumesWhereItPaused) {
    startTutorial();
    ASSERT_EQ(waitForDialog(), 1);
    engine::AudioStreamPlayer* music = tutorial->elevator();
    const double length = music->stream()->length();
    ASSERT_GT(length, 10.0);
    // Past the end of the waiting music, still at the first dialog.
    run(length + 2.0);
    EXPECT_TRUE(music->isPlaying());
    EXPECT_FALSE(music->isStreamPaused());
    // Running for the length plus 2 s wraps round to about 2 s: with a length of 12 s, 14 s of
    // play leaves the position at 2. The bounds allow a second either way.
    EXPECT_GT(music->getPlaybackPosition(), 1.0);
    EXPECT_LT(music->getPlaybackPosition(), 3.0);
    confirm(1);
    confirm(2);
    confirm(3);
    run(0.2);
    const double pausedAt = music->getPlaybackPosition();
    EXPECT_TRUE(music->isStreamPaused());
    ASSERT_EQ(waitForDialog(), 4);
    run(0.2);
    EXPECT_GT(music->getPlaybackPosition(), pausedAt);
    EXPECT_LT(music->getPlaybackPosition(), pausedAt + 0.5);
}

TEST_F(TutorialTest, ConfirmedDialogFadesOutOverHalfASecondAndIsFreed) {
    startTutorial();
    ASSERT_EQ(waitForDialog(), 1);
    // Fetched before the confirmation and valid only until the fade ends; after that the test asks
    // dialog(1) again and leaves this pointer alone.
    auto* first = dynamic_cast<TutorialDialog*>(tutorial->dialog(1));
    confirm(1);
    // The next dialog of the stop is up at once, over the fading one.
    EXPECT_EQ(dialogOnShow(), 2);
    EXPECT_TRUE(first->getNode<engine::BaseButton>("Button")->isDisabled());
    // The tap takes just two frames, so the fade has begun but is far from its end.
    EXPECT_GT(first->modulate.a, 0.0f);
    EXPECT_LT(first->modulate.a, 1.0f);
    run(TutorialDialog::FADE_T);
    EXPECT_EQ(tutorial->dialog(1), nullptr);
    EXPECT_EQ(tutorial->seq, 1);
}

TEST_F(TutorialTest, RestartFromThePauseMenuStartsTheScriptAndTheWaitingMusicAgain) {
    startTutorial();
    ASSERT_EQ(waitForDialog(), 1);
    confirm(1);
    confirm(2);
    confirm(3);
    run(1.5);
    TutorialController* first = tutorial;
    tap(tutorial->getNode<engine::Control>(LevelController::Paths::BTN_PAUSE));
    ASSERT_TRUE(tutorial->paused);
    tap(tutorial->getNode<engine::Control>(LevelController::ScreenPaths::PAUSE_BTN_RESTART));
    // Restart puts a new controller in the director, so the fixture's pointer must be fetched
    // again before confirm or waitForDialog use it. The old pointer is compared below but not
    // dereferenced.
    tutorial = dynamic_cast<TutorialController*>(director->lvlController.get());
    ASSERT_NE(tutorial, nullptr);
    EXPECT_NE(tutorial, first);
    EXPECT_EQ(tutorial->seq, 0);
    EXPECT_FALSE(tutorial->elevator()->isPlaying());
    ASSERT_EQ(waitForDialog(), 1);
    // waitForDialog stops at the frame in which the dialog shows, so music begun from zero has
    // hardly moved.
    EXPECT_LT(tutorial->elevator()->getPlaybackPosition(), 0.1);
    EXPECT_EQ(tutorial->expiredNotes, 0);
}

TEST_F(TutorialTest, MenuFromThePauseMenuShowsTheMainMenuAndStoresNothing) {
    startTutorial();
    ASSERT_EQ(waitForDialog(), 1);
    confirm(1);
    confirm(2);
    confirm(3);
    run(1);
    tap(tutorial->getNode<engine::Control>(LevelController::Paths::BTN_PAUSE));
    tap(tutorial->getNode<engine::Control>(LevelController::ScreenPaths::PAUSE_BTN_MENU));
    EXPECT_EQ(director->lvlController.get(), nullptr);
    EXPECT_TRUE(menu->visible);
    EXPECT_TRUE(log.contains("MainMenu: preparing stats for vanilla level 1"));
    // The fallback here is true, so the check passes only on a stored false; a missing key would
    // fail it.
    EXPECT_FALSE(saves->getBoolValue("passed_tutorial", true));
    EXPECT_FALSE(menu->bgMusic()->isStreamPaused());
}

TEST_F(TutorialTest, PlayOnTheMainMenuStartsTheTutorialOnlyWhileItIsNotPassed) {
    for (const bool passed : {false, true}) {
        SCOPED_TRACE(passed);
        saves->setKeyValue("passed_tutorial", passed);
        menu->show();
        menu->setScreen("main");
        run(1);
        tap(menu->getNode<engine::Control>("Main/BtnPlay"));
        // The cast gives null both for an empty director and for a controller of another type, so
        // the passed round needs no separate check.
        auto* made = dynamic_cast<TutorialController*>(director->lvlController.get());
        EXPECT_EQ(made != nullptr, !passed);
        EXPECT_EQ(menu->visible, passed);
        EXPECT_EQ(menu->currentScreen, "choose_content");
        if (made != nullptr) {
            // The first round leaves a tutorial running. Without this return to the menu, the
            // second round could find that old controller in the director and take it for a new
            // one.
            made->_PauseMenu_BtnMenu();
            frame();
        }
    }
}

} // namespace
} // namespace tumblepaw
