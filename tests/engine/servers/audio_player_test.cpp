// Players on the headless driver: bus volumes and mutes reach what plays,
// a stream ends at its real length with one `finished`, pause holds the
// position. Frames are 1/60 s of virtual time.

#include "engine/backend/headless/headless_audio.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/servers.h"
#include "engine/servers/storage.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace engine {
namespace {

constexpr double kFrame = 1.0 / 60.0;

class AudioPlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The servers are shared by the whole process, so a test first drops what an earlier one
        // left in them. The driver is installed before any player can ask for a voice.
        resetServers();
        driver = &installHeadlessServers(servers());
        tree = std::make_unique<SceneTree>();
        auto bytes = readWholeFile(std::string(TUMBLEPAW_FIXTURES_DIR) + "/audio/tone_44k_mono.mp3");
        // A fatal failure here makes GoogleTest skip the test body, so the tests can use the
        // stream without checking it.
        ASSERT_TRUE(bytes);
        tone = AudioStream::fromBytes(*bytes, "tone.mp3"); // exactly 0.5 s
        ASSERT_TRUE(tone);
    }
    void TearDown() override {
        // The tree goes first: players stop their voices when they leave it, and for that the
        // servers must still be there.
        tree.reset();
        resetServers();
    }

    // The stream and bus are set before the player enters the tree. The tree owns the player; the
    // returned pointer is good until the node is freed or its owner lets it go.
    AudioStreamPlayer* addPlayer(const std::string& bus = "Master") {
        auto player = std::make_unique<AudioStreamPlayer>();
        player->setStream(tone);
        player->setBus(bus);
        return tree->root()->addChild(std::move(player));
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            tree->iterate(kFrame);
    }
    // Gives -1 when no voice was started, a value that no expected gain has.
    double voiceGain(const AudioStreamPlayer*) const {
        // The latest voice is the one the player plays.
        const HeadlessAudioDriver::Voice* v = nullptr;
        // Voice ids count up from 1, so the walk ends at the first id without a record. It needs
        // the early records to be still there, which holds for a test that starts few voices;
        // after very many, the record of voice 1 is gone.
        for (VoiceId id = 1; driver->voice(id); ++id)
            v = driver->voice(id);
        return v ? v->gain : -1;
    }

    // Borrowed from the installed servers, not owned by the fixture.
    HeadlessAudioDriver* driver = nullptr;
    std::unique_ptr<SceneTree> tree;
    std::shared_ptr<const AudioStream> tone;
};

TEST_F(AudioPlayerTest, BusVolumeAndMuteReachThePlayingVoiceAtOnce) {
    AudioServer& audio = servers().audio;
    AudioStreamPlayer* music = addPlayer("MUS");
    music->setVolumeDb(-3);
    music->play();
    const int mus = audio.busIndex("MUS");
    const int master = audio.busIndex("Master");
    struct Step {
        const char* what;
        std::function<void()> change;
        double gain;
    };
    // The steps build on each other. Decibels add up along the way from player to bus to master,
    // and the sum becomes a factor of 10^(dB / 20): -3 - 7.5 - 2 = -12.5 dB gives about 0.237. A
    // mute makes the factor 0 without touching the stored volumes, which is why unmuting brings
    // back the same -12.5 dB.
    for (const Step& s : {
             Step{"player volume only", [] {}, std::pow(10.0, -3 / 20.0)},
             Step{"bus at -7.5 dB", [&] { audio.setBusVolumeDb(mus, -7.5); }, std::pow(10.0, -10.5 / 20.0)},
             Step{"master at -2 dB", [&] { audio.setBusVolumeDb(master, -2); }, std::pow(10.0, -12.5 / 20.0)},
             Step{"bus muted", [&] { audio.setBusMute(mus, true); }, 0.0},
             Step{"bus unmuted keeps its volume", [&] { audio.setBusMute(mus, false); },
                  std::pow(10.0, -12.5 / 20.0)},
             Step{"master muted", [&] { audio.setBusMute(master, true); }, 0.0},
         }) {
        // No frame runs between the change and the reading, so the setter itself has to pass the
        // new gain on to the voice.
        s.change();
        EXPECT_NEAR(voiceGain(music), s.gain, 1e-9) << s.what;
    }
}

TEST_F(AudioPlayerTest, MutingOneBusLeavesTheOtherPlaying) {
    AudioStreamPlayer* music = addPlayer("MUS");
    music->play();
    // The headless driver numbers voices from 1 in the order they are started, so this test knows
    // the ids without asking the players.
    VoiceId musicVoice = 1;
    AudioStreamPlayer* effect = addPlayer("SFX");
    effect->play();
    VoiceId effectVoice = 2;
    servers().audio.setBusMute(servers().audio.busIndex("SFX"), true);
    EXPECT_DOUBLE_EQ(driver->voice(musicVoice)->gain, 1.0);
    EXPECT_DOUBLE_EQ(driver->voice(effectVoice)->gain, 0.0);
    // A sound started on a muted bus starts silent.
    effect->play();
    // Playing again made a third voice. Its gain has to be worked out from the bus at the start,
    // as no volume or mute changes afterwards.
    EXPECT_DOUBLE_EQ(driver->voice(3)->gain, 0.0);
}

TEST_F(AudioPlayerTest, FinishesAtTheStreamsRealLengthWithOneFinished) {
    // Several players in the tree: time still advances once per frame.
    addPlayer("SFX");
    // Two of the three players have a voice. If each player moved the driver's clock itself, the
    // tone would run out well before frame 30.
    AudioStreamPlayer* player = addPlayer();
    addPlayer("MUS")->play();
    int finishedCount = 0;
    player->finished.connect(nullptr, [&] { ++finishedCount; });
    player->play();
    // 0.5 s is 30 frames: still playing after 29, done after 30.
    frames(29);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_NEAR(player->getPlaybackPosition(), 29 * kFrame, 1e-9);
    EXPECT_EQ(finishedCount, 0);
    frames(1);
    EXPECT_FALSE(player->isPlaying());
    EXPECT_EQ(finishedCount, 1);
    // Another second of frames shows that the end is not announced again.
    frames(60);
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(AudioPlayerTest, PitchScaleSpeedsThePlayback) {
    AudioStreamPlayer* player = addPlayer();
    int finishedCount = 0;
    player->finished.connect(nullptr, [&] { ++finishedCount; });
    player->setPitchScale(2.0);
    player->play();
    frames(14);
    // At double pitch a frame covers 2/60 s of the stream: 14 frames reach 28/60 s, and the 15th
    // reaches 30/60 s, the end.
    EXPECT_NEAR(player->getPlaybackPosition(), 28 * kFrame, 1e-9);
    frames(1);
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(AudioPlayerTest, PauseHoldsThePositionAndResumeGoesOnFromIt) {
    AudioStreamPlayer* player = addPlayer();
    int finishedCount = 0;
    player->finished.connect(nullptr, [&] { ++finishedCount; });
    player->play();
    frames(12);
    player->setStreamPaused(true);
    double held = player->getPlaybackPosition();
    EXPECT_NEAR(held, 12 * kFrame, 1e-9);
    // Two seconds, four times the tone's length, so a clock still running would have ended it.
    frames(120);
    EXPECT_TRUE(player->isPlaying()); // paused is still playing
    EXPECT_DOUBLE_EQ(player->getPlaybackPosition(), held);
    EXPECT_EQ(finishedCount, 0);
    player->setStreamPaused(false);
    // 12 frames before the pause and 17 after it make 29; the tone ends on the 30th frame that
    // counts.
    frames(17);
    EXPECT_EQ(finishedCount, 0);
    frames(1);
    EXPECT_EQ(finishedCount, 1);
}

TEST_F(AudioPlayerTest, StopAndNewStreamEndWithoutFinished) {
    AudioStreamPlayer* player = addPlayer();
    int finishedCount = 0;
    player->finished.connect(nullptr, [&] { ++finishedCount; });
    player->play();
    frames(5);
    player->stop();
    EXPECT_FALSE(player->isPlaying());
    EXPECT_DOUBLE_EQ(player->getPlaybackPosition(), 0.0);
    // Starting at 0.25 s leaves 15 frames to play, so after two frames the voice is in mid-sound
    // when the stream is set.
    player->play(0.25);
    frames(2);
    // Setting a stream ends the current voice even when it is the same stream, and that counts as
    // a stop, not as a finish.
    player->setStream(tone);
    frames(60);
    EXPECT_EQ(finishedCount, 0);
    EXPECT_EQ(driver->activeCount(), 0);
}

TEST_F(AudioPlayerTest, OnlyLiveVoicesAdvanceAndEveryRecordKeepsItsLastState) {
    // Straight on the driver: a mix of voices started, stopped, paused,
    // resumed and ended, over more ended voices than the records keep.
    for (int i = 0; i < 1500; ++i) {
        // The arguments are stream, start in seconds, gain, pitch and paused. From 0.49 s one
        // frame leads to about 0.507 s, past the end at 0.5 s, so the voice is over after a single
        // update.
        VoiceId id = driver->play(tone, 0.49, 1, 1, false);
        driver->update(kFrame);
        ASSERT_FALSE(driver->isActive(id));
    }
    VoiceId running = driver->play(tone, 0, 1, 1, false);
    VoiceId fast = driver->play(tone, 0, 1, 2, false);
    VoiceId stopped = driver->play(tone, 0, 1, 1, false);
    VoiceId paused = driver->play(tone, 0, 1, 1, true);
    VoiceId atTheEnd = driver->play(tone, 0.5, 1, 1, false);
    EXPECT_FALSE(driver->isActive(atTheEnd)) << "started at its end";
    // The paused voice counts as active; the one started at its end does not.
    EXPECT_EQ(driver->activeCount(), 4);
    for (int i = 0; i < 6; ++i)
        driver->update(kFrame);
    driver->stop(stopped);
    driver->stop(stopped); // twice is harmless
    for (int i = 0; i < 6; ++i)
        driver->update(kFrame);
    // 12 updates in all. The fast voice covers twice as much, 24/60 s, and the stopped one only
    // had the first six.
    EXPECT_NEAR(driver->position(running), 12 * kFrame, 1e-9);
    EXPECT_NEAR(driver->position(fast), 24 * kFrame, 1e-9);
    EXPECT_NEAR(driver->voice(stopped)->position, 6 * kFrame, 1e-9) << "held where it stopped";
    EXPECT_DOUBLE_EQ(driver->position(paused), 0.0);
    EXPECT_EQ(driver->activeCount(), 3);
    driver->setPaused(paused, false);
    // One long step in place of six frames. The fast voice would go from 0.4 s to 0.6 s, so its
    // position has to be cut to the length.
    driver->update(kFrame * 6);
    EXPECT_FALSE(driver->isActive(fast));
    EXPECT_DOUBLE_EQ(driver->voice(fast)->position, 0.5) << "ends exactly at the length";
    EXPECT_NEAR(driver->position(running), 18 * kFrame, 1e-9);
    EXPECT_NEAR(driver->position(paused), 6 * kFrame, 1e-9);
    EXPECT_EQ(driver->activeCount(), 2);
    // Enough for both remaining voices: they stand at 18 and 6 frames, and 30 more take each past
    // the 30 frames of the tone.
    for (int i = 0; i < 30; ++i)
        driver->update(kFrame);
    EXPECT_EQ(driver->activeCount(), 0);
    EXPECT_DOUBLE_EQ(driver->voice(running)->position, 0.5);
    EXPECT_EQ(driver->voice(1), nullptr) << "the oldest ended records are dropped";
}

TEST_F(AudioPlayerTest, FinishedHandlerMayPlayAgainLikeAPlaylist) {
    AudioStreamPlayer* player = addPlayer();
    int finishedCount = 0;
    player->finished.connect(nullptr, [&] {
        ++finishedCount;
        // The restart happens inside the signal's own emission, so the player must have finished
        // with the old voice before it emits, or its clean-up would hit the new one.
        player->play();
    });
    player->play();
    frames(30);
    EXPECT_EQ(finishedCount, 1);
    EXPECT_TRUE(player->isPlaying());
    frames(30);
    EXPECT_EQ(finishedCount, 2);
    // The restarts leave one live voice, not a pile of them.
    EXPECT_EQ(driver->activeCount(), 1);
}

TEST_F(AudioPlayerTest, AutoplayStartsOnReadyAndLeavingTheTreeStops) {
    auto made = std::make_unique<AudioStreamPlayer>();
    made->setStream(tone);
    // Must be set before the node is added, since the start happens while it enters the tree.
    made->autoplay = true;
    AudioStreamPlayer* player = tree->root()->addChild(std::move(made));
    EXPECT_TRUE(player->isPlaying());
    // Holding the removed node keeps the player alive for the checks below; dropping the result
    // would delete it.
    std::unique_ptr<Node> kept = tree->root()->removeChild(player);
    EXPECT_EQ(driver->activeCount(), 0);
    EXPECT_FALSE(player->isPlaying());
}

TEST_F(AudioPlayerTest, StreamsFromTheDataFolderAreSharedAndMissingOnesAreNull) {
    servers().storage.setDataDir(TUMBLEPAW_FIXTURES_DIR);
    auto first = AudioStream::fromFile("audio/tone_22k_mono.mp3");
    ASSERT_TRUE(first);
    // Compares the shared pointers, so the second request has to give the same object, not an
    // equal one.
    EXPECT_EQ(AudioStream::fromFile("audio/tone_22k_mono.mp3"), first);
    EXPECT_DOUBLE_EQ(first->length(), 0.4);
    EXPECT_FALSE(AudioStream::fromFile("audio/missing.mp3"));
    EXPECT_FALSE(AudioStream::fromFile("audio/README.md"));
    AudioStreamPlayer* player = addPlayer();
    // With no stream, play does nothing: there is no voice and the player does not count as
    // playing.
    player->setStream(nullptr);
    player->play();
    EXPECT_FALSE(player->isPlaying());
}

// A sound file that cannot be played whole is reported when it is loaded,
// in one line that begins with the name of the node asking for it and names
// the file; an MP3 whose frames stop short of its end (a good start followed
// by damage) keeps only its readable frames. What a sound file may end with
// (a tag, a last frame cut short) is no damage.
TEST_F(AudioPlayerTest, SoundFilesThatCannotPlayWholeAreReportedWhenLoaded) {
    // Hides the fixture's member of the same name: here it is the file's raw bytes, to be cut and
    // extended, not a decoded stream.
    const std::string tone =
        readWholeFile(std::string(TUMBLEPAW_FIXTURES_DIR) + "/audio/tone_44k_mono.mp3").value();
    struct Case {
        const char* file;
        std::string bytes; // nothing written for a missing file
        bool loads;
        std::string line; // the diagnostic's beginning; empty for none
    };
    const std::string garbage(20000, 'x');
    // The tag case appends 3 + 125 = 128 bytes, the size of an ID3v1 tag. The damaged case keeps
    // 2000 good bytes and adds 20000 that are no audio frames, so it loads but is reported.
    const Case cases[] = {
        {"clean.mp3", tone, true, ""},
        {"id3v1.mp3", tone + "TAG" + std::string(125, ' '), true, ""},
        {"cut.mp3", tone.substr(0, tone.size() - 100), true, ""},
        {"damaged.mp3", tone.substr(0, 2000) + garbage, true,
         "BeatmapParser: damaged sound file sounds/damaged.mp3: its audio frames stop at byte "},
        {"words.mp3", "these are words, not sound", false,
         "BeatmapParser: not an MP3 or WAV file: sounds/words.mp3"},
        {"missing.mp3", "", false, "BeatmapParser: cannot read sound file sounds/missing.mp3"},
    };
    const auto dir =
        std::filesystem::temp_directory_path() / ("tumblepaw_sounds_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "sounds");
    servers().storage.setDataDir(dir);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Empty bytes mark the missing file, which must not be created at all.
        if (!c.bytes.empty()) {
            std::ofstream(dir / "sounds" / c.file, std::ios::binary) << c.bytes;
        }
        // Made anew for each case and before the load, so the diagnostics counted below come from
        // this one file.
        LogCapture log(LogCapture::Collect::LinesAndDiagnostics);
        auto stream = AudioStream::fromFile(std::string("sounds/") + c.file, "BeatmapParser");
        EXPECT_EQ(stream != nullptr, c.loads);
        if (c.line.empty()) {
            EXPECT_TRUE(log.diagnostics().empty()) << log.diagnostics()[0];
        } else {
            ASSERT_EQ(log.diagnostics().size(), 1u);
            // A search from the end limited to position 0 matches just at the start, so the text
            // after the expected beginning, such as the byte number, is left open.
            EXPECT_EQ(log.diagnostics()[0].rfind(c.line, 0), 0u) << log.diagnostics()[0];
        }
        // Of these cases, the damaged file alone both loads and is reported.
        if (stream && !c.line.empty()) {
            // Only the good start is played, with at most the one frame
            // that reaches into the garbage (a frame is under 1441 bytes).
            EXPECT_LT(stream->bytes().size(), 2000u + 1441u);
            EXPECT_GT(stream->length(), 0);
        }
    }
    std::filesystem::remove_all(dir);
}

TEST_F(AudioPlayerTest, AFreedPlayerStopsItsVoice) {
    AudioStreamPlayer* player = addPlayer();
    player->play();
    player->queueFree();
    // The node is freed in the course of a frame, not by the call above. After this the player
    // pointer must not be used, so the check asks the driver.
    frames(1);
    EXPECT_EQ(driver->activeCount(), 0);
    // A volume change is passed on to the players listening to the buses; a listener left by the
    // freed player would be called here.
    servers().audio.setBusVolumeDb(0, -6); // no listener left behind
}

} // namespace
} // namespace engine
