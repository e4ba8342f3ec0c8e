// The consent screen on a booted game: the legal text and its links, the age
// label, the confirmation's answers, save and privacy flags, the fades that
// free the screen, and the menu kept from every touch until then.

#include "classes/consent_screen/consent_screen.h"
#include "classes/consent_screen/consent_screen_scene.h"

#include "apps/pux-font-manager/pux_font_manager.h"
#include "apps/pux-vcsaves/pux_vcsaves.h"
#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/main_menu/main_menu.h"
#include "classes/support/privacy_cases.h"
#include "classes/support/tone_track.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/servers.h"
#include "engine/servers/translation_server.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

namespace tumblepaw {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

constexpr double FRAME = 1.0 / 60;

fs::path sourceCatalogues() {
    return fs::path(TUMBLEPAW_FIXTURES_DIR).parent_path().parent_path() / "data-src" / "translations";
}

// One start of the game up to the director's boot, in a user folder that
// outlives the start; the next start in the same folder reads its save.
class ConsentTest : public ::testing::Test {
protected:
    ConsentTest() {
        // The process id and the test name keep tests that run at the same time in separate
        // folders. Anything left under the same name is removed, as a stray save would keep the
        // consent screen from showing.
        userDir =
            fs::temp_directory_path() / ("tumblepaw_consent_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(userDir);
    }
    ~ConsentTest() override {
        // The tree goes first, while the folder and the servers its nodes use still exist.
        tree.reset();
        fs::remove_all(userDir);
        engine::resetServers();
    }

    // GENERATED adds the font manager node, which only the font test asks for.
    enum class Fonts { NONE, GENERATED };

    // The packaged catalogues, or the ones this checkout ships (which the
    // packaged data folder may not have caught up with yet).
    enum class Texts { PACKAGED, SOURCES };

    void launch(const char* locale = "en_US", Fonts fonts = Fonts::NONE, Texts texts = Texts::PACKAGED) {
        // The previous run ends here, with no save beyond the ones it made.
        tree.reset();
        // The order counts from here: fresh servers first, then the data and user folders, then
        // catalogues and locale, and the nodes last, so that the game starts with its save and its
        // texts in place.
        engine::resetServers();
        engine::installHeadlessServers(engine::servers());
        engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        engine::servers().storage.setUserDir(userDir);
        if (texts == Texts::SOURCES) {
            engine::servers().translation.loadCatalogues(sourceCatalogues());
        }
        engine::servers().translation.setLocale(locale);
        tree = std::make_unique<engine::SceneTree>();
        engine::Node* root = tree->root();
        // The menu exists as soon as the ResourceLoader has been added, before the first frame, so
        // the saves, the fonts and the beatmaps go into the tree ahead of it.
        root->addChild(std::make_unique<pux::PUXVCSaves>());
        if (fonts == Fonts::GENERATED) {
            root->addChild(std::make_unique<PUXFontManager>());
        }
        auto* parser = root->addChild(std::make_unique<BeatmapParser>());
        parser->vanilla_beatmaps.push_back(tone("Vanilla 1"));
        parser->vanilla_ids.push_back("vanilla1");
        parser->hell_beatmaps.push_back(tone("Hell 1"));
        parser->hell_ids.push_back("hell1");
        director = root->addChild(std::make_unique<ResourceLoader>());
        menu = findMainMenu(root);
        frame();
    }

    static BeatmapParser::Beatmap tone(const std::string& name) { return testing::toneTrack(name, "Artist"); }

    void frame() { tree->iterate(FRAME); }
    // Rounds to the nearest whole frame, since a quotient such as 0.1 / (1.0 / 60) may fall just
    // under 6 and would lose a frame if it were cut.
    void run(double seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds / FRAME)); ++i) {
            frame();
        }
    }

    // Looked up anew on each call, so it gives nullptr once the screen has been freed, never an
    // old pointer.
    ConsentScreen* screen() const { return tree->root()->getNodeOrNull<ConsentScreen>("ConsentScreen"); }
    pux::PUXVCSaves& saves() const { return *tree->root()->getNode<pux::PUXVCSaves>("PUXVCSaves"); }
    // Reads the file in the user folder, not the live store, so it shows what the next start would
    // find. Without a save it gives a JSON null.
    json savedFile() const {
        const std::optional<std::string> text = ResourceLoader::dumpSavefile(userDir);
        return text ? json::parse(*text) : json();
    }

    static engine::Vector2 middle(const engine::Control* control) {
        const engine::Rect2 r = control->getGlobalRect();
        return r.position + r.size / 2.0f;
    }
    // Press and release are handled in separate frames, so each tap takes two frames, which counts
    // in tests that measure time.
    void tapAt(engine::Vector2 point) {
        tree->pushInputEvent(engine::InputEvent::pointerDown(point));
        frame();
        tree->pushInputEvent(engine::InputEvent::pointerUp(point));
        frame();
    }
    // Presses the age slider's track where `age` lies, as a finger would.
    void tapAge(double age) {
        engine::HSlider* slider = screen()->ageSlider();
        // The share of the slider's range at which the age lies. grabberX turns it into an x
        // inside the slider, to which the slider's global position is added.
        const double ratio = (age - slider->getMin()) / (slider->getMax() - slider->getMin());
        const engine::Rect2 r = slider->getGlobalRect();
        tapAt({r.position.x + slider->grabberX(ratio), r.position.y + r.size.y / 2});
    }
    void tapConfirm() { tapAt(middle(screen()->confirmButton())); }

    fs::path userDir;
    std::unique_ptr<engine::SceneTree> tree;
    // Owned by the tree, like the menu below; both pointers hold only until the next launch builds
    // a new tree.
    ResourceLoader* director = nullptr;
    MainMenu* menu = nullptr;
    engine::LogCapture log;
};

TEST_F(ConsentTest, LegalTextLinksToTheBuildsAddressesInEveryLanguage) {
    for (const char* locale : {"en_US", "ja_JP", "ru_RU", "zh_CN", "vi_VN"}) {
        SCOPED_TRACE(locale);
        launch(locale);
        ASSERT_NE(screen(), nullptr);
        const std::string& text = screen()->boilerplate()->getBbcode();
        // The shown text must be the translation with its placeholders filled in. The two searches
        // below make sure that fillLinks itself left none behind, which this comparison alone
        // would miss.
        EXPECT_EQ(text, ConsentScreen::fillLinks(engine::servers().translation.tr("CONSENT_BOILERPLATE")));
        EXPECT_EQ(text.find("{privacy_url}"), std::string::npos);
        EXPECT_EQ(text.find("{terms_url}"), std::string::npos);
        std::vector<std::string> targets;
        for (const engine::RichTextSpan& span : screen()->boilerplate()->spans()) {
            // A link may be split into several spans in a row, so neighbours with the same address
            // count once. The result must be the privacy address and then the terms address in
            // each language.
            if (span.isLink() && (targets.empty() || targets.back() != span.url)) {
                targets.push_back(span.url);
            }
        }
        EXPECT_EQ(targets, (std::vector<std::string>{std::string(ConsentScreen::privacyUrl()),
                                                     std::string(ConsentScreen::termsUrl())}));
    }
}

TEST(ConsentScreenText, AgeIsWrittenWithoutTrailingZerosAndNeverCut) {
    struct Case {
        double value;
        const char* text;
    };
    // Six decimals are kept at most and rounding noise disappears: 1.0 / 3 gives 0.333333, 0.1 +
    // 0.2 gives 0.3, and -1e-9 gives 0 without a minus sign.
    const Case cases[] = {{16, "16"},         {100, "100"},       {12.5, "12.5"},       {1.0 / 3, "0.333333"},
                          {99.999, "99.999"}, {0.1 + 0.2, "0.3"}, {123.456, "123.456"}, {-1e-9, "0"}};
    for (const Case& c : cases) {
        EXPECT_EQ(ConsentScreen::numberText(c.value), c.text) << c.value;
    }
}

TEST_F(ConsentTest, AgeLabelFollowsEveryMoveAndTheStoredAgeIsTheLastOne) {
    launch();
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(screen()->ageLabel()->getText(), "12");
    // The ages go up and down, and the last is neither the highest nor the lowest, so storing an
    // extreme instead of the final value would show.
    for (double age : {30.0, 5.0, 71.0, 18.0}) {
        tapAge(age);
        EXPECT_EQ(screen()->ageSlider()->getValue(), age);
        EXPECT_EQ(screen()->ageLabel()->getText(), ConsentScreen::numberText(age));
    }
    tapConfirm();
    EXPECT_EQ(saves().getKeyValue("user_age"), 18);
}

// The age unit of each language for ages 0 to 30 and 101 to 112, as a
// speaker writes it after the number.
TEST(ConsentAgeUnit, AgreesWithTheAgeInEveryLanguage) {
    // Holds 43 ages: 0 to 30 at the index equal to the age, then 101 to 112 at indexes 31 to 42.
    // The word lists below follow this order and are read by the same index.
    std::vector<double> ages;
    for (int a = 0; a <= 30; ++a) {
        ages.push_back(a);
    }
    for (int a = 101; a <= 112; ++a) {
        ages.push_back(a);
    }
    // Russian, age by age in the order above: год after 1, 21, 101; года
    // after 2-4, 22-24, 102-104; лет otherwise (11-14 and 111-112 too).
    const char* const Y1 = "год";
    const char* const Y2 = "года";
    const char* const Y5 = "лет";
    const std::vector<std::string> russian = {Y5, Y1, Y2, Y2, Y2, Y5, Y5, Y5, Y5, Y5, Y5, Y5, Y5, Y5, Y5,
                                              Y5, Y5, Y5, Y5, Y5, Y5, Y1, Y2, Y2, Y2, Y5, Y5, Y5, Y5, Y5,
                                              Y5, Y1, Y2, Y2, Y2, Y5, Y5, Y5, Y5, Y5, Y5, Y5, Y5};
    ASSERT_EQ(russian.size(), ages.size());
    std::vector<std::string> english(ages.size(), "years");
    // Index 1 is age 1. English has its singular there alone; 101 keeps years.
    english[1] = "year";
    struct Case {
        const char* locale;
        std::vector<std::string> units;
    };
    const Case cases[] = {{"ru_RU", russian},
                          {"en_US", english},
                          {"ja_JP", std::vector<std::string>(ages.size(), "歳")},
                          {"zh_CN", std::vector<std::string>(ages.size(), "岁")},
                          {"vi_VN", std::vector<std::string>(ages.size(), "tuổi")}};
    // A server of its own, filled from the translation sources, so the test needs no running game.
    // It must load five catalogues, one for each language below.
    engine::TranslationServer translations;
    ASSERT_EQ(translations.loadCatalogues(sourceCatalogues()), 5);
    for (const Case& c : cases) {
        translations.setLocale(c.locale);
        for (size_t i = 0; i < ages.size(); ++i) {
            EXPECT_EQ(translations.trPlural("CONSENT_AGE_UNIT", ages[i]), c.units[i])
                << c.locale << " " << ages[i];
        }
    }
}

TEST_F(ConsentTest, TheAgeUnitFollowsTheSliderInTheLanguagesOwnPlural) {
    launch("ru_RU", Fonts::NONE, Texts::SOURCES);
    ASSERT_NE(screen(), nullptr);
    engine::Label* unit = screen()->ageUnitLabel();
    ASSERT_NE(unit, nullptr);
    // The slider starts at 12.
    EXPECT_EQ(unit->getText(), "лет");
    // Each move needs a different word from the one before it, starting from лет at 12, so a label
    // that was not updated would show. 21 and 11 both end in 1 and still differ.
    const std::pair<double, const char*> moves[] = {
        {21, "год"}, {3, "года"}, {11, "лет"}, {1, "год"}, {24, "года"}};
    for (auto [age, word] : moves) {
        tapAge(age);
        // Stops when the tap missed the age, so that a wrong word below cannot come from a wrong
        // value.
        ASSERT_EQ(screen()->ageSlider()->getValue(), age);
        EXPECT_EQ(screen()->ageLabel()->getText() + " " + unit->getText(),
                  ConsentScreen::numberText(age) + " " + word);
    }
}

TEST_F(ConsentTest, ConfirmingWithoutMovingTheSliderStoresItsInitialValue) {
    launch();
    ASSERT_NE(screen(), nullptr);
    tapConfirm();
    // The slider was never moved, so the stored age cannot depend on a change having been
    // reported.
    EXPECT_EQ(saves().getKeyValue("user_age"), AGE_SLIDER_INITIAL);
    EXPECT_EQ(savedFile()["user_age"], AGE_SLIDER_INITIAL);
    EXPECT_EQ(screen()->ageLabel()->getText(), "12");
}

// The flags come from the answers the screen stored, on the launch that
// confirmed and on every launch after it; a save saying no consent (which
// the screen itself never stores) is applied the same way.
TEST_F(ConsentTest, PrivacyFlagsFollowTheAnswersNowAndOnEveryLaterLaunch) {
    const std::vector<std::string>& order = testing::PRIVACY_REQUESTS;
    for (const testing::PrivacyCase& c : testing::PRIVACY_CASES) {
        SCOPED_TRACE(c.age);
        // Empties the user folder, so that each case begins as a first launch and the screen comes
        // up.
        fs::remove_all(userDir);
        launch();
        ASSERT_NE(screen(), nullptr);
        EXPECT_TRUE(log.contains("ResourceLoader: asking for data consent and age confirmation"));
        // Nothing is handed to the service before the player answers.
        EXPECT_TRUE(director->advertisingService->requests().empty());
        if (c.consent) {
            tapAge(c.age);
            tapConfirm();
            EXPECT_EQ(savedFile()["age_consent_asked"], true);
            EXPECT_EQ(savedFile()["data_consent"], true);
            EXPECT_EQ(savedFile()["user_age"], c.age);
            const AdvertisingService& now = *director->advertisingService;
            EXPECT_EQ(now.requests(), order);
            EXPECT_EQ(now.childDirected(), c.childDirected);
            EXPECT_EQ(now.gdprConsent(), c.gdprConsent);
            EXPECT_EQ(now.ccpaOptOut(), c.ccpaOptOut);
        } else {
            saves().setKeyValue("age_consent_asked", true);
            saves().setKeyValue("data_consent", false);
            saves().setKeyValue("user_age", c.age);
            // setKeyValue changes only the live values. The next launch reads the file, so the
            // save has to be written here.
            director->saveNow();
        }

        // Drops the lines of the first launch, so that the message looked for below can only come
        // from the second.
        log.clear();
        launch();
        EXPECT_EQ(screen(), nullptr);
        EXPECT_TRUE(log.contains("ResourceLoader: data consent found, confirmed age is " +
                                 ConsentScreen::numberText(c.age)));
        // Fetched again from the new director, since the launch has replaced the old one together
        // with its tree.
        const AdvertisingService& later = *director->advertisingService;
        EXPECT_EQ(later.requests(), order);
        EXPECT_EQ(later.childDirected(), c.childDirected);
        EXPECT_EQ(later.gdprConsent(), c.gdprConsent);
        EXPECT_EQ(later.ccpaOptOut(), c.ccpaOptOut);
    }
}

TEST_F(ConsentTest, FadesRunOnTheScreensTweenAndFreeItOneAndAHalfSecondsAfterConfirming) {
    launch();
    ASSERT_NE(screen(), nullptr);
    tapAt(middle(screen()->confirmButton()));
    // The release that confirmed ran in the last frame.
    ASSERT_TRUE(screen()->isConfirmed());
    EXPECT_TRUE(screen()->inputBlocker()->visible);
    struct Step {
        double at;
        float panel;
        float screen;
    };
    // Times since the confirming frame; opacities within a frame's change.
    const Step steps[] = {{0.25, 0.5f, 1}, {0.75, 0, 1}, {1.0, 0, 1}, {1.25, 0, 0.5f}, {1.45, 0, 0.1f}};
    // The steps give times from the confirmation, so only the difference from the previous step is
    // run: from 0.25 to 0.75 that is 0.5 s, or 30 frames.
    double elapsed = 0;
    for (const Step& s : steps) {
        SCOPED_TRACE(s.at);
        run(s.at - elapsed);
        elapsed = s.at;
        ASSERT_NE(screen(), nullptr);
        // The panel fades within the first half second and the whole screen between 1.0 and 1.5 s.
        // One frame of a half-second fade changes the opacity by 1/30, about 0.033, just inside
        // the tolerance.
        EXPECT_NEAR(screen()->innerPanel()->modulate.a, s.panel, 0.04);
        EXPECT_NEAR(screen()->modulate.a, s.screen, 0.04);
    }
    run(0.1);
    EXPECT_EQ(screen(), nullptr);
    EXPECT_NE(findMainMenu(tree->root()), nullptr);
}

TEST_F(ConsentTest, AGameEndedDuringTheFadesDoesNotAskAgain) {
    launch();
    tapAge(27);
    tapConfirm();
    // Stops while the screen is still in place. The answers must already be in the file by now,
    // since the next launch ends this run without a further save.
    run(0.5);
    ASSERT_NE(screen(), nullptr);

    log.clear();
    launch();
    EXPECT_EQ(screen(), nullptr);
    EXPECT_TRUE(log.contains("ResourceLoader: data consent found, confirmed age is 27"));
    EXPECT_FALSE(log.contains("ResourceLoader: asking for data consent and age confirmation"));
}

TEST_F(ConsentTest, TheMenuTakesNoPressUntilTheScreenIsFreed) {
    launch();
    ASSERT_NE(menu, nullptr);
    // The main screen's controls: under the card's text, slider and
    // button, and below the card on the bare backdrop.
    const char* const controls[] = {"Main/BtnPlay", "Main/BtnSettings", "Main/BtnRate",
                                    "Main/LanguageSelector"};
    std::vector<engine::Vector2> points;
    int menuPresses = 0;
    for (const char* path : controls) {
        auto* button = menu->getNode<engine::BaseButton>(path);
        points.push_back(middle(button));
        button->pressed.connect(nullptr, [&] { ++menuPresses; });
    }
    const auto tapMenu = [&] {
        for (engine::Vector2 point : points) {
            tapAt(point);
        }
    };
    const engine::Vector2 confirm = middle(screen()->confirmButton());

    tapMenu();
    EXPECT_EQ(menuPresses, 0);

    tapConfirm();
    // During the fades: neither the menu nor a second confirmation.
    for (int i = 0; i < 6; ++i) {
        // Six rounds of five taps at two frames each are 60 frames, one second, so all of them
        // fall within the one and a half seconds before the screen is freed.
        tapMenu();
        tapAt(confirm);
    }
    ASSERT_NE(screen(), nullptr);
    EXPECT_EQ(menuPresses, 0);
    EXPECT_EQ(menu->currentScreen, "main");
    // One confirmation makes four requests; a second one accepted during the fades would show as
    // more.
    EXPECT_EQ(director->advertisingService->requests().size(), 4u);

    // A second of the fades has already passed, so running their whole length again goes well past
    // the end.
    run(ConsentScreen::SCREEN_FADE_DELAY + ConsentScreen::SCREEN_FADE_TIME);
    ASSERT_EQ(screen(), nullptr);
    // Index 1 is Main/BtnSettings: the same point that had no effect before now opens the
    // settings.
    tapAt(points[1]);
    EXPECT_EQ(menuPresses, 1);
    EXPECT_EQ(menu->currentScreen, "settings");
}

TEST_F(ConsentTest, PressingALinkOpensItAndLeavesTheScreenAsItWas) {
    launch();
    ConsentScreen* consent = screen();
    ASSERT_NE(consent, nullptr);
    // Moves the slider off its initial value, so that a screen reset by pressing a link would be
    // noticed.
    tapAge(33);
    engine::RichTextLabel* text = consent->boilerplate();
    const engine::Rect2 box = text->getGlobalRect();
    std::vector<std::string> pressed;
    // A link that wraps over lines has several pieces. Only the first of a run with the same
    // address is pressed, so each link is opened once.
    for (const engine::RichTextLabel::Piece& piece : text->layout()) {
        const engine::RichTextSpan& span = text->spans()[piece.span];
        if (span.isLink() && (pressed.empty() || pressed.back() != span.url)) {
            tapAt(box.position + piece.rect.position + piece.rect.size / 2.0f);
            pressed.push_back(span.url);
        }
    }
    ASSERT_EQ(pressed.size(), 2u);
    EXPECT_EQ(engine::servers().os.openedUrls(), pressed);
    EXPECT_EQ(screen(), consent);
    EXPECT_FALSE(consent->isConfirmed());
    EXPECT_FALSE(consent->inputBlocker()->visible);
    EXPECT_EQ(consent->ageSlider()->getValue(), 33);
    EXPECT_EQ(saves().getKeyValue("age_consent_asked"), false);
    EXPECT_TRUE(director->advertisingService->requests().empty());
}

TEST_F(ConsentTest, OnlyWebAddressesAreOpenedAndNothingIsPrinted) {
    launch();
    ASSERT_NE(screen(), nullptr);
    log.clear();
    struct Case {
        const char* target;
        bool opened;
    };
    const Case cases[] = {{"https://tumblepaw.example/privacy", true},
                          {"http://tumblepaw.example/terms", true},
                          {"file:///etc/passwd", false},
                          {"javascript:alert(1)", false},
                          {"tumblepaw.example/privacy", false},
                          {"https://x.example/a b", false},
                          {"", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        // The list of opened addresses grows across the cases, so each case is judged by the
        // increase, 1 or 0.
        const size_t before = engine::servers().os.openedUrls().size();
        screen()->_BoilerplateMetaClicked(c.target);
        EXPECT_EQ(engine::servers().os.openedUrls().size(), before + (c.opened ? 1 : 0));
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConsentTest, EveryTextOfTheScreenTakesTheFontOfTheLanguage) {
    launch("ja_JP", Fonts::GENERATED);
    ASSERT_NE(screen(), nullptr);
    const auto* fonts = tree->root()->getNode<PUXFontManager>(PUXFontManager::NODE_NAME);
    struct Case {
        const char* path;
        // The rich text label takes its font from normal_font, the other controls from font.
        const char* slot;
        const char* preset;
    };
    const Case cases[] = {{"Panel/Boilerplate", "normal_font", "UI_SM"},
                          {"Panel/Title", "font", "UI_LG"},
                          {"Panel/AgeCaption", "font", "UI_MD"},
                          {"Panel/AgeLabel", "font", "UI_XL"},
                          {"Panel/AgeUnit", "font", "UI_MD"},
                          {"Panel/BtnConfirm", "font", "UI_MD"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        std::shared_ptr<const engine::Font> expected;
        // Finds the font by its name, which must contain both the language and the preset.
        for (const FMFontResource& r : fonts->fontResources) {
            if (r.name.find("ja_JP") != std::string::npos && r.name.find(c.preset) != std::string::npos) {
                expected = r.font;
            }
        }
        // Without this check a font that was not found would equal an override that was not set,
        // and the comparison below would pass on two nulls.
        ASSERT_NE(expected, nullptr);
        EXPECT_EQ(screen()->getNode<engine::Control>(c.path)->getFontOverride(c.slot), expected);
    }
    EXPECT_EQ(screen()->getNode<engine::Label>("Panel/Title")->getText(),
              engine::servers().translation.tr("CONSENT_TITLE"));
}

} // namespace
} // namespace tumblepaw
