// The versioned save store: loading, repair, get/set and the merge of two
// saved copies, with the exact lines each path prints.

#include "apps/pux-vcsaves/pux_vcsaves.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using nlohmann::json;
using pux::PUXVCSaves;
using Lines = std::vector<std::string>;

namespace {

constexpr std::int64_t NOW = 1700000000;

const char* NULL_WARNING = "PUXVCSaves: warning - attempt to form dictionary from Null";
const char* CORRUPT = "PUXVCSaves: no timestamp found in the data, savefile is corrupt.";
const char* BOTH_VALID = "PUXVCSaves: both dictionaries are valid, resolving...";

// Each test gets a new store with a fixed clock and a log capture. Nothing is registered up front,
// because some tests need an empty store or entries of their own.
class SaveStore : public ::testing::Test {
protected:
    SaveStore() {
        store.setTimeSource([] { return NOW; });
    }

    // A small store shaped like a game's: a text, numbers, a flag, a list.
    void registerSample() {
        // The order matters to tests that compare whole logs: entries missing from both copies of
        // a merge are reported in the order registered here.
        store.registerEntry("name", "cat");
        store.registerEntry("volume", 1);
        store.registerEntry("best", 0, PUXVCSaves::HIGHEST);
        store.registerEntry("seen", false);
        // The only list in the sample, and the only entry whose absence loadGameData reports.
        // Tests that expect an empty log therefore store a full slots list.
        store.registerEntry("slots", json::array({0, 0, 0}), PUXVCSaves::HIGHEST);
    }

    engine::LogCapture log;
    PUXVCSaves store;
};

TEST_F(SaveStore, FirstLaunchGivesEveryDefaultAndNoTimestampUntilSaved) {
    registerSample();
    store.loadGameData("");
    EXPECT_EQ(log.lines(), (Lines{NULL_WARNING, "PUXVCSaves: dict has no slots, defaulting"}));
    EXPECT_EQ(store.getDictionary(),
              json::parse(R"({"name":"cat","volume":1,"best":0,"seen":false,"slots":[0,0,0]})"));

    // formJsonSave puts the stamp into the returned text and into the live values as well, so the
    // key that was absent from the dictionary above can be read afterwards.
    const json saved = json::parse(store.formJsonSave());
    EXPECT_EQ(saved["vcs_timestamp"], NOW);
    EXPECT_EQ(store.getKeyValue("vcs_timestamp"), NOW);
}

// Only the last text holds values that could leak into the store (dog, 0.5 and [1, 2, 3]). Without
// a stamp they must be ignored in favour of cat, 1 and [0, 0, 0].
TEST_F(SaveStore, UnusableTextGivesEveryDefault) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {"", NULL_WARNING},
        {"{}", NULL_WARNING},
        {"null", NULL_WARNING},
        {"{\"vcs_timestamp\": 5", NULL_WARNING}, // cut short
        {"not json at all", NULL_WARNING},
        {"[1, 2, 3]", NULL_WARNING},
        {"42", NULL_WARNING},
        {R"({"name":"dog","volume":0.5,"slots":[1,2,3]})", CORRUPT}, // well formed, no stamp
    };
    registerSample();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        log.clear();
        store.loadGameData(c.text);
        // front() on an empty vector is undefined, so the test stops here when nothing was logged.
        // Only the first line is compared, because defaulting the list can log a further one.
        ASSERT_FALSE(log.lines().empty());
        EXPECT_EQ(log.lines().front(), c.message);
        EXPECT_EQ(store.getKeyValue("name"), "cat");
        EXPECT_EQ(store.getKeyValue("volume"), 1);
        EXPECT_EQ(store.getKeyValue("slots"), json::array({0, 0, 0}));
        EXPECT_FALSE(store.getDictionary().contains("vcs_timestamp"));
    }
}

// The registered entries decide which keys a load takes over, so with none registered even a
// stamped, well formed copy contributes nothing.
TEST_F(SaveStore, LoadingBeforeRegistrationLeavesTheStoreEmpty) {
    store.loadGameData(R"({"vcs_timestamp":1,"name":"dog"})");
    EXPECT_EQ(log.lines(),
              (Lines{"PUXVCSaves: warning - attempt to form dictionary without registered entries.",
                     "PUXVCSaves: Load savefiles only AFTER registering entries!"}));
    EXPECT_TRUE(store.getDictionary().empty());

    log.clear();
    EXPECT_EQ(store.getKeyValue("name"), nullptr);
    EXPECT_EQ(log.lines(),
              (Lines{"PUXVCSaves: no value \"name\" found on getKeyValue() attempt, returning null"}));
}

TEST_F(SaveStore, UnregisteredKeysVanishFromTheLiveValuesAndTheNextSave) {
    registerSample();
    store.loadGameData(R"({"vcs_timestamp":1,"name":"dog","stray":7,"slots":[1,2,3]})");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_FALSE(store.getDictionary().contains("stray"));
    EXPECT_EQ(store.getKeyValue("name"), "dog");
    // The stamp of the copy is not carried into the live values.
    EXPECT_FALSE(store.getDictionary().contains("vcs_timestamp"));
    EXPECT_FALSE(json::parse(store.formJsonSave()).contains("stray"));
}

// The default is the base and stored elements replace it by position: [7] over [1, 2, 3] gives [7,
// 2, 3]. Only a missing key is logged; a short list, an empty one or a value of another kind is
// repaired silently.
TEST_F(SaveStore, StoredListsAreRepairedOnTheirDefault) {
    struct Case {
        const char* stored; // the member as it is in the text, or nullptr when missing
        json expected;
        bool missingMessage;
    };
    const Case cases[] = {
        {"[7]", json::array({7, 2, 3}), false},
        {"[7, 8, 9]", json::array({7, 8, 9}), false},
        {nullptr, json::array({1, 2, 3}), true},
        // Longer than the default: nothing stored is thrown away.
        {"[7, 8, 9, 10]", json::array({7, 8, 9, 10}), false},
        // Not a list: read as an empty list, so the default.
        {"5", json::array({1, 2, 3}), false},
        {"[]", json::array({1, 2, 3}), false},
    };
    // Registered once for all cases, so a load must not write into the registered default: after
    // [7, 8, 9, 10] a stored 5 still has to give [1, 2, 3].
    store.registerEntry("list", json::array({1, 2, 3}));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "missing");
        log.clear();
        // The text is put together by hand so that the member can be left out altogether. The
        // stamp has to be there, since a copy without it would be rejected before its list is
        // looked at.
        const std::string text = std::string(R"({"vcs_timestamp":1)") +
                                 (c.stored ? std::string(R"(,"list":)") + c.stored : "") + "}";
        store.loadGameData(text);
        EXPECT_EQ(store.getKeyValue("list"), c.expected);
        EXPECT_EQ(log.contains("PUXVCSaves: dict has no list, defaulting"), c.missingMessage);
    }
}

TEST_F(SaveStore, OtherEntriesKeepWhatIsStoredAndDefaultSilently) {
    registerSample();
    store.loadGameData(R"({"vcs_timestamp":1,"volume":"loud","best":[1],"slots":[0,0,0]})");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(store.getKeyValue("volume"), "loud");
    EXPECT_EQ(store.getKeyValue("name"), "cat");
    EXPECT_EQ(store.getKeyValue("seen"), false);
    // Typed reads see the entry's default where the stored kind does not fit.
    EXPECT_EQ(store.getNumberValue("volume"), 1.0);
    EXPECT_EQ(store.getNumberValue("best"), 0.0);
    EXPECT_EQ(store.getTextValue("name"), "cat");
    // seen took its default false, which is a flag, so the true passed as a fallback must not be
    // used.
    EXPECT_FALSE(store.getBoolValue("seen", true));
    EXPECT_TRUE(store.getBoolValue("slots", true)); // neither value nor default is a flag
}

TEST_F(SaveStore, SetChangesOnlyKeysTheStoreHolds) {
    registerSample();
    store.loadGameData(R"({"vcs_timestamp":1,"slots":[0,0,0]})");
    store.setKeyValue("volume", 0.25);
    // ghost has no entry, so the call logs and changes nothing; adding it would put an
    // unregistered key into the next save.
    store.setKeyValue("ghost", 3);
    EXPECT_EQ(log.lines(),
              (Lines{"PUXVCSaves no value \"ghost\" found on setKeyValue() attempt, did nothing"}));
    const json saved = json::parse(store.formJsonSave());
    EXPECT_EQ(saved["volume"], 0.25);
    EXPECT_FALSE(saved.contains("ghost"));

    // What a save gives, a load takes back unchanged.
    PUXVCSaves again;
    // This second store knows only volume, so the other saved keys are dropped. 0.25 differs from
    // the default 1, which shows that the value came from the text.
    again.registerEntry("volume", 1);
    again.loadGameData(saved.dump());
    EXPECT_EQ(again.getKeyValue("volume"), 0.25);
}

TEST_F(SaveStore, AKeyRegisteredTwiceTakesTheLaterDefaultAndRule) {
    store.registerEntry("k", 1, PUXVCSaves::LOWEST);
    store.registerEntry("k", 2, PUXVCSaves::HIGHEST);
    store.loadGameData(R"({"vcs_timestamp":1})");
    EXPECT_EQ(store.getKeyValue("k"), 2);

    // Equal stamps and different values leave the choice to the rule: HIGHEST gives 9, while the
    // replaced LOWEST would give 5.
    store.resolveAndLoad(R"({"vcs_timestamp":1,"k":5})", R"({"vcs_timestamp":1,"k":9})");
    EXPECT_EQ(store.getKeyValue("k"), 9);
    // Both registrations are walked: each logs its own resolution.
    EXPECT_EQ(std::count(log.lines().begin(), log.lines().end(), "PUXVCSaves: resolved delta for key \"k\""),
              2);
}

// One entry, two saved copies, the merged value and whether it was resolved.
struct MergeCase {
    // Becomes the suffix of the generated test name, so it must be unique and made of letters,
    // digits or underscores.
    const char* name;
    json defaultValue;
    pux::VCSRule rule;
    std::int64_t stampOne;
    json one;
    std::int64_t stampTwo;
    json two;
    json expected;
    // False where two plain values count as equal, since the merge then prints no resolution line.
    // Lists are reported even when they are identical.
    bool resolved;
};

// Needs no fixed clock: the merge of two stamped copies leaves no stamp in the live values, and
// the exact comparison in the test relies on that.
class SaveStoreMerge : public ::testing::TestWithParam<MergeCase> {};

TEST_P(SaveStoreMerge, PicksByTheEntryRule) {
    const MergeCase& c = GetParam();
    engine::LogCapture log;
    PUXVCSaves store;
    store.registerEntry("v", c.defaultValue, c.rule);
    // Both copies go through dump and parse, so the merge sees what a file would hold. A real 1.0
    // is written as 1.0 and stays a different type from the whole number 1.
    json one = {{"vcs_timestamp", c.stampOne}, {"v", c.one}};
    json two = {{"vcs_timestamp", c.stampTwo}, {"v", c.two}};
    store.resolveAndLoad(one.dump(), two.dump());
    EXPECT_EQ(store.getDictionary(), json({{"v", c.expected}}));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().front(), BOTH_VALID);
    EXPECT_EQ(log.contains("PUXVCSaves: resolved delta for key \"v\""), c.resolved);
}

// List default for the merges. Lists are merged position by position, and a position held by one
// copy alone is taken from it: LOWEST of [5, 1, 7] and [3, 4] is [3, 1, 7], whereas padding with
// this default would put 0 at the end. A position in neither copy comes from here, so [1] and [1]
// give [1, 0, 0].
const json ZEROS = json::array({0, 0, 0});

// With equal stamps RECENT takes the second copy and OLDEST the first. Texts are ranked by their
// length in characters, and equal lengths go to the second copy under HIGHEST and LOWEST alike. 日本
// has two characters but six bytes in UTF-8, so LOWEST prefers it to abc, which a byte count would
// not. RECENT works per position too: a newer [9, 9] over [1, 2, 3] leaves the older 3 at the end.
INSTANTIATE_TEST_SUITE_P(
    Cases, SaveStoreMerge,
    ::testing::Values(
        MergeCase{"RecentSameSecondTakesSecond", 0, pux::RECENT, 10, 1, 10, 2, 2, true},
        MergeCase{"OldestSameSecondTakesFirst", 0, pux::OLDEST, 10, 1, 10, 2, 1, true},
        MergeCase{"RecentFirstNewer", 0, pux::RECENT, 11, 1, 10, 2, 1, true},
        MergeCase{"OldestFirstNewer", 0, pux::OLDEST, 11, 1, 10, 2, 2, true},
        MergeCase{"HighestNumbers", 0, pux::HIGHEST, 1, 5, 2, 3, 5, true},
        MergeCase{"LowestNumbers", 0, pux::LOWEST, 1, 5, 2, 3, 3, true},
        MergeCase{"WholeAndRealCompareByValue", 0, pux::HIGHEST, 1, 0.5, 2, 1, 1, true},
        MergeCase{"EqualWholeAndRealAreEqual", 0, pux::RECENT, 2, 1.0, 1, 1, 1.0, false},
        MergeCase{"HighestTextsOfEqualLengthTakeSecond", "", pux::HIGHEST, 1, "abc", 2, "xyz", "xyz", true},
        MergeCase{"LowestTextsOfEqualLengthTakeSecond", "", pux::LOWEST, 1, "abc", 2, "xyz", "xyz", true},
        MergeCase{"HighestTextsByLength", "", pux::HIGHEST, 1, "zz", 2, "aaa", "aaa", true},
        MergeCase{"LowestTextsCountCharactersNotBytes", "", pux::LOWEST, 1, "日本", 2, "abc", "日本", true},
        MergeCase{"HighestList", ZEROS, pux::HIGHEST, 1, json::array({5, 1, 7}), 2, json::array({3, 4}),
                  json::array({5, 4, 7}), true},
        MergeCase{"LowestList", ZEROS, pux::LOWEST, 1, json::array({5, 1, 7}), 2, json::array({3, 4}),
                  json::array({3, 1, 7}), true},
        MergeCase{"RecentListFirstNewer", ZEROS, pux::RECENT, 2, json::array({1, 2, 3}), 1,
                  json::array({9, 9}), json::array({1, 2, 3}), true},
        MergeCase{"RecentListSecondNewer", ZEROS, pux::RECENT, 1, json::array({1, 2, 3}), 2,
                  json::array({9, 9}), json::array({9, 9, 3}), true},
        MergeCase{"RecentListSameSecond", ZEROS, pux::RECENT, 1, json::array({1, 2, 3}), 1,
                  json::array({9, 9}), json::array({9, 9, 3}), true},
        MergeCase{"EqualListsAreStillResolved", ZEROS, pux::RECENT, 1, json::array({1}), 1, json::array({1}),
                  json::array({1, 0, 0}), true},
        MergeCase{"ListsLongerThanTheDefaultKeepTheirTail", json::array({0}), pux::HIGHEST, 1,
                  json::array({1, 5}), 2, json::array({2}), json::array({2, 5}), true},
        // Values of different kinds: the one of the default's kind wins.
        MergeCase{"HighestNumberBeatsAList", 0, pux::HIGHEST, 1, 3, 2, json::array({9}), 3, true},
        MergeCase{"LowestNumberBeatsAText", 0, pux::LOWEST, 1, "x", 2, 4, 4, true},
        MergeCase{"ListEntryHoldingANumberCountsAsEmpty", ZEROS, pux::HIGHEST, 1, 7, 2, json::array({1, 2}),
                  json::array({1, 2, 0}), true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SaveStore, MergeWithOneUnusableCopyRebuildsFromTheOther) {
    registerSample();
    const char* usable = R"({"vcs_timestamp":5,"name":"dog","slots":[4,4,4],"best":2})";
    for (bool usableFirst : {true, false}) {
        SCOPED_TRACE(usableFirst);
        log.clear();
        // Its best of 3 is higher than the usable copy's 2, yet 2 must survive under HIGHEST: an
        // unstamped copy takes no part in the comparison.
        const char* broken = R"({"name":"wolf","best":3})"; // no stamp
        if (usableFirst) {
            store.resolveAndLoad(usable, broken);
        } else {
            store.resolveAndLoad(broken, usable);
        }
        const std::string which = usableFirst ? "2nd dictionary is invalid, scanning 1st for errors"
                                              : "1st dictionary is invalid, scanning 2nd for errors";
        EXPECT_EQ(log.lines(), (Lines{CORRUPT, "PUXVCSaves: error on deltas resolving - " + which}));
        // The kept copy is completed as in a plain load, so volume and seen take their defaults
        // without a log line.
        EXPECT_EQ(store.getDictionary(),
                  json::parse(R"({"name":"dog","volume":1,"best":2,"seen":false,"slots":[4,4,4]})"));
    }
}

TEST_F(SaveStore, MergeOfTwoUnusableCopiesDefaultsAllAndStamps) {
    registerSample();
    store.resolveAndLoad("", "garbage");
    EXPECT_EQ(
        log.lines(),
        (Lines{
            NULL_WARNING, NULL_WARNING,
            "PUXVCSaves: error on deltas resolving - both dictionaries are empty, defaulting all entries"}));
    // Unlike loadGameData on unusable text, this path stamps the live values with the current time
    // at once, without waiting for a save.
    EXPECT_EQ(
        store.getDictionary(),
        json::parse(R"({"name":"cat","volume":1,"best":0,"seen":false,"slots":[0,0,0],"vcs_timestamp":)" +
                    std::to_string(NOW) + "}"));
}

TEST_F(SaveStore, MergeTakesKeysOfOneCopyAsStoredAndDefaultsKeysOfNeither) {
    registerSample();
    // slots is only in the older copy and volume only in the newer one, and both are taken: a
    // missing key does not compete with a stored value.
    store.resolveAndLoad(R"({"vcs_timestamp":1,"slots":[1]})", R"({"vcs_timestamp":2,"volume":0.5})");
    EXPECT_EQ(log.lines(),
              (Lines{BOTH_VALID, "PUXVCSaves: no dictionaries had key \"name\", defaulting to \"cat\"",
                     "PUXVCSaves: no dictionaries had key \"best\", defaulting to \"0\"",
                     "PUXVCSaves: no dictionaries had key \"seen\", defaulting to \"false\""}));
    // A list found in one copy only is taken as stored, not repaired.
    EXPECT_EQ(store.getDictionary(),
              json::parse(R"({"name":"cat","volume":0.5,"best":0,"seen":false,"slots":[1]})"));
}

} // namespace
