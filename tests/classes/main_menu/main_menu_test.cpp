// The main menu's screens, world themes, playlist, settings and language,
// driven by presses on its controls.

#include "main_menu_fixture.h"

#include "classes/level_controller/level_controller.h"
#include "engine/gui/theme.h"

#include <algorithm>

#include <gtest/gtest.h>

namespace tumblepaw::testing {
namespace {

using engine::Color;

class Menu : public MenuFixture {};

// The playlist in the order it plays, `count` entries long: the stream on
// `BGMusic` at the start and after each end of a track.
std::vector<const engine::AudioStream*> playedOrder(MenuFixture& f, MainMenu& menu, size_t count) {
    std::vector<const engine::AudioStream*> order{menu.bgMusic()->stream().get()};
    // Connected after the menu's handler, so it sees the next track.
    engine::ScopedConnection watch =
        menu.bgMusic()->finished.connectScoped([&] { order.push_back(menu.bgMusic()->stream().get()); });
    for (double t = 0; order.size() < count && t < 120; t += 1.0 / 60) {
        f.frame();
    }
    return order;
}

TEST_F(Menu, PlaylistIsTheVanillaTracksAndRepeatsItsShuffledOrder) {
    for (int tracks : {1, 4}) {
        SCOPED_TRACE(tracks);
        boot(tracks, 3);
        // Only the vanilla tracks, each once.
        std::vector<const engine::AudioStream*> vanilla;
        for (const auto& b : parser->vanilla_beatmaps) {
            vanilla.push_back(b.mp3.get());
        }
        std::vector<const engine::AudioStream*> listed;
        for (const auto& s : menu->music_tracks) {
            listed.push_back(s.get());
        }
        EXPECT_TRUE(std::is_permutation(listed.begin(), listed.end(), vanilla.begin(), vanilla.end()));
        EXPECT_EQ(music().stream().get(), listed[0]);
        EXPECT_TRUE(music().isPlaying());

        // Two rounds and the start of a third, in the order drawn at creation.
        const std::vector<const engine::AudioStream*> order =
            playedOrder(*this, *menu, 2 * listed.size() + 1);
        ASSERT_EQ(order.size(), 2 * listed.size() + 1);
        for (size_t i = 0; i < order.size(); ++i) {
            EXPECT_EQ(order[i], listed[i % listed.size()]) << "entry " << i;
        }
        tree.reset();
        resetEngine();
    }
}

TEST_F(Menu, ChosenTrackPlaysOnAndThePlaylistResumesAfterIt) {
    longFirstVanilla = true;
    boot(4, 2);
    const engine::AudioStream* chosen = parser->vanilla_beatmaps[0].mp3.get();
    // Let the playlist move on while short entries play.
    while (music().stream().get() != chosen && menu->ctrack < 2) {
        playedOrder(*this, *menu, 2);
    }

    tapAndSettle(at("Main/BtnPlay"));
    tapAndSettle(at("ChooseContent/BtnWrld1"));
    tap(levelButtons().at(0));
    // Short entries went on playing during the slides; this one played last.
    const int playedLast = menu->ctrack;
    EXPECT_EQ(music().stream().get(), chosen);
    EXPECT_LT(music().getPlaybackPosition(), 0.1);
    settle();

    // All the way back to the main screen: the chosen track goes on.
    tapAndSettle(at("LevelDetails/BtnBack"));
    tapAndSettle(at("LevelList/BtnBack"));
    tapAndSettle(at("ChooseContent/BtnBack"));
    ASSERT_EQ(menu->currentScreen, "main");
    EXPECT_EQ(music().stream().get(), chosen);
    EXPECT_GT(music().getPlaybackPosition(), 2.0);
    EXPECT_EQ(menu->ctrack, playedLast);

    // When it ends the playlist picks up after the entry it played last.
    const std::vector<const engine::AudioStream*> next = playedOrder(*this, *menu, 2);
    ASSERT_EQ(next.size(), 2u);
    const int expected = (playedLast + 1) % 4;
    EXPECT_EQ(menu->ctrack, expected);
    EXPECT_EQ(next[1], menu->music_tracks[expected].get());
}

// The screen each handler slides to, pressed on the screen it belongs to.
TEST_F(Menu, EveryTransitionSlidesTheNextScreenInFromTheRightAndShowsOnlyIt) {
    boot();
    struct Step {
        const char* control;
        const char* screen;
    };
    const Step steps[] = {
        {"Main/BtnSettings", "settings"},        {"Settings/Card/BtnCredits", "credits"},
        {"Credits/BtnBack", "settings"},         {"Settings/BtnBack", "main"},
        {"Main/BtnPlay", "choose_content"},      {"ChooseContent/BtnWrld1", "level_list"},
        {"LevelList/BtnBack", "choose_content"}, {"ChooseContent/BtnBack", "main"},
    };
    const float width = tree->viewportSize().x;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.control);
        engine::Control* leaving = menu->screen(menu->currentScreen);
        tap(at(step.control));
        EXPECT_EQ(menu->currentScreen, step.screen);
        engine::Control* coming = menu->screen(step.screen);
        // Mid-slide: both shown, the blocker up, the new screen right of the old.
        EXPECT_TRUE(leaving->visible);
        EXPECT_TRUE(coming->visible);
        EXPECT_TRUE(menu->inputBlocker()->visible);
        EXPECT_GT(coming->position.x, leaving->position.x);
        EXPECT_LT(coming->position.x, width + width * 0.2f);
        settle();
        EXPECT_FALSE(menu->inputBlocker()->visible);
        EXPECT_FLOAT_EQ(coming->position.x, 0);
        for (engine::Node* s : tree->getNodesInGroup("mm_screen")) {
            EXPECT_EQ(static_cast<engine::Control*>(s)->visible, s == coming) << s->name();
        }
    }
}

TEST_F(Menu, InputBlockerSwallowsPressesDuringASlide) {
    boot();
    tap(at("Main/BtnSettings"));
    ASSERT_TRUE(menu->inputBlocker()->visible);
    // The Back button of the incoming screen is under the finger mid-way,
    // or nothing is: either way the press must not start a second slide.
    tapAt({540, 1630});
    EXPECT_EQ(menu->currentScreen, "settings");
    settle();
    EXPECT_EQ(menu->currentScreen, "settings");
}

// The pictures and looks each world wears.
void expectWorld(MenuFixture& f, MainMenu& menu, bool hell) {
    const std::string suffix = hell ? "_hell" : "";
    EXPECT_FLOAT_EQ(menu.background()->modulate.a, hell ? 0 : 1);
    EXPECT_FLOAT_EQ(menu.backgroundHell()->modulate.a, hell ? 1 : 0);
    EXPECT_EQ(menu.theme, engine::Theme::load("resources/main_menu" + suffix + ".json"));
    EXPECT_EQ(menu.languageSelector()->theme,
              engine::Theme::load("resources/selector_theme" + suffix + ".json"));
    const Color world = Color::fromHtml(hell ? "#f65c5c" : "#735bc7");
    for (const char* slot : {"font_color", "font_color_hover", "font_color_pressed"}) {
        EXPECT_EQ(menu.languageSelector()->getColorOverride(slot)->toRgba32(), world.toRgba32()) << slot;
    }
    for (const char* name : {"BGMSlider", "SFXSlider", "ScrollSpeedSlider"}) {
        EXPECT_EQ(menu.slider(name)->theme, engine::Theme::load("resources/slider" + suffix + ".json"))
            << name;
    }
    const Color caption = Color::fromHtml(hell ? "#f65c5c" : "#728fa5");
    for (int d = 0; d < 3; ++d) {
        engine::Button* button = menu.difficultyButton(d);
        EXPECT_EQ(button->theme, engine::Theme::load("resources/level_details_btn" + suffix + ".json"));
        auto* label = button->getNode<TranslatableLabel>("Difficulty");
        EXPECT_EQ(label->font_color.toRgba32(), caption.toRgba32());
        EXPECT_EQ(label->getColorOverride("font_color")->toRgba32(), caption.toRgba32());
    }
    EXPECT_EQ(menu.levelScroll()->theme, engine::Theme::load("resources/scroll" + suffix + ".json"));
    const auto panel = engine::StyleBox::load("resources/menu_title" + suffix + ".json");
    for (engine::Node* node : f.tree->getNodesInGroup("title_panel")) {
        EXPECT_EQ(static_cast<engine::Control*>(node)->getStyleBox("panel"), panel) << node->getPath();
    }
    // A world-coloured caption of the scene.
    auto* music = menu.getNode<TranslatableLabel>("Settings/Card/BGMSliderCaption");
    EXPECT_EQ(music->font_color.toRgba32(), world.toRgba32());
}

TEST_F(Menu, HellThemeHoldsOnTheWorldChoiceAndVanillaComesBackOnTheMainScreen) {
    boot();
    expectWorld(*this, *menu, false);
    tapAndSettle(at("Main/BtnPlay"));
    // The vanilla list in the vanilla theme: nothing to switch, nothing fades.
    tap(at("ChooseContent/BtnWrld1"));
    EXPECT_EQ(menu->screensTween()->pendingCount(), 2u);
    settle();
    expectWorld(*this, *menu, false);
    tapAndSettle(at("LevelList/BtnBack"));

    tapAndSettle(at("ChooseContent/BtnWrld2"));
    expectWorld(*this, *menu, true);
    tapAndSettle(at("LevelList/BtnBackHell"));
    ASSERT_EQ(menu->currentScreen, "choose_content");
    expectWorld(*this, *menu, true);
    tapAndSettle(at("ChooseContent/BtnBack"));
    ASSERT_EQ(menu->currentScreen, "main");
    expectWorld(*this, *menu, false);
}

TEST_F(Menu, ThemeSwitchRecoloursOnlyCaptionsOfExactlyTheOtherWorldsColour) {
    boot();
    tapAndSettle(at("Main/BtnPlay"));
    tapAndSettle(at("ChooseContent/BtnWrld2"));
    // Captions placed while the hell theme is on.
    struct Case {
        const char* name;
        Color color;
        Color after;
    };
    const Color hellColor = Color::fromHtml("#f65c5c");
    const Color vanillaColor = Color::fromHtml("#735bc7");
    Color faded = hellColor;
    faded.a = 0.5f;
    const Color white{1, 1, 1, 1};
    const Case cases[] = {
        {"HellCaption", hellColor, vanillaColor},
        {"FadedHellCaption", faded, faded},
        {"WhiteCaption", white, white},
    };
    for (const Case& c : cases) {
        auto label = std::make_unique<TranslatableLabel>(c.name);
        label->font_color = c.color;
        label->addToGroup("pux-font");
        menu->screen("main")->addChild(std::move(label));
    }
    tapAndSettle(at("LevelList/BtnBackHell"));
    tapAndSettle(at("ChooseContent/BtnBack"));
    ASSERT_EQ(menu->currentScreen, "main");
    for (const Case& c : cases) {
        auto* label = menu->getNode<TranslatableLabel>(std::string("Main/") + c.name);
        EXPECT_EQ(label->font_color.toRgba32(), c.after.toRgba32()) << c.name;
        EXPECT_EQ(label->getColorOverride("font_color")->toRgba32(), c.after.toRgba32()) << c.name;
    }
}

TEST_F(Menu, LanguageChoiceIsSavedAtOnceAndRestoredAfterARestart) {
    boot();
    auto* play = at<TranslatableButton>("Main/BtnPlay");
    ASSERT_EQ(play->getText(), "Play");
    engine::OptionButton* selector = menu->languageSelector();
    tap(selector);
    ASSERT_TRUE(selector->isPopupOpen());
    engine::PopupList* list = selector->popup();
    const engine::Rect2 item = list->itemRect(1);
    tapAt(list->viewportTransform().xform(item.position + item.size / 2.0f));

    EXPECT_EQ(engine::servers().translation.getLocale(), "ja_JP");
    EXPECT_EQ(play->getText(), engine::servers().translation.tr("BTN_PLAY"));
    EXPECT_NE(play->getText(), "Play");
    // Written at once: the file on disk already says so.
    const std::optional<std::string> saved = ResourceLoader::dumpSavefile(userDir);
    ASSERT_TRUE(saved.has_value());
    EXPECT_EQ(nlohmann::json::parse(*saved).at("locale"), "ja_JP");

    // A new run of the game in the same user folder, started in English.
    tree.reset();
    resetEngine();
    boot();
    EXPECT_EQ(engine::servers().translation.getLocale(), "ja_JP");
    EXPECT_EQ(menu->languageSelector()->getSelected(), 1);
    EXPECT_EQ(at<TranslatableButton>("Main/BtnPlay")->getText(),
              engine::servers().translation.tr("BTN_PLAY"));
}

TEST_F(Menu, LanguageSelectorFollowsTheLocaleAtCreationWithoutStoringIt) {
    struct Case {
        const char* locale;
        int selected;
    };
    // A locale outside the table keeps the scene's entry (English).
    for (const Case& c : {Case{"ru_RU", 2}, Case{"vi_VN", 4}, Case{"de_DE", 0}}) {
        SCOPED_TRACE(c.locale);
        boot();
        engine::servers().translation.setLocale(c.locale);
        auto fresh = SceneTable::global().find("classes/main_menu/MainMenu").instantiateAs<MainMenu>();
        fresh->setName("SecondMenu");
        MainMenu* second = tree->root()->addChild(std::move(fresh));
        EXPECT_EQ(second->languageSelector()->getSelected(), c.selected);
        EXPECT_EQ(saves().getTextValue("locale"), "en_US");
        tree.reset();
        resetEngine();
    }
}

TEST_F(Menu, SlidersStoreAndApplyTheirSettings) {
    boot();
    engine::AudioServer& audio = engine::servers().audio;
    const int mus = audio.busIndex("MUS");
    const int sfx = audio.busIndex("SFX");
    menu->slider("BGMSlider")->setValue(0);
    EXPECT_TRUE(audio.isBusMute(mus));
    EXPECT_EQ(saves().getNumberValue("bgm_volume", -1), 0);
    menu->slider("BGMSlider")->setValue(0.6);
    EXPECT_FALSE(audio.isBusMute(mus));
    EXPECT_NEAR(audio.busVolumeDb(mus), ResourceLoader::volumeDb(0.6), 1e-9);
    menu->slider("SFXSlider")->setValue(0.2);
    EXPECT_NEAR(audio.busVolumeDb(sfx), ResourceLoader::volumeDb(0.2), 1e-9);
    menu->slider("ScrollSpeedSlider")->setValue(0.75);

    // Every value is on disk, and a new menu starts from it.
    const nlohmann::json saved = nlohmann::json::parse(*ResourceLoader::dumpSavefile(userDir));
    EXPECT_DOUBLE_EQ(saved.at("bgm_volume"), 0.6);
    EXPECT_DOUBLE_EQ(saved.at("sfx_volume"), 0.2);
    EXPECT_DOUBLE_EQ(saved.at("scrollspeed"), 0.75);
    tree.reset();
    resetEngine();
    boot();
    EXPECT_DOUBLE_EQ(menu->slider("BGMSlider")->getValue(), 0.6);
    EXPECT_DOUBLE_EQ(menu->slider("SFXSlider")->getValue(), 0.2);
    EXPECT_DOUBLE_EQ(menu->slider("ScrollSpeedSlider")->getValue(), 0.75);
}

TEST_F(Menu, FirstPlayStartsTheTutorialOverTheWorldChoiceAndLaterPlaysOnlySlide) {
    tutorialPassed = false;
    boot();
    tap(at("Main/BtnPlay"));
    EXPECT_EQ(menu->currentScreen, "choose_content");
    EXPECT_TRUE(log.contains("MainMenu: starting tutorial"));
    ASSERT_TRUE(director->lvlController);
    EXPECT_EQ(director->lvlController->name(), "TutorialController");
    EXPECT_FALSE(menu->visible);
    EXPECT_TRUE(music().isStreamPaused());

    // Once it is passed, Play only slides.
    director->lvlController->queueFree();
    director->lvlController.reset();
    saves().setKeyValue("passed_tutorial", true);
    menu->show();
    music().setStreamPaused(false);
    settle();
    tapAndSettle(at("ChooseContent/BtnBack"));
    log.clear();
    tap(at("Main/BtnPlay"));
    EXPECT_EQ(menu->currentScreen, "choose_content");
    EXPECT_FALSE(log.contains("MainMenu: starting tutorial"));
    EXPECT_FALSE(director->lvlController);
    EXPECT_TRUE(menu->visible);
    EXPECT_FALSE(music().isStreamPaused());
}

TEST_F(Menu, RateOpensTheStorePage) {
    boot();
    tap(at("Main/BtnRate"));
    ASSERT_EQ(engine::servers().os.openedUrls().size(), 1u);
    const std::string& url = engine::servers().os.openedUrls()[0];
    EXPECT_TRUE(url.starts_with("https://")) << url;
    EXPECT_NE(url.find("/store/apps/details?id="), std::string::npos) << url;
    EXPECT_EQ(menu->currentScreen, "main");
}

TEST(StorePage, AddressIsTheStoreHostsDetailsPageOfTheApp) {
    struct Case {
        const char* host;
        const char* id;
        const char* url;
    };
    const Case cases[] = {
        {"play.google.com", "games.tumblepaw.app",
         "https://play.google.com/store/apps/details?id=games.tumblepaw.app"},
        // A host written as an address keeps its host only.
        {"https://store.example/store/apps/details?id=", "a.b",
         "https://store.example/store/apps/details?id=a.b"},
        // The identifier cannot add query keys or a fragment.
        {"store.example", "a&b=c#d", "https://store.example/store/apps/details?id=a%26b%3Dc%23d"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MainMenu::storePageUrl(c.host, c.id), c.url);
    }
}

TEST_F(Menu, TestKeyStartsTheTestTrackFromTheMainScreenOnly) {
    boot();
    tapAndSettle(at("Main/BtnSettings"));
    tree->pushInputEvent(engine::InputEvent::keyDown(MainMenu::TEST_TRACK_KEY));
    frame();
    EXPECT_FALSE(director->lvlController);
    tapAndSettle(at("Settings/BtnBack"));

    tree->pushInputEvent(engine::InputEvent::keyDown(MainMenu::TEST_TRACK_KEY));
    frame();
    auto* level = dynamic_cast<LevelController*>(director->lvlController.get());
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->contentName, "test");
    EXPECT_EQ(level->beatmapNumber, 0);
    EXPECT_EQ(level->beatmapDifficulty, 0);
    EXPECT_FALSE(menu->visible);
    // The menu's music is not paused for the test track.
    EXPECT_FALSE(music().isStreamPaused());
}

} // namespace
} // namespace tumblepaw::testing
