// The font manager: the game's 16 fonts made once from four shared font
// files, the registrations' duplicate and spacing rules, and pushFont's walk
// (preset group, locale by part of the name, slot by exact kind) with every
// failure a single log line that changes nothing.

#include "apps/pux-font-manager/pux_font_manager.h"
#include "engine/core/log.h"
#include "engine/gui/button.h"
#include "engine/gui/check_box.h"
#include "engine/gui/label.h"
#include "engine/gui/option_button.h"
#include "engine/gui/panel.h"
#include "engine/gui/rich_text_label.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using engine::LogCapture;

// Gives a test fresh servers, the project's data folder, the en_US locale and a manager that lives
// in a scene tree, as in the game.
class FontManagerTest : public ::testing::Test {
protected:
    FontManagerTest() {
        engine::resetServers();
        engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
        engine::servers().translation.setLocale("en_US");
        // Added last: creating the manager already makes the fonts, and their files are looked up
        // in the data folder set above.
        manager = tree.root()->addChild(std::make_unique<PUXFontManager>());
    }

    // Builds a control of kind T, puts it in its groups before it enters the tree, and hangs it
    // under the root. The tree owns it; the returned pointer is for use while the tree lives.
    template <class T> T* control(std::string name, std::vector<std::string> groups) {
        auto c = std::make_unique<T>(std::move(name));
        for (auto& g : groups) {
            c->addToGroup(g);
        }
        return tree.root()->addChild(std::move(c));
    }

    engine::SceneTree tree;
    // Owned by `tree`, not by the fixture.
    PUXFontManager* manager = nullptr;
};

TEST_F(FontManagerTest, CreationMakesSixteenFontsInOrderFromFourSharedFiles) {
    LogCapture log;
    // A second manager, because the fixture's one was made before the capture began and its
    // sixteen lines would be missing.
    PUXFontManager fresh;
    ASSERT_EQ(fresh.fontResources.size(), 16u);
    const char* locales[] = {"en_US", "ru_RU", "zh_CN", "ja_JP"};
    const char* tags[] = {"UI_SM", "UI_MD", "UI_LG", "UI_XL"};
    // Rows follow `locales`, columns follow `tags`. The ru_RU and ja_JP rows are the other two
    // less 6, which is an override added to the preset's size: 36 - 6 = 30, 100 - 6 = 94.
    const int sizes[4][4] = {{36, 48, 60, 100}, {30, 42, 54, 94}, {36, 48, 60, 100}, {30, 42, 54, 94}};
    std::set<const engine::FontData*> files;
    // Asserted, not just expected, because the loop indexes the lines.
    ASSERT_EQ(log.lines().size(), 16u);
    for (int l = 0; l < 4; ++l) {
        for (int p = 0; p < 4; ++p) {
            // Locales are the outer order and presets the inner one: ja_JP:UI_SM is entry 3 * 4 +
            // 0 = 12.
            const FMFontResource& r = fresh.fontResources[l * 4 + p];
            std::string name = std::string(locales[l]) + ":" + tags[p];
            EXPECT_EQ(r.name, name);
            EXPECT_EQ(r.font->size, sizes[l][p]) << name;
            EXPECT_EQ(r.font->outlineSize, 0);
            EXPECT_EQ(r.font->outlineColor, (engine::Color{0, 0, 0, 1}));
            EXPECT_TRUE(r.font->useFilter);
            EXPECT_EQ(r.font->data, fresh.locales[l].font) << "every preset shares its locale's file";
            EXPECT_TRUE(r.font->data->isValid()) << name << ": font file not found in the data folder";
            files.insert(r.font->data.get());
            EXPECT_EQ(log.lines()[l * 4 + p], "PUXFontManager: generated font resource " + name);
        }
    }
    // The set holds addresses, so sixteen inserts shrink to four only if the fonts really share
    // their file objects.
    EXPECT_EQ(files.size(), 4u);
    // The two CJK names are one collection, read at the face fonts.json gives.
    EXPECT_EQ(fresh.locales[2].font->faceIndex(), 2);
    EXPECT_EQ(fresh.locales[3].font->faceIndex(), 0);
}

TEST_F(FontManagerTest, TheLastOfSeveralPresetGroupsWinsWithOneWarning) {
    // "pux-font" is no preset tag and does not count; the other two both match, which is what
    // brings the warning.
    auto* label = control<engine::Label>("Title", {"pux-font", "UI_SM", "UI_LG"});
    LogCapture log;
    manager->pushFont(label);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"PUXFontManager: warning - /root/Title has few groups that "
                                       "match preset tags"});
    EXPECT_EQ(label->getFont("font"), manager->findFont("en_US:UI_LG"));
    // 60 is the UI_LG size for en_US, where UI_SM would have given 36.
    EXPECT_EQ(label->getFont("font")->size, 60);
}

TEST_F(FontManagerTest, AControlInNoPresetGroupKeepsItsFont) {
    // "pux-font" marks a control for a group push but names no preset, so the walk stops at its
    // first step.
    auto* button = control<engine::Button>("BtnPlay", {"pux-font"});
    auto before = button->getFont("font");
    LogCapture log;
    manager->pushFont(button);
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"PUXFontManager: error pushing font to /root/BtnPlay - no preset "
                                       "tags found in node groups"});
    EXPECT_EQ(button->getFont("font"), before);
    // An equal font alone would not show this: the push must not have set an override at all, not
    // even one with the same font.
    EXPECT_FALSE(button->hasFontOverride("font"));
}

// One locale and preset tag, with the size the label's font must end up with, the locale's
// override included.
struct SizeCase {
    const char* locale;
    const char* tag;
    int size;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class FontManagerSizes : public FontManagerTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(FontManagerSizes, TheCurrentLocalePicksTheFont) {
    auto* label = control<engine::Label>("L", {GetParam().tag});
    // Switched after the manager and the label exist: the locale is read when the font is pushed,
    // not when the fonts are made.
    engine::servers().translation.setLocale(GetParam().locale);
    LogCapture log;
    manager->pushFont(label);
    // A push that succeeds logs nothing.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(label->getFont("font")->size, GetParam().size);
}

// "en" is only part of "en_US": the match is on parts of the name.
INSTANTIATE_TEST_SUITE_P(Cases, FontManagerSizes,
                         ::testing::Values(SizeCase{"ru_RU", "UI_XL", 94}, SizeCase{"ja_JP", "UI_SM", 30},
                                           SizeCase{"zh_CN", "UI_MD", 48}, SizeCase{"en", "UI_LG", 60}));

// Two controls cover both starting points: `shown` already has a pushed font, `fresh` still has
// its own. A push that finds no font must leave either as it was, without going back to a default.
TEST_F(FontManagerTest, ALocaleWithoutFontsLeavesEveryControlsFontAsItWas) {
    auto* shown = control<engine::Label>("Shown", {"pux-font", "UI_MD"});
    auto* fresh = control<engine::Button>("Fresh", {"pux-font", "UI_SM"});
    auto own = fresh->getFont("font");
    manager->pushFont(shown);
    engine::servers().translation.setLocale("ja_JP");
    manager->pushFont(shown);
    auto japanese = shown->getFont("font");
    // Asserted first, so that the comparison at the end is with a font that a push really set.
    ASSERT_EQ(japanese, manager->findFont("ja_JP:UI_MD"));

    engine::servers().translation.setLocale("vi_VN");
    LogCapture log;
    // Two lines, one for each control, show that a failure at the first does not end the walk
    // through the group.
    manager->pushFontToGroup("pux-font");
    EXPECT_EQ(log.lines(), (std::vector<std::string>{
                               "PUXFontManager: error - font resource vi_VN:UI_MD not found in fonts pool",
                               "PUXFontManager: error - font resource vi_VN:UI_SM not found in fonts pool"}));
    EXPECT_EQ(shown->getFont("font"), japanese);
    EXPECT_EQ(fresh->getFont("font"), own);
}

TEST_F(FontManagerTest, OnlyPlainLabelsRichTextAndButtonsTakeAFont) {
    auto* check = control<engine::CheckBox>("Tick", {"UI_SM"});
    auto* option = control<engine::OptionButton>("Lang", {"UI_SM"});
    auto* panel = control<engine::Panel>("Box", {"UI_SM"});
    // The list's type is spelled out because the three pointers have different types, from which a
    // plain braced list could not be deduced.
    for (engine::Control* c : std::initializer_list<engine::Control*>{check, option, panel}) {
        auto before = c->getFont("font");
        // A new capture in each round, so the comparison sees just this control's line.
        LogCapture log;
        manager->pushFont(c);
        EXPECT_EQ(log.lines(),
                  std::vector<std::string>{"PUXFontManager: error pushing font to " + c->getPath() +
                                           " - can't push font to class " + std::string(c->kind())});
        EXPECT_EQ(c->getFont("font"), before);
    }
}

TEST_F(FontManagerTest, ARichTextLabelGetsOnlyItsNormalFont) {
    auto* rtl = control<engine::RichTextLabel>("Legal", {"UI_MD"});
    auto bold = rtl->getFont("bold_font");
    manager->pushFont(rtl);
    // The pushed font goes to the slot "normal_font" here, where a label or a button uses "font".
    EXPECT_EQ(rtl->getFont("normal_font"), manager->findFont("en_US:UI_MD"));
    // The flags tell that no override was set; the comparison below tells that the font in use is
    // still the same one.
    EXPECT_FALSE(rtl->hasFontOverride("bold_font"));
    EXPECT_FALSE(rtl->hasFontOverride("italics_font"));
    EXPECT_EQ(rtl->getFont("bold_font"), bold);
}

// Pushing hands out a font from the pool and must not make new ones. Addresses are compared rather
// than values, so a replaced font would show even if it looked the same.
TEST_F(FontManagerTest, APushBuildsNothingAndANullPushOnlyWarns) {
    auto* label = control<engine::Label>("L", {"UI_XL"});
    std::vector<const engine::Font*> pool;
    for (const auto& r : manager->fontResources) {
        pool.push_back(r.font.get());
    }
    LogCapture log;
    manager->pushFont(label);
    manager->pushFont(nullptr);
    // One line for two pushes: the label's was silent, and the null one returned after its
    // warning.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"PUXFontManager: warning - attempt to push font no a Null node"});
    std::vector<const engine::Font*> after;
    for (const auto& r : manager->fontResources) {
        after.push_back(r.font.get());
    }
    EXPECT_EQ(after, pool);
    // UI_XL in en_US is the fourth preset of the first locale: 0 * 4 + 3 = 3.
    EXPECT_EQ(label->getFont("font").get(), pool[3]);
}

// The controls are in no preset group on purpose: each push then logs an error with the control's
// path, and the log becomes a record of the order.
TEST_F(FontManagerTest, PushToGroupGoesInTreeOrder) {
    auto* screen = control<engine::Control>("Screen", {});
    auto first = std::make_unique<engine::Label>("A");
    first->addToGroup("pux-font");
    screen->addChild(std::move(first));
    control<engine::Label>("B", {"pux-font"});
    // Screen was added first; moved to the end, it comes after B. The tree order now differs from
    // the order of creation, so the test can tell the two apart.
    tree.root()->moveChild(screen, -1);
    LogCapture log;
    manager->pushFontToGroup("pux-font");
    ASSERT_EQ(log.lines().size(), 2u);
    // The space after the path ends the name, so a longer path that starts the same way would not
    // match.
    EXPECT_NE(log.lines()[0].find("/root/B "), std::string::npos);
    EXPECT_NE(log.lines()[1].find("/root/Screen/A "), std::string::npos);
}

// The spacing values given, the four that must be stored, and whether the registration complains.
struct SpacingCase {
    std::vector<int> given;
    std::array<int, 4> stored;
    bool message;
};

class FontManagerSpacing : public ::testing::TestWithParam<SpacingCase> {};

TEST_P(FontManagerSpacing, IsPaddedToFourOrReset) {
    engine::resetServers();
    // SKIP leaves the manager without the game's own presets and overrides, so the entries
    // registered here are at index 0.
    PUXFontManager fm(PUXFontManager::CreationSteps::SKIP);
    LogCapture log;
    // The same values go through both registrations, since presets and overrides must keep the
    // same rule.
    fm.registerPreset("UI_T", 10, 1, engine::Color{1, 0, 0, 1}, GetParam().given);
    fm.registerOverride("xx_XX", 1, 0, std::nullopt, GetParam().given);
    ASSERT_EQ(fm.fontPresets.size(), 1u);
    ASSERT_EQ(fm.overrides.size(), 1u);
    EXPECT_EQ(fm.fontPresets[0].spacing, GetParam().stored);
    EXPECT_EQ(fm.overrides[0].spacing, GetParam().stored);
    // Stays empty for the accepted cases, so the comparison at the end also checks that they log
    // nothing.
    std::vector<std::string> expected;
    if (GetParam().message) {
        expected = {
            "PUXFontManager: incorrect spacing args on registering preset UI_T, defaulting to [0,0,0,0]",
            "PUXFontManager: incorrect spacing args on registering override for xx_XX, defaulting to "
            "[0,0,0,0]"};
    }
    EXPECT_EQ(log.lines(), expected);
}

// One to four values are kept and padded with zeros, {5, 6} becoming {5, 6, 0, 0}. Five values are
// not cut to four but reset to zeros as a whole, and an empty list counts as wrong too.
INSTANTIATE_TEST_SUITE_P(Cases, FontManagerSpacing,
                         ::testing::Values(SpacingCase{{5}, {5, 0, 0, 0}, false},
                                           SpacingCase{{5, 6}, {5, 6, 0, 0}, false},
                                           SpacingCase{{5, 6, 7}, {5, 6, 7, 0}, false},
                                           SpacingCase{{5, 6, 7, 8}, {5, 6, 7, 8}, false},
                                           SpacingCase{{1, 2, 3, 4, 5}, {0, 0, 0, 0}, true},
                                           SpacingCase{{}, {0, 0, 0, 0}, true}));

// The second registration of each pair carries other values (another file, 99 for 36, +6 for -6),
// so the checks at the end can tell which of the two was kept.
TEST(FontManagerRegistration, ASecondRegistrationIsRefusedAndTheFirstStays) {
    engine::resetServers();
    PUXFontManager fm(PUXFontManager::CreationSteps::SKIP);
    auto first = std::make_shared<engine::FontData>("a.ttf", 0, "A");
    auto second = std::make_shared<engine::FontData>("b.ttf", 0, "B");
    LogCapture log;
    fm.registerLocale("en_US", first);
    fm.registerLocale("en_US", second);
    fm.registerPreset("UI_SM", 36, 0, {0, 0, 0, 1});
    fm.registerPreset("UI_SM", 99, 0, {0, 0, 0, 1});
    fm.registerOverride("en_US", -6);
    fm.registerOverride("en_US", +6);
    EXPECT_EQ(log.lines(),
              (std::vector<std::string>{
                  "PUXFontManager: failed adding locale en_US - locale already exists",
                  "PUXFontManager: failed adding preset UI_SM - preset already exists",
                  "PUXFontManager: failed adding override for en_US - override already exists"}));
    // Checks that the refused locale left no entry behind; names are unique in the list.
    ASSERT_EQ(fm.locales.size(), 1u);
    EXPECT_EQ(fm.locales[0].font, first);
    EXPECT_EQ(fm.fontPresets[0].size, 36);
    EXPECT_EQ(fm.overrides[0].size, -6);
}

TEST(FontManagerRegistration, OverridesAddToEveryPresetAndMayReplaceTheOutlineColour) {
    engine::resetServers();
    PUXFontManager fm(PUXFontManager::CreationSteps::SKIP);
    auto data = std::make_shared<engine::FontData>("a.ttf", 0, "A");
    fm.registerLocale("aa_AA", data);
    fm.registerLocale("bb_BB", data);
    // Size 20 and outline 2, with spacing for top, bottom, character and space in that order.
    fm.registerPreset("P", 20, 2, {0, 0, 0, 1}, {1, 2, 3, 4});
    fm.registerOverride("bb_BB", 5, 1, engine::Color{1, 0, 0, 1}, {10, 20, 30, 40});
    fm.registerOverride("cc_CC", 100); // no such locale: accepted, unused
    LogCapture log;
    fm.generateFonts();
    fm.generateFonts(); // the pool is rebuilt, not appended to
    // Two locales times one preset. A second run that appended would give 4, and the override for
    // cc_CC makes no font of its own.
    ASSERT_EQ(fm.fontResources.size(), 2u);
    const engine::Font& plain = *fm.fontResources[0].font;
    const engine::Font& changed = *fm.fontResources[1].font;
    // aa_AA has no override, so it shows the preset's bare values and that the change for bb_BB
    // did not spread.
    EXPECT_EQ(std::make_tuple(plain.size, plain.outlineSize, plain.extraSpacingTop, plain.extraSpacingSpace),
              std::make_tuple(20, 2, 1, 4));
    EXPECT_EQ(plain.outlineColor, (engine::Color{0, 0, 0, 1}));
    // Size, outline and spacing are sums: 20 + 5 = 25, 2 + 1 = 3, 1 + 10 = 11 and so on to 4 + 40
    // = 44.
    EXPECT_EQ(std::make_tuple(changed.size, changed.outlineSize, changed.extraSpacingTop,
                              changed.extraSpacingBottom, changed.extraSpacingChar,
                              changed.extraSpacingSpace),
              std::make_tuple(25, 3, 11, 22, 33, 44));
    // The colour is replaced, not added to like the numbers.
    EXPECT_EQ(changed.outlineColor, (engine::Color{1, 0, 0, 1}));
    EXPECT_EQ(fm.fontResources[1].name, "bb_BB:P");
}

} // namespace
