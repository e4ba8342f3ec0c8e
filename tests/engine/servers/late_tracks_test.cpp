// Tracks that arrive after the start (the browser build fetches them in the
// background): the manifest that describes them, the stream made from it
// before the file is there, its bytes once the file has arrived, and the
// manifest tool's lengths against the game's own reading of the same files.

#include "engine/backend/headless/headless_servers.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/late_tracks.h"
#include "engine/servers/servers.h"
#include "engine/servers/storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(LateTracks, KeepsOnlyUsableEntries) {
    struct Case {
        const char* what;
        const char* entry;
        bool kept;
    };
    const Case cases[] = {
        {"complete", R"({"seconds": 118.5, "rate": 44100, "channels": 2})", true},
        {"length missing", R"({"rate": 44100, "channels": 2})", false},
        {"length zero", R"({"seconds": 0, "rate": 44100, "channels": 2})", false},
        {"length negative", R"({"seconds": -3, "rate": 44100, "channels": 2})", false},
        {"length a string", R"({"seconds": "118", "rate": 44100, "channels": 2})", false},
        {"rate too low", R"({"seconds": 10, "rate": 100, "channels": 2})", false},
        {"rate not whole", R"({"seconds": 10, "rate": 44100.5, "channels": 2})", false},
        {"no channels", R"({"seconds": 10, "rate": 44100, "channels": 0})", false},
        {"not an object", R"([10, 44100, 2])", false},
    };
    for (const Case& c : cases) {
        LateTracks tracks;
        ASSERT_TRUE(tracks.load(std::string(R"({"beats/a/1.mp3": )") + c.entry + "}")) << c.what;
        EXPECT_EQ(tracks.find("beats/a/1.mp3") != nullptr, c.kept) << c.what;
    }
}

TEST(LateTracks, RefusesPathsOutOfTheDataFolderAndTextThatIsNoManifest) {
    LateTracks tracks;
    const char* entry = R"({"seconds": 10, "rate": 44100, "channels": 2})";
    ASSERT_TRUE(tracks.load(std::string("{") + R"("../x.mp3": )" + entry + R"(, "/abs.mp3": )" + entry +
                            R"(, "beats/../../y.mp3": )" + entry + R"(, "beats/ok..mp3": )" + entry + "}"));
    EXPECT_EQ(tracks.size(), 1u);
    EXPECT_NE(tracks.find("beats/ok..mp3"), nullptr);
    for (const char* bad : {"", "not json", "[1, 2]", "42"}) {
        EXPECT_FALSE(tracks.load(bad)) << bad;
        EXPECT_EQ(tracks.size(), 0u) << bad;
    }
}

class LateTrackStreamTest : public ::testing::Test {
protected:
    void SetUp() override {
        resetServers();
        installHeadlessServers(servers());
        root = fs::temp_directory_path() / ("tumblepaw_late_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "beats" / "v" / "001");
        servers().storage.setDataDir(root);
    }
    void TearDown() override {
        resetServers();
        fs::remove_all(root);
    }
    void arrive(const char* fixture, const fs::path& as) {
        fs::copy_file(fs::path(TUMBLEPAW_FIXTURES_DIR) / "audio" / fixture, root / as,
                      fs::copy_options::overwrite_existing);
    }
    fs::path root;
};

TEST_F(LateTrackStreamTest, IsDescribedByTheManifestUntilItsBytesArrive) {
    // The fixture tone lasts 0.5 s; the manifest's length is what the game
    // lays out with, even where the file would say otherwise.
    ASSERT_TRUE(servers().storage.lateTracks().load(
        R"({"beats/v/001/1.mp3": {"seconds": 0.75, "rate": 44100, "channels": 1}})"));
    auto stream = AudioStream::fromFile("beats/v/001/1.mp3");
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->format(), AudioStream::Format::MP3);
    EXPECT_DOUBLE_EQ(stream->length(), 0.75);
    EXPECT_EQ(stream->sampleRate(), 44100);
    EXPECT_EQ(stream->channels(), 1);
    EXPECT_FALSE(stream->ready());
    EXPECT_TRUE(stream->bytes().empty());

    arrive("tone_44k_mono.mp3", "beats/v/001/1.mp3");
    EXPECT_TRUE(stream->ready());
    EXPECT_EQ(stream->bytes().size(), fs::file_size(root / "beats/v/001/1.mp3"));
    EXPECT_DOUBLE_EQ(stream->length(), 0.75);
    // Loaded again, the same stream (and no second copy of the bytes).
    EXPECT_EQ(AudioStream::fromFile("beats/v/001/1.mp3"), stream);
}

TEST_F(LateTrackStreamTest, ArrivedBytesThatAreNoMp3AreNotTaken) {
    ASSERT_TRUE(servers().storage.lateTracks().load(
        R"({"beats/v/001/1.mp3": {"seconds": 1, "rate": 22050, "channels": 1}})"));
    auto stream = AudioStream::fromFile("beats/v/001/1.mp3");
    ASSERT_TRUE(stream);
    arrive("click_22k.wav", "beats/v/001/1.mp3");
    EXPECT_FALSE(stream->ready());
    EXPECT_EQ(stream->format(), AudioStream::Format::MP3);
}

TEST_F(LateTrackStreamTest, AMissingTrackOutsideTheManifestIsStillMissing) {
    ASSERT_TRUE(servers().storage.lateTracks().load(
        R"({"beats/v/001/1.mp3": {"seconds": 1, "rate": 22050, "channels": 1}})"));
    EXPECT_FALSE(AudioStream::fromFile("beats/v/001/2.mp3"));
    // The data has the late track before it arrives, and no other.
    EXPECT_TRUE(servers().storage.dataFileExists("beats/v/001/1.mp3"));
    EXPECT_FALSE(servers().storage.dataFileExists("beats/v/001/2.mp3"));
    EXPECT_FALSE(servers().storage.dataFileExists("../beats/v/001/1.mp3"));
}

// The manifest tool (tools/web/track_manifest.py, run when the site is
// built) must read every length as the game itself reads it from the file.
TEST_F(LateTrackStreamTest, ManifestToolGivesTheLengthsTheGameReads) {
    const char* fixtures[] = {"tone_22k_mono.mp3", "tone_44k_mono.mp3", "tone_44k_id3.mp3",
                              "tone_48k_stereo.mp3"};
    for (const char* f : fixtures) {
        arrive(f, fs::path("beats/v/001") / f);
    }
    const fs::path tool =
        fs::path(TUMBLEPAW_FIXTURES_DIR) / ".." / ".." / "tools" / "web" / "track_manifest.py";
    const fs::path out = root / "tracks.json";
    const std::string command =
        "/usr/bin/python3 '" + tool.string() + "' '" + root.string() + "' '" + out.string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    auto text = readWholeFile(out);
    ASSERT_TRUE(text);
    LateTracks manifest;
    ASSERT_TRUE(manifest.load(*text));
    for (const char* f : fixtures) {
        std::string path = std::string("beats/v/001/") + f;
        const LateTracks::Track* entry = manifest.find(path);
        ASSERT_NE(entry, nullptr) << path;
        auto stream = AudioStream::fromBytes(*readWholeFile(root / path), path);
        ASSERT_TRUE(stream) << path;
        EXPECT_NEAR(entry->seconds, stream->length(), 1e-9) << path;
        EXPECT_EQ(entry->sampleRate, stream->sampleRate()) << path;
        EXPECT_EQ(entry->channels, stream->channels()) << path;
    }
}

} // namespace
} // namespace engine
