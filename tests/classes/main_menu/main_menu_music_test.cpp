// "My music" on the world choice: the player's songs listed like a world's
// tracks, each row and its details following the song's charting, the
// list saying where to put songs while it is empty, and files dropped onto
// the window joining the list or refused with a message.

#include "classes/main_menu/main_menu_fixture.h"
#include "classes/my_music/chart_cache.h"
#include "classes/my_music/song_fault.h"
#include "classes/support/song_files.h"

#include <chrono>
#include <thread>

namespace tumblepaw {
namespace {

namespace fs = std::filesystem;

class MenuMusic : public testing::MenuFixture {
protected:
    MenuMusic() {
        withMyMusic = true;
        musicCharter = testing::fixtureCharter();
    }
    void openMyMusic() {
        tapAndSettle(at("Main/BtnPlay"));
        tapAndSettle(at("ChooseContent/BtnWrld3"));
        ASSERT_EQ(menu->currentScreen, "level_list");
        ASSERT_EQ(menu->selectedContent, "music");
    }
    // Frames until every song is charted or failed (the bound only keeps a
    // broken build from hanging).
    void untilCharted() {
        for (int i = 0; i < 20000; ++i) {
            bool busy = myMusic->checking();
            for (const MyMusic::Song& song : myMusic->songs()) {
                busy = busy || song.state == MyMusic::State::CHECKING ||
                       song.state == MyMusic::State::WAITING || song.state == MyMusic::State::CHARTING;
            }
            if (!busy) {
                return;
            }
            frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        FAIL() << "charting never ended";
    }
    engine::Label* notice() const { return at<engine::Label>("LevelList/MusicNotice/Label"); }
};

TEST_F(MenuMusic, AnEmptyListSaysWhereToPutSongs) {
    boot();
    openMyMusic();
    EXPECT_TRUE(levelButtons().empty());
    EXPECT_EQ(at<engine::Label>("LevelList/TitlePanel/Label")->getText(), "My music");
    EXPECT_TRUE(at("LevelList/MusicNotice")->visible);
    EXPECT_EQ(notice()->getText().rfind(
                  "No songs yet. Put song files (MP3, Ogg, Opus, FLAC, WAV) in this folder", 0),
              0u);
    // The folder's path, in as many lines as it takes.
    std::string shown = notice()->getText();
    shown.erase(0, shown.find('\n') + 1);
    shown.erase(std::remove(shown.begin(), shown.end(), '\n'), shown.end());
    EXPECT_EQ(shown, (userDir / "music").string());
    // Files come by the folder or a drop here: no chooser to open.
    EXPECT_FALSE(at("LevelList/BtnAddSongs")->visible);
    // Back on a world's list the notice is gone.
    tapAndSettle(at("LevelList/BtnBack"));
    tapAndSettle(at("ChooseContent/BtnWrld1"));
    EXPECT_FALSE(at("LevelList/MusicNotice")->visible);
    EXPECT_EQ(levelButtons().size(), 3u);
}

TEST_F(MenuMusic, RowsAndDetailsFollowEachSongsCharting) {
    fs::create_directories(userDir / "music");
    std::ofstream(userDir / "music" / "broken.mp3", std::ios::binary) << "garbage";
    testing::writeWav(userDir / "music" / "good.wav", 4);
    boot();
    openMyMusic();
    untilCharted();
    const std::vector<LevelButton*> rows = levelButtons();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0]->content, "music");
    EXPECT_EQ(rows[0]->getNode<engine::Label>("Status")->getText(), "Cannot be played");
    EXPECT_TRUE(rows[0]->getNode<engine::Label>("Status")->visible);
    EXPECT_FALSE(rows[1]->getNode<engine::Label>("Status")->visible);
    EXPECT_FALSE(rows[1]->getNode<engine::Control>("Progress")->visible);
    EXPECT_EQ(rows[1]->caption()->getText(), "Fixture\ngood");
    EXPECT_FALSE(at("LevelList/MusicNotice")->visible);
    // Tags of any length keep to the row.
    EXPECT_EQ(MainMenu::songCaption("", "short"), "short");
    EXPECT_EQ(MainMenu::songCaption("A", std::string(40, 'x')), "A\n" + std::string(26, 'x') + "…");
    EXPECT_EQ(MainMenu::songCaption("A", "夏の夜の散歩道を歩いてゆく長い長い歌の題名です"),
              "A\n夏の夜の散歩道を歩いてゆく…");

    // The broken song's details say why in Play's place.
    tapAndSettle(rows[0]);
    ASSERT_EQ(menu->currentScreen, "level_details");
    EXPECT_FALSE(at("LevelDetails/BtnPlay")->visible);
    EXPECT_TRUE(at("LevelDetails/NotPlayable")->visible);
    EXPECT_EQ(at<engine::Label>("LevelDetails/NotPlayable/Label")->getText(),
              "Cannot be played\nbroken.mp3 is not in a sound format the game reads.");
    // In the player's language, as the rest of the screen.
    tapAndSettle(at("LevelDetails/BtnBack"));
    engine::servers().translation.setLocale("ja_JP");
    tapAndSettle(levelButtons()[0]);
    EXPECT_EQ(at<engine::Label>("LevelDetails/NotPlayable/Label")->getText(),
              "プレイできません\nbroken.mp3 はゲームが読める音の形式ではありません。");
    engine::servers().translation.setLocale("en_US");
    tapAndSettle(at("LevelDetails/BtnBack"));

    // The good one plays, its own audio on the menu's music.
    tapAndSettle(levelButtons()[1]);
    EXPECT_TRUE(at("LevelDetails/BtnPlay")->visible);
    ASSERT_NE(music().stream(), nullptr);
    EXPECT_EQ(music().stream()->path(), (userDir / "music" / "good.wav").string());
    tapAndSettle(at("LevelDetails/BtnPlay"));
    EXPECT_FALSE(menu->visible);
    ASSERT_NE(director->lvlController.get(), nullptr);
}

TEST_F(MenuMusic, ASongBeingChartedShowsItsProgressOnItsRowAndCard) {
    // A charter held halfway until the test lets it go.
    auto release = std::make_shared<std::atomic<bool>>(false);
    const ChartFunction fixture = testing::fixtureCharter();
    musicCharter = [release, fixture](const std::string& path, const std::function<void(float)>& progress,
                                      const std::atomic<bool>* cancel) {
        progress(0.5f);
        while (!release->load() && !cancel->load()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return fixture(path, progress, cancel);
    };
    fs::create_directories(userDir / "music");
    testing::writeWav(userDir / "music" / "slow.wav", 3);
    boot();
    openMyMusic();
    for (int i = 0; i < 20000 && myMusic->songs()[0].progress < 0.5f; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    frame();
    LevelButton* row = levelButtons().at(0);
    EXPECT_EQ(row->getNode<engine::Label>("Status")->getText(), "Listening… 50%");
    auto* bar = row->getNode<engine::Control>("Progress");
    EXPECT_TRUE(bar->visible);
    const engine::Rect2 caption = row->caption()->getGlobalRect();
    const engine::Rect2 filled = bar->getGlobalRect();
    EXPECT_NEAR(filled.position.x, caption.position.x, 1);
    EXPECT_NEAR(filled.size.x, caption.size.x / 2, 2);
    tapAndSettle(row);
    EXPECT_FALSE(at("LevelDetails/BtnPlay")->visible);
    EXPECT_EQ(at<engine::Label>("LevelDetails/NotPlayable/Label")->getText(), "Listening… 50%");

    // Done: the open card offers Play at once.
    release->store(true);
    untilCharted();
    frame();
    EXPECT_TRUE(at("LevelDetails/BtnPlay")->visible);
    EXPECT_FALSE(at("LevelDetails/NotPlayable")->visible);
}

TEST_F(MenuMusic, ADroppedSongJoinsTheListAndOtherFilesAreRefused) {
    boot();
    openMyMusic();
    fs::create_directories(userDir / "desktop");
    std::ofstream(userDir / "desktop" / "photo.jpg") << "jpeg";
    tree->pushInputEvent(engine::InputEvent::fileDropped((userDir / "desktop" / "photo.jpg").string()));
    frame();
    EXPECT_TRUE(levelButtons().empty());
    EXPECT_NE(
        notice()->getText().find("photo.jpg is not a song file the game plays (MP3, Ogg, Opus, FLAC, WAV)."),
        std::string::npos);

    testing::writeWav(userDir / "desktop" / "dropped.wav", 3);
    tree->pushInputEvent(engine::InputEvent::fileDropped((userDir / "desktop" / "dropped.wav").string()));
    frame();
    untilCharted();
    frame();
    ASSERT_EQ(levelButtons().size(), 1u);
    EXPECT_TRUE(fs::exists(userDir / "desktop" / "dropped.wav"));
    EXPECT_TRUE(fs::exists(userDir / "music" / "dropped.wav"));
    EXPECT_EQ(notice()->getText(), "Added dropped.wav.");
    EXPECT_TRUE(at("LevelList/MusicNotice")->visible);
}

// The decoder's longest faults, with what its library said after them (of
// which the player sees the start), fit their notice on the narrowest phone
// in every language, between the difficulties and Back.
TEST_F(MenuMusic, ASongsFaultWithTheLibrarysWordsFitsItsNotice) {
    const std::string file = "a song with a long name of its own, cut.mp3";
    std::string said;
    for (int i = 0; i < 20; ++i) {
        said += "decoder" + std::to_string(i) + " ";
    }
    const std::string sentences[] = {
        "The song " + file + " changes its sound format midway and cannot be read.",
        "The song " + file + " is not in a sound format the game reads (MP3, Ogg, FLAC or WAV).",
        "The song " + file + " is shorter than a second, or damaged.",
    };
    fs::create_directories(userDir / "music");
    std::ofstream(userDir / "music" / file, std::ios::binary) << "bytes";
    for (const std::string& sentence : sentences) {
        SCOPED_TRACE(sentence);
        const std::string fault = SongFault::withLibraryWords(sentence, said, userDir / "music" / file);
        musicCharter = [fault](const std::string&, const std::function<void(float)>&,
                               const std::atomic<bool>*) {
            SongChartOutcome outcome;
            outcome.fault = fault;
            return outcome;
        };
        fs::remove_all(ChartCache::pathFor(userDir / "music" / file).parent_path());
        boot();
        tree->setViewportSize({864, 1920});
        openMyMusic();
        untilCharted();
        tapAndSettle(levelButtons()[0]);
        for (const char* locale : {"en_US", "ja_JP", "ru_RU", "zh_CN", "vi_VN"}) {
            SCOPED_TRACE(locale);
            engine::servers().translation.setLocale(locale);
            tapAndSettle(at("LevelDetails/BtnBack"));
            tapAndSettle(levelButtons()[0]);
            const auto* text = at<engine::Label>("LevelDetails/NotPlayable/Label");
            ASSERT_TRUE(at("LevelDetails/NotPlayable")->visible);
            EXPECT_NE(text->getText().find("decoder0"), std::string::npos) << "the library's words are shown";
            const engine::Rect2 panel = at("LevelDetails/NotPlayable")->getGlobalRect();
            // Within the panel's inner margins.
            EXPECT_LE(static_cast<float>(text->lines().size()) * text->lineHeight(), panel.size.y - 16)
                << text->lines().size() << " lines";
            EXPECT_LE(panel.position.y + panel.size.y,
                      at("LevelDetails/BtnBack")->getGlobalRect().position.y);
        }
        engine::servers().translation.setLocale("en_US");
    }
}

TEST_F(MenuMusic, WhereTheDeviceHasAFileChooserAddSongsOpensItBesideBack) {
    int opened = 0;
    engine::OsHooks hooks;
    hooks.pickAudioFiles = [&opened] { ++opened; };
    engine::servers().os.setHooks(std::move(hooks));
    boot();
    // The narrowest phone the layouts are made for (20:9).
    tree->setViewportSize({864, 1920});
    openMyMusic();
    const engine::Control* add = at("LevelList/BtnAddSongs");
    const engine::Control* back = at("LevelList/BtnBack");
    ASSERT_TRUE(add->visible);
    // The notice names the button, not a folder that is the page's own.
    EXPECT_EQ(notice()->getText(), MainMenu::emptyMusicText());
    EXPECT_NE(notice()->getText().find("MP3"), std::string::npos);
    const engine::Rect2 a = add->getGlobalRect();
    const engine::Rect2 b = back->getGlobalRect();
    EXPECT_EQ(a.position.y, b.position.y) << "side by side";
    EXPECT_LE(b.position.x + b.size.x, a.position.x) << "Back and Add songs overlap";
    EXPECT_GE(b.position.x, 20.0f);
    EXPECT_LE(a.position.x + a.size.x, 864.0f - 20.0f);
    tapAndSettle(add);
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(menu->currentScreen, "level_list");

    // A world's list has Back alone, centred as before.
    tapAndSettle(back);
    tapAndSettle(at("ChooseContent/BtnWrld1"));
    EXPECT_FALSE(add->visible);
    const engine::Rect2 centred = back->getGlobalRect();
    EXPECT_NEAR(centred.position.x + centred.size.x / 2, 864.0f / 2, 1.0f);
    EXPECT_EQ(centred.size.x, 460.0f);
}

} // namespace
} // namespace tumblepaw
