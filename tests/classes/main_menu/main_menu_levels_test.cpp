// The level list, its level buttons, the level details and Play.

#include "main_menu_fixture.h"

#include "classes/level_controller/level_controller.h"
#include "engine/gui/label.h"

#include <gtest/gtest.h>

namespace tumblepaw::testing {
namespace {

class Levels : public MenuFixture {
protected:
    // Each tap waits for the slide to end, because tap() aims at the place where the control is at
    // that moment.
    void toWorld(const char* worldButton) {
        tapAndSettle(at("Main/BtnPlay"));
        tapAndSettle(at(std::string("ChooseContent/") + worldButton));
    }
};

TEST_F(Levels, EachWorldListsOneNumberedButtonPerTrackEvenWhenChosenTwice) {
    boot(3, 2);
    struct Case {
        const char* button;
        const char* pack;
        const char* title;
        size_t lines;
        bool vanillaBack;
    };
    // Vanilla comes again after hell, so that the title, the back button and the list are also
    // seen to change back.
    const Case cases[] = {
        {"BtnWrld1", "vanilla", "VANILLA", 1, true},
        {"BtnWrld2", "hell", "METAL\nHELL", 2, false},
        {"BtnWrld1", "vanilla", "VANILLA", 1, true},
    };
    tapAndSettle(at("Main/BtnPlay"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Twice in a row from the world choice: the list is rebuilt, not added to.
        for (int round = 0; round < 2; ++round) {
            tapAndSettle(at(std::string("ChooseContent/") + c.button));
            // The expected list is read from the parser itself, so the check follows the numbers
            // of tracks given to boot().
            const auto& beatmaps =
                std::string(c.pack) == "hell" ? parser->hell_beatmaps : parser->vanilla_beatmaps;
            const std::vector<LevelButton*> buttons = levelButtons();
            ASSERT_EQ(buttons.size(), beatmaps.size());
            // levelButtons() leaves out buttons queued for deletion, while the child count
            // includes them. Both being equal to the number of tracks shows that the old buttons
            // are really gone, not just on their way out.
            EXPECT_EQ(menu->levelBox()->getChildCount(), static_cast<int>(beatmaps.size()));
            for (size_t i = 0; i < buttons.size(); ++i) {
                // Level numbers count from 1, list positions from 0: the button at index 0 carries
                // levelnum 1.
                EXPECT_EQ(buttons[i]->levelnum, static_cast<int>(i) + 1);
                EXPECT_EQ(buttons[i]->content, c.pack);
                EXPECT_EQ(buttons[i]->caption()->getText(),
                          beatmaps[i].artist + "\n" + beatmaps[i].track_name);
                EXPECT_TRUE(buttons[i]->isConnected());
            }
            auto* title = at<engine::Label>("LevelList/TitlePanel/Label");
            EXPECT_EQ(title->getText(), c.title);
            EXPECT_EQ(title->lines().size(), c.lines);
            EXPECT_EQ(at("LevelList/BtnBack")->visible, c.vanillaBack);
            EXPECT_EQ(at("LevelList/BtnBackHell")->visible, !c.vanillaBack);
            EXPECT_EQ(menu->selectedContent, c.pack);
            // Each world has a back button of its own and only one of them shows. It leads back to
            // the world choice, where the next round taps again.
            tapAndSettle(at(c.vanillaBack ? "LevelList/BtnBack" : "LevelList/BtnBackHell"));
        }
    }
}

TEST_F(Levels, AButtonOutsideTheMenuSaysItCouldNotConnect) {
    boot();
    auto lone = std::make_unique<LevelButton>("Lone");
    lone->levelnum = 1;
    lone->content = "vanilla";
    // removeChild() hands over ownership, so reset() destroys the menu at once. The fixture's
    // pointer is cleared with it, as at() would otherwise follow it into freed memory.
    tree->root()->removeChild(menu).reset();
    menu = nullptr;
    // The button looks for the menu when it joins the tree, so the menu has to be gone by now; the
    // failure is logged and leaves the button unconnected.
    LevelButton* button = tree->root()->addChild(std::move(lone));
    EXPECT_FALSE(button->isConnected());
    EXPECT_TRUE(log.contains("Lone level button - couldn't connect the signal"));
}

TEST_F(Levels, ChoosingATrackFillsItsDetailsAndSelectsEasyAfterTheSlide) {
    boot(3, 2);
    // Records are stored under the world, the level number, the kind and the difficulty's suffix:
    // "ez", "md" or "hd". These two belong to the second hell track on the middle difficulty.
    saves().setKeyValue("hell2_accuracy_md", 0.875);
    saves().setKeyValue("hell2_rating_md", 2);
    toWorld("BtnWrld2");
    // Tapped without settling: the title, the level number and the music must already be right
    // while the screen is still sliding. The chosen difficulty is checked only after settle().
    tap(levelButtons().at(1));
    EXPECT_TRUE(log.contains("MainMenu: preparing stats for hell level 2"));
    EXPECT_EQ(menu->selectedLevelnum, 2);
    EXPECT_EQ(at<engine::Label>("LevelDetails/TitlePanel/Label")->getText(), "Hell 2");
    EXPECT_EQ(music().stream().get(), parser->hell_beatmaps[1].mp3.get());
    settle();
    EXPECT_EQ(menu->currentScreen, "level_details");
    EXPECT_EQ(menu->selectedDiff, 0);
    EXPECT_TRUE(menu->difficultyButton(0)->getNode<engine::Node2D>("Selector")->visible);
    EXPECT_EQ(menu->difficultyButton(1)->getNode<engine::Label>("Accuracy")->getText(), "87.5%");
}

// Records of one track shown for every difficulty.
TEST_F(Levels, DetailsShowTheAccuracyTextAndStarsOfEachDifficulty) {
    boot(2, 1);
    const float dim = MainMenu::DIM_STAR_OPACITY;
    struct Case {
        double accuracy;
        double rating;
        const char* text;
        std::array<float, 3> stars;
    };
    // Each row is stored for easy, then shown; the previous row's stars
    // are what an out-of-range rating leaves.
    const Case cases[] = {
        {0, 0, "0%", {dim, dim, dim}},        {1, 3, "100%", {1, 1, 1}},
        {0.5, 7, "50%", {1, 1, 1}},           {0.75, 1, "75%", {1, dim, dim}},
        {0.5, -1, "50%", {1, dim, dim}},      {2.0 / 3.0, 2.9, "66.66%", {1, 1, dim}},
        {0.875, 0, "87.5%", {dim, dim, dim}},
    };
    // The order of the rows matters, as they share one menu. Rating 7 follows a 3 and so keeps
    // three stars, and -1 follows a 1 and keeps one. A rating of 2.9 lights two stars, and two
    // thirds shows as 66.66%, so both are cut off, not rounded.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text + std::string(" rating ") + std::to_string(c.rating));
        saves().setKeyValue("vanilla2_accuracy_ez", c.accuracy);
        saves().setKeyValue("vanilla2_rating_ez", c.rating);
        // Called directly, without opening the screen: the labels and stars are filled in by this
        // call alone, so each row can be read back at once.
        menu->prepareLevelDetails("vanilla", 2);
        engine::Button* easy = menu->difficultyButton(0);
        EXPECT_EQ(easy->getNode<engine::Label>("Accuracy")->getText(), c.text);
        for (int s = 0; s < 3; ++s) {
            EXPECT_FLOAT_EQ(easy->getNode<engine::Node2D>("Star" + std::to_string(s + 1))->modulate.a,
                            c.stars[s])
                << "star " << s + 1;
        }
        // A track never won: the other difficulties show nothing earned.
        for (int d = 1; d < 3; ++d) {
            EXPECT_EQ(menu->difficultyButton(d)->getNode<engine::Label>("Accuracy")->getText(), "0%");
            EXPECT_FLOAT_EQ(menu->difficultyButton(d)->getNode<engine::Node2D>("Star1")->modulate.a, dim);
        }
    }
}

// A dimmed star alone vanishes on the dark hell button: each star lies on an
// empty place of its own size that is drawn first and never dims.
TEST_F(Levels, EveryStarLiesOnAnUndimmedEmptyPlaceInBothWorlds) {
    boot();
    for (const char* world : {"BtnWrld1", "BtnWrld2"}) {
        SCOPED_TRACE(world);
        toWorld(world);
        tapAndSettle(levelButtons().at(0));
        for (int d = 0; d < 3; ++d) {
            engine::Button* button = menu->difficultyButton(d);
            for (int s = 1; s <= 3; ++s) {
                auto* star = button->getNode<engine::Control>("Star" + std::to_string(s));
                auto* slot = button->getNode<engine::Control>("StarSlot" + std::to_string(s));
                // Siblings are drawn in child order, so the lower index puts the empty place
                // underneath its star.
                EXPECT_LT(slot->getIndex(), star->getIndex()) << "star " << s;
                EXPECT_EQ(slot->getGlobalRect().position.x, star->getGlobalRect().position.x);
                EXPECT_EQ(slot->getGlobalRect().position.y, star->getGlobalRect().position.y);
                EXPECT_EQ(slot->getGlobalRect().size.x, star->getGlobalRect().size.x);
                // The save is fresh, so no star has been earned and all of them must be dim while
                // their places stay fully opaque.
                EXPECT_FLOAT_EQ(star->modulate.a, MainMenu::DIM_STAR_OPACITY);
                EXPECT_FLOAT_EQ(slot->modulate.a, 1);
                EXPECT_TRUE(slot->isVisibleInTree());
            }
        }
        // Back through the details and the list to the world choice, so that the second world can
        // be opened from there.
        tapAndSettle(at<engine::Control>("LevelDetails/BtnBack"));
        tapAndSettle(at<engine::Control>(std::string(world) == "BtnWrld1" ? "LevelList/BtnBack"
                                                                          : "LevelList/BtnBackHell"));
    }
}

TEST_F(Levels, ChoosingADifficultyWidensItsButtonAndMarksItAlone) {
    boot();
    toWorld("BtnWrld1");
    tapAndSettle(levelButtons().at(0));
    // Easy is already chosen when the details open, so starting with 2 makes every tap a real
    // change, and the last 2 checks a return to a button that had been narrowed.
    for (int chosen : {2, 1, 0, 2}) {
        SCOPED_TRACE(chosen);
        tap(menu->difficultyButton(chosen));
        // The widths are animated; only after DIFFICULTY_TIME, with 0.1 s to spare, do they stand
        // exactly at their final values.
        run(MainMenu::DIFFICULTY_TIME + 0.1);
        EXPECT_EQ(menu->selectedDiff, chosen);
        for (int d = 0; d < 3; ++d) {
            engine::Button* button = menu->difficultyButton(d);
            EXPECT_FLOAT_EQ(button->getSize().x, d == chosen ? MainMenu::DIFFICULTY_WIDTH_CHOSEN
                                                             : MainMenu::DIFFICULTY_WIDTH_OTHER);
            EXPECT_EQ(button->getNode<engine::Node2D>("Selector")->visible, d == chosen);
        }
    }
    // Another value only records the choice.
    menu->LevelDetailsSelectDifficulty(5);
    // The number is stored as given, without a range check, while the marker stays on button 2,
    // the last valid choice.
    EXPECT_EQ(menu->selectedDiff, 5);
    EXPECT_TRUE(menu->difficultyButton(2)->getNode<engine::Node2D>("Selector")->visible);
}

TEST_F(Levels, PlayStartsTheChosenTrackAtTheChosenDifficultyWithTheMusicPaused) {
    boot(3, 2);
    toWorld("BtnWrld2");
    // The details must have stopped sliding before the next tap, which is aimed at the button's
    // present place.
    tapAndSettle(levelButtons().at(1));
    tap(menu->difficultyButton(1));
    tap(at("LevelDetails/BtnPlay"));

    EXPECT_TRUE(log.contains("MainMenu: starting level 2 with difficulty 1 in world hell"));
    auto* level = dynamic_cast<LevelController*>(director->lvlController.get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->contentName, "hell");
    // The menu counts levels from 1 and the controller counts beatmaps from 0, so level 2 in the
    // log is beatmap 1 here.
    EXPECT_EQ(level->beatmapNumber, 1);
    EXPECT_EQ(level->beatmapDifficulty, 1);
    EXPECT_FALSE(menu->visible);
    // The menu's music is paused rather than stopped, which lets the way back from a level simply
    // unpause it.
    EXPECT_TRUE(music().isStreamPaused());
}

// A difficulty whose beatmap has no notes shows a notice in Play's place,
// and nothing starts it; the other difficulties keep their Play.
TEST_F(Levels, ADifficultyWithoutNotesShowsTheNoticeInPlaysPlace) {
    boot(3, 2);
    // Emptied after the boot, so the menu has to look at the library when the details are shown.
    // The middle difficulty, number 1, plays medium_map.
    parser->vanilla_beatmaps[0].medium_map.clear();
    toWorld("BtnWrld1");
    tapAndSettle(levelButtons().at(0));
    auto* play = at<engine::Node2D>("LevelDetails/BtnPlay");
    auto* notice = at<engine::Node2D>("LevelDetails/NotPlayable");
    EXPECT_EQ(notice->getNode<engine::Label>("Label")->getText(), "This difficulty has no notes to play.");
    struct Case {
        int difficulty;
        bool playable;
    };
    // Difficulty 1 comes twice with a playable one in between, so Play and the notice are seen to
    // swap in both directions.
    const Case cases[] = {{0, true}, {1, false}, {2, true}, {1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.difficulty);
        tap(menu->difficultyButton(c.difficulty));
        EXPECT_EQ(play->visible, c.playable);
        EXPECT_EQ(notice->visible, !c.playable);
    }
    // Play called anyway starts nothing, and the menu stays with its music.
    menu->_LevelDetails_BtnPlay();
    EXPECT_EQ(director->lvlController.get(), nullptr);
    EXPECT_TRUE(menu->visible);
    EXPECT_FALSE(music().isStreamPaused());
    // The same track number of the other world is a track of its own.
    menu->prepareLevelList("hell");
    // Hell's first track still has its medium notes. The same level number and difficulty must
    // therefore show Play again, which fails if the world is left out of the lookup.
    menu->_LevelList_LvlSelected("hell", 1);
    settle();
    menu->LevelDetailsSelectDifficulty(1);
    EXPECT_TRUE(play->visible);
    EXPECT_FALSE(notice->visible);
}

TEST_F(Levels, BackFromALevelShowsTheDetailsWithTheDifficultyPlayedAndItsTrackFromTheStart) {
    boot(3, 2);
    toWorld("BtnWrld1");
    tapAndSettle(levelButtons().at(2));
    tap(menu->difficultyButton(2));
    // Lets the track play on for a while, so that the position near zero at the end means a rewind
    // and not a track that has barely begun.
    run(0.4);
    tap(at("LevelDetails/BtnPlay"));
    ASSERT_FALSE(menu->visible);
    run(0.3);

    // What the level does when the player leaves it for the menu.
    saves().setKeyValue("vanilla3_accuracy_hd", 1);
    // Both records are written before prepareLevelDetails() reads them. Level 3 at difficulty 2
    // uses the "hd" keys, and the accuracy of 1 has to show as 100%.
    saves().setKeyValue("vanilla3_rating_hd", 3);
    menu->show();
    menu->prepareLevelDetails("vanilla", 3);
    music().setStreamPaused(false);
    frame();

    EXPECT_EQ(menu->currentScreen, "level_details");
    // Coming back keeps the difficulty just played, whereas choosing a track from the list starts
    // on easy.
    EXPECT_EQ(menu->selectedDiff, 2);
    EXPECT_TRUE(menu->difficultyButton(2)->getNode<engine::Node2D>("Selector")->visible);
    EXPECT_FLOAT_EQ(menu->difficultyButton(2)->getSize().x, MainMenu::DIFFICULTY_WIDTH_CHOSEN);
    EXPECT_EQ(menu->difficultyButton(2)->getNode<engine::Label>("Accuracy")->getText(), "100%");
    EXPECT_EQ(music().stream().get(), parser->vanilla_beatmaps[2].mp3.get());
    EXPECT_FALSE(music().isStreamPaused());
    // Only one frame has run since the music was unpaused, about 0.017 s, so a track started
    // afresh is still well below 0.1 s.
    EXPECT_LT(music().getPlaybackPosition(), 0.1);
}

} // namespace
} // namespace tumblepaw::testing
