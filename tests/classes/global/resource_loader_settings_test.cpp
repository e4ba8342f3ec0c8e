// The director's settings: the save file and its key, the language at start,
// the volume mapping, values of the wrong kind, the privacy flags.

#include "classes/global/resource_loader.h"

#include "classes/global/resource_loader_test_scenes.h"
#include "classes/support/privacy_cases.h"

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>

using nlohmann::json;
using tumblepaw::ResourceLoader;
namespace fs = std::filesystem;

namespace {

// The launches and the helpers that read and write the save share these words by default, since
// the file's key is their SHA-256. A test that needs a foreign file passes other words.
const char* const PASS = "tests_words_for_a_save";

// One run of the game's start, up to the director's boot, in a user folder
// that outlives the run.
class Launch {
public:
    // The user folder and the system's locale are set before the director is added, because it
    // boots while it enters the tree: the tests check the language and the log right after this
    // constructor.
    Launch(const fs::path& userDir, const std::string& systemLocale, const std::string& passphrase = PASS) {
        // Drops the locale, bus volumes and other server state of an earlier launch, so what
        // carries over between two launches is what lies in the user folder.
        engine::resetServers();
        engine::servers().storage.setUserDir(userDir);
        engine::servers().translation.setLocale(systemLocale);
        tree = std::make_unique<engine::SceneTree>();
        // The store goes into the tree ahead of the director, which loads the save into it during
        // its boot.
        store = tree->root()->addChild(std::make_unique<pux::PUXVCSaves>());
        loader = tree->root()->addChild(std::make_unique<ResourceLoader>(passphrase));
    }

    engine::SceneTree& theTree() { return *tree; }

    std::unique_ptr<engine::SceneTree> tree;
    // Both pointers refer to nodes the tree owns, so they are good for as long as this Launch
    // lives.
    pux::PUXVCSaves* store = nullptr;
    ResourceLoader* loader = nullptr;
};

// Gives each test an empty user folder. Launches are made inside the test bodies, so a test can
// prepare a save file first or start the game several times on the same folder.
class DirectorSettings : public ::testing::Test {
protected:
    DirectorSettings() {
        // The process id and the test's name keep tests that run at the same time out of each
        // other's folders.
        userDir =
            fs::temp_directory_path() / ("tumblepaw_settings_" + std::to_string(::getpid()) + "_" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(userDir);
        fs::create_directories(userDir);
    }
    // The launches are local to the test bodies and are gone by now. The servers are shared by the
    // whole process, so they are reset for the next test.
    ~DirectorSettings() override {
        fs::remove_all(userDir);
        engine::resetServers();
    }

    fs::path savefile() const { return userDir / "tumblepaw_data.save"; }
    // Reads the file from disk and not from the store, so it shows what was really written. An
    // empty text would make the parser throw; it becomes a null value, which the pass phrase test
    // looks for.
    json savedText(const std::string& passphrase = PASS) const {
        const std::string text = engine::EncryptedFile::read(savefile(), engine::sha256(passphrase));
        return text.empty() ? json() : json::parse(text);
    }
    // Writes the content as given and adds no stamp, so a test that wants its save accepted puts
    // vcs_timestamp in itself. ASSERT_TRUE needs a function that returns void.
    void writeSave(const json& content, const std::string& passphrase = PASS) const {
        ASSERT_TRUE(engine::EncryptedFile::write(savefile(), content.dump(), engine::sha256(passphrase)));
    }
    // Looks the bus up in the current audio server at each call, as every Launch resets the
    // servers.
    static int bus(const char* name) { return engine::servers().audio.busIndex(name); }

    BootScenes scenes;
    // Diagnostics are collected next to the ordinary lines because the damaged files test compares
    // them. The capture spans all launches of a test, so loops clear it before each case.
    engine::LogCapture log{engine::LogCapture::Collect::LinesAndDiagnostics};
    fs::path userDir;
};

TEST_F(DirectorSettings, FirstLaunchTakesTheLanguageFromTheSystemAndCreatesTheFile) {
    struct Case {
        const char* system;
        const char* locale;
        const char* shownAs;
    };
    // The language decides, not the region: ru_UA becomes ru_RU and zh_TW becomes zh_CN.
    // Portuguese and Vietnamese systems get en_US, although a saved vi_VN is applied in the next
    // test.
    const Case cases[] = {
        {"ru_UA", "ru_RU", "ResourceLoader: locale is Russian (Russia)"},
        {"pt_BR", "en_US", "ResourceLoader: locale is English (United States)"},
        {"vi_VN", "en_US", "ResourceLoader: locale is English (United States)"},
        {"zh_TW", "zh_CN", "ResourceLoader: locale is Chinese (China)"},
        {"ja_JP", "ja_JP", "ResourceLoader: locale is Japanese (Japan)"},
        {"en_GB", "en_US", "ResourceLoader: locale is English (United States)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.system);
        // Makes every pass a first launch; the launch of the pass before has created the file. On
        // the first pass there is nothing to remove, which is no error.
        fs::remove(savefile());
        log.clear();
        Launch launch(userDir, c.system);
        EXPECT_EQ(engine::servers().translation.getLocale(), c.locale);
        EXPECT_EQ(launch.store->getKeyValue("locale"), c.locale);
        EXPECT_TRUE(log.contains("ResourceLoader: loading attempt - no savefile found"));
        EXPECT_TRUE(log.contains("PUXVCSaves: warning - attempt to form dictionary from Null"));
        EXPECT_TRUE(log.contains(c.shownAs));
        for (const char* name : {"MUS", "SFX"}) {
            EXPECT_FALSE(engine::servers().audio.isBusMute(bus(name)));
            EXPECT_EQ(engine::servers().audio.busVolumeDb(bus(name)), 0.0);
        }
        // Nothing was changed after the boot, so these values on disk show that the start itself
        // writes the defaults out.
        const json saved = savedText();
        EXPECT_EQ(saved["locale"], c.locale);
        EXPECT_EQ(saved["scrollspeed"], 0.4);
        EXPECT_EQ(saved["user_age"], 16);
        EXPECT_EQ(saved["passed_tutorial"], false);
        EXPECT_TRUE(saved["vcs_timestamp"].is_number_integer());
    }
}

TEST_F(DirectorSettings, TheSavedLanguageWinsOverTheSystem) {
    // Vietnamese has no fonts of its own; it is applied all the same.
    for (const char* saved : {"ja_JP", "vi_VN"}) {
        SCOPED_TRACE(saved);
        log.clear();
        // The stamp's value does not matter here, but it has to be there: a save without one
        // counts as corrupt.
        writeSave({{"vcs_timestamp", 5}, {"locale", saved}});
        // The system's language differs from both saved ones, so a match below can only come from
        // the file.
        Launch launch(userDir, "en_US");
        EXPECT_TRUE(log.contains("ResourceLoader: loading attempt - savefile found"));
        EXPECT_EQ(engine::servers().translation.getLocale(), saved);
        EXPECT_TRUE(
            log.contains("ResourceLoader: locale is " + engine::TranslationServer::localeName(saved)));
    }
    // The log was cleared at the start of each pass, so it holds the lines of the last one, vi_VN.
    EXPECT_TRUE(log.contains("ResourceLoader: locale is Vietnamese (Vietnam)"));
}

// The expected volume is (fraction - 1) * 15 dB: 0.1 gives -13.5, 0.5 gives -7.5 and 1 gives 0. A
// fraction of 4 counts as 1, and -1 counts as 0, which mutes the bus.
TEST_F(DirectorSettings, VolumeFractionsMapOntoFifteenDecibels) {
    struct Case {
        double fraction;
        bool muted;
        double db;
    };
    // A muted bus keeps the volume it had (-3 dB here).
    const Case cases[] = {{0.0, true, -3.0},
                          {0.1, false, -13.5},
                          {0.5, false, -7.5},
                          {1.0, false, 0.0},
                          // An edited save must neither amplify nor go below silence.
                          {4.0, false, 0.0},
                          {-1.0, true, -3.0}};
    Launch launch(userDir, "en_US");
    engine::AudioServer& audio = engine::servers().audio;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fraction);
        // Every case starts unmuted at -3 dB, so neither the mute nor the volume of the case
        // before can pass for this one's result.
        audio.setBusMute(bus("SFX"), false);
        audio.setBusVolumeDb(bus("SFX"), -3.0);
        launch.loader->applyBusVolume("SFX", c.fraction);
        EXPECT_EQ(audio.isBusMute(bus("SFX")), c.muted);
        EXPECT_DOUBLE_EQ(audio.busVolumeDb(bus("SFX")), c.db);
    }
}

TEST_F(DirectorSettings, MutedMusicAtStartUnmutesWhenTheSliderMoves) {
    // The music's 0 is a whole number and the effects' 0.5 a fraction; both kinds of number are
    // taken as volumes.
    writeSave({{"vcs_timestamp", 5}, {"bgm_volume", 0}, {"sfx_volume", 0.5}});
    Launch launch(userDir, "en_US");
    engine::AudioServer& audio = engine::servers().audio;
    EXPECT_TRUE(audio.isBusMute(bus("MUS")));
    EXPECT_DOUBLE_EQ(audio.busVolumeDb(bus("SFX")), -7.5);

    // One call does three things that are checked below: it lifts the mute, sets the volume to
    // (0.5 - 1) * 15 = -7.5 dB and writes the save file.
    launch.loader->volumeChange(ResourceLoader::VolumeKind::MUSIC, 0.5);
    EXPECT_FALSE(audio.isBusMute(bus("MUS")));
    EXPECT_DOUBLE_EQ(audio.busVolumeDb(bus("MUS")), -7.5);
    EXPECT_EQ(savedText()["bgm_volume"], 0.5);
}

TEST_F(DirectorSettings, ValuesOfTheWrongKindReadAsTheirDefaults) {
    // The stamp is valid, so the file as a whole is accepted and each wrong value has to fall back
    // by itself.
    writeSave({{"vcs_timestamp", 5},
               {"locale", "xx\nResourceLoader: fake line"},
               {"bgm_volume", "loud"},
               {"sfx_volume", json::array({1})},
               {"age_consent_asked", "yes"},
               {"user_age", "old"}});
    Launch launch(userDir, "ru_RU");
    engine::AudioServer& audio = engine::servers().audio;
    // An unusable saved language is replaced by the system's, as on a first launch; ru_RU tells
    // this apart from a plain en_US.
    EXPECT_EQ(engine::servers().translation.getLocale(), "ru_RU");
    EXPECT_FALSE(audio.isBusMute(bus("MUS")));
    EXPECT_EQ(audio.busVolumeDb(bus("MUS")), 0.0);
    EXPECT_EQ(audio.busVolumeDb(bus("SFX")), 0.0);
    // Not a confirmed consent, so the game asks again.
    EXPECT_TRUE(log.contains("ResourceLoader: asking for data consent and age confirmation"));
}

TEST_F(DirectorSettings, AnotherPassPhraseStartsFromDefaultsAndKeepsTheOldFileAside) {
    writeSave({{"vcs_timestamp", 5}, {"locale", "ja_JP"}, {"passed_tutorial", true}},
              "some_other_build_words");
    {
        Launch launch(userDir, "en_US");
        // The line reports that the file exists, and is logged even though the file cannot be read
        // with these words.
        EXPECT_TRUE(log.contains("ResourceLoader: loading attempt - savefile found"));
        // The old file says true, so false shows that nothing of it reached the store.
        EXPECT_EQ(launch.store->getKeyValue("passed_tutorial"), false);
        EXPECT_EQ(engine::servers().translation.getLocale(), "en_US");
    }
    // The file now reads under this build's words only; the old one is kept
    // aside whole.
    EXPECT_EQ(savedText()["locale"], "en_US");
    // The start has already written a new file under the current words, so the old ones give no
    // text.
    EXPECT_TRUE(savedText("some_other_build_words").is_null());
    // The copy still opens with the words it was written with, so it was moved aside as it was and
    // not encrypted anew.
    const std::string kept = engine::EncryptedFile::read(userDir / "tumblepaw_data.save.bak",
                                                         engine::sha256("some_other_build_words"));
    ASSERT_FALSE(kept.empty());
    EXPECT_EQ(json::parse(kept)["passed_tutorial"], true);
}

TEST_F(DirectorSettings, DamagedFilesAreKeptAsideByteForByte) {
    const auto readBytes = [](const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Changes a single bit in the middle, so the length and the beginning of the file stay right.
    const auto flipOneByte = [](std::string& bytes) { bytes[bytes.size() / 2] ^= 0x01; };
    const auto cutShort = [](std::string& bytes) { bytes.resize(bytes.size() - 5); };
    const auto replaceAll = [](std::string& bytes) { bytes = "not a save file at all"; };
    // Each lambda has a type of its own; std::function gives them a common one to sit in an array.
    const std::function<void(std::string&)> damages[] = {flipOneByte, cutShort, replaceAll};
    // An older copy kept aside is replaced.
    std::ofstream(userDir / "tumblepaw_data.save.bak") << "older";
    for (const auto& damage : damages) {
        log.clear();
        // Each pass begins with a whole save, in place of the one the launch before wrote. On
        // later passes the copy kept aside by the previous pass is the older one to be replaced.
        writeSave({{"vcs_timestamp", 5}, {"passed_tutorial", true}});
        std::string bytes = readBytes(savefile());
        // The damage is done in memory and then written out, so bytes stays at hand to compare
        // with the copy.
        damage(bytes);
        std::ofstream(savefile(), std::ios::binary | std::ios::trunc) << bytes;
        // A copy brought back from elsewhere may be readable by everyone;
        // the copy kept aside holds the player's data all the same.
        fs::permissions(savefile(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                        fs::perms::others_read);

        Launch launch(userDir, "en_US");
        EXPECT_TRUE(log.contains("ResourceLoader: loading attempt - savefile found"));
        EXPECT_EQ(launch.store->getKeyValue("passed_tutorial"), false);
        EXPECT_EQ(readBytes(userDir / "tumblepaw_data.save.bak"), bytes);
        struct stat kept {};
        ASSERT_EQ(::stat((userDir / "tumblepaw_data.save.bak").c_str(), &kept), 0);
        // The damaged file was set to 0644 above. A plain rename would have carried that mode
        // over, so the copy must have been narrowed to its owner.
        EXPECT_EQ(kept.st_mode & 0777, 0600u);
        // The whole list is compared: one diagnostic for each damaged file and no other.
        EXPECT_EQ(
            log.diagnostics(),
            std::vector<std::string>{"ResourceLoader: the save file does not decrypt with this build's key; "
                                     "it is kept as tumblepaw_data.save.bak and the game starts from its "
                                     "defaults"});
        EXPECT_TRUE(savedText().contains("vcs_timestamp"));
    }
}

TEST_F(DirectorSettings, AReadableSaveIsNotKeptAside) {
    writeSave({{"vcs_timestamp", 5}});
    Launch launch(userDir, "en_US");
    // The copy is made for a file that cannot be used, not at every start.
    EXPECT_FALSE(fs::exists(userDir / "tumblepaw_data.save.bak"));
}

TEST_F(DirectorSettings, ASaveWithoutTimestampIsKeptAsideAndReplaced) {
    // This file decrypts well; the missing stamp alone makes it unusable, and its ja_JP is not
    // taken over either.
    writeSave({{"locale", "ja_JP"}});
    Launch launch(userDir, "en_US");
    EXPECT_TRUE(log.contains("PUXVCSaves: no timestamp found in the data, savefile is corrupt."));
    EXPECT_EQ(engine::servers().translation.getLocale(), "en_US");
    EXPECT_TRUE(fs::exists(userDir / "tumblepaw_data.save.bak"));
    EXPECT_TRUE(savedText().contains("vcs_timestamp"));
}

TEST_F(DirectorSettings, EveryStartRewritesTheFileOwnerOnly) {
    writeSave({{"vcs_timestamp", 5}, {"locale", "ja_JP"}});
    // Taken before the launch and compared with "at least", because the stamp may fall within the
    // same second. The old stamp of 5 would fail.
    const std::int64_t before = engine::servers().os.unixTime();
    Launch launch(userDir, "en_US");
    const json saved = savedText();
    EXPECT_GE(saved["vcs_timestamp"].get<std::int64_t>(), before);
    EXPECT_EQ(saved["locale"], "ja_JP");
    struct stat info {};
    ASSERT_EQ(::stat(savefile().c_str(), &info), 0);
    // The mask 077 covers the bits of the group and of others, so none of them may be set.
    EXPECT_EQ(info.st_mode & 077, 0u);
}

TEST_F(DirectorSettings, AWriteCutShortLeavesThePreviousSaveWhole) {
    writeSave({{"vcs_timestamp", 5}, {"locale", "ja_JP"}});
    // A crash in the middle of a save leaves its half-written temporary file.
    std::ofstream(userDir / "tumblepaw_data.save.tmp", std::ios::binary) << "TPE1 half of a sav";
    Launch launch(userDir, "en_US");
    // The language comes from the real save file; the half-written one is not read as a save.
    EXPECT_EQ(engine::servers().translation.getLocale(), "ja_JP");
    launch.loader->volumeChange(ResourceLoader::VolumeKind::EFFECTS, 0.25);
    EXPECT_EQ(savedText()["sfx_volume"], 0.25);
    // A successful save leaves nothing at the staging path, even when an old file was lying there.
    EXPECT_FALSE(fs::exists(userDir / "tumblepaw_data.save.tmp"));
}

TEST_F(DirectorSettings, AWriteThatCannotHappenKeepsTheGameGoingAndSaysSoOnce) {
    Launch launch(userDir, "en_US");
    EXPECT_FALSE(launch.loader->saveFailing());
    // Something the save cannot remove sits where it stages its text: the
    // save fails, the store keeps the value and the old file stays. The
    // first failure says so in one line, the ones after it say nothing more.
    fs::create_directories(userDir / "tumblepaw_data.save.tmp" / "blocker");
    log.clear();
    launch.loader->volumeChange(ResourceLoader::VolumeKind::EFFECTS, 0.25);
    launch.loader->volumeChange(ResourceLoader::VolumeKind::EFFECTS, 0.5);
    // Both changes failed to save, yet there is a single line.
    ASSERT_EQ(log.lines().size(), 1u);
    // rfind with position 0 checks how the line begins. What follows the bracket is left open,
    // since the reason can differ between systems.
    EXPECT_EQ(log.lines()[0].rfind("ResourceLoader: saving attempt - savefile " + savefile().string() +
                                       " cannot be written (",
                                   0),
              0u)
        << log.lines()[0];
    EXPECT_TRUE(launch.loader->saveFailing());
    EXPECT_EQ(launch.store->getKeyValue("sfx_volume"), 0.5);
    // The file still holds the 1 that the start wrote, while the store already has 0.5.
    EXPECT_EQ(savedText()["sfx_volume"], 1);
    // Once the way is clear the next save writes, and says that once too.
    fs::remove_all(userDir / "tumblepaw_data.save.tmp");
    log.clear();
    launch.loader->volumeChange(ResourceLoader::VolumeKind::EFFECTS, 0.75);
    launch.loader->volumeChange(ResourceLoader::VolumeKind::EFFECTS, 0.8);
    // Two saves succeed here, but only the first follows a failure and is reported.
    EXPECT_EQ(log.lines(),
              std::vector<std::string>{"ResourceLoader: saving attempt - savefile written again"});
    EXPECT_FALSE(launch.loader->saveFailing());
    EXPECT_EQ(savedText()["sfx_volume"], 0.8);
}

TEST_F(DirectorSettings, PrivacyFlagsFollowTheSavedAgeAndConsent) {
    for (const tumblepaw::testing::PrivacyCase& c : tumblepaw::testing::PRIVACY_CASES) {
        SCOPED_TRACE(c.age);
        log.clear();
        // With age_consent_asked set to true, the director passes the saved age and consent on to
        // the service instead of asking.
        writeSave({{"vcs_timestamp", 5},
                   {"age_consent_asked", true},
                   {"user_age", c.age},
                   {"data_consent", c.consent}});
        Launch launch(userDir, "en_US");
        EXPECT_TRUE(
            log.contains("ResourceLoader: data consent found, confirmed age is " + std::to_string(c.age)));
        const tumblepaw::AdvertisingService* service = launch.loader->advertisingService.get();
        ASSERT_NE(service, nullptr);
        EXPECT_EQ(service->childDirected(), c.childDirected);
        EXPECT_EQ(service->gdprConsent(), c.gdprConsent);
        EXPECT_EQ(service->ccpaOptOut(), c.ccpaOptOut);
        // The age and the consent change the flags, not the requests: the same list in the same
        // order is expected for every case.
        EXPECT_EQ(service->requests(), tumblepaw::testing::PRIVACY_REQUESTS);
    }
}

TEST_F(DirectorSettings, FirstLaunchAsksForConsentAndLeavesTheServiceAlone) {
    Launch launch(userDir, "en_US");
    EXPECT_TRUE(log.contains("ResourceLoader: asking for data consent and age confirmation"));
    ASSERT_NE(launch.loader->advertisingService.get(), nullptr);
    // The service node exists from the start, but no request goes to it before the player has
    // answered.
    EXPECT_TRUE(launch.loader->advertisingService->requests().empty());
}

} // namespace
