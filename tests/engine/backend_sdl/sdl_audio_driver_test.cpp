// The SDL_mixer driver on SDL's dummy sound driver (silent, but it keeps
// real time): streams played to their end through players, buses applied
// to what the mixer plays, pause and hand-over of the music player, pitch,
// the fallback when no device opens, and the whole-file decode.

#include "engine/backend/sdl/mp3_decode.h"
#include "engine/backend/sdl/sdl_audio_driver.h"

#include "engine/scene/audio_stream_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/servers.h"

#include <cstdlib>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <thread>

namespace engine::test {
namespace {

const std::string FIXTURES = std::string(TUMBLEPAW_FIXTURES_DIR) + "/audio/";

// An unreadable file gives a null stream.
std::shared_ptr<const AudioStream> fixture(const std::string& name) {
    auto bytes = readWholeFile(FIXTURES + name);
    return bytes ? AudioStream::fromBytes(std::move(*bytes), name) : nullptr;
}

// Each test calls open() before it adds players. The driver then belongs to the audio server, and
// `driver` here just borrows it for looking at voices and mixer volumes. The tree is ready from
// construction; a test that opens the driver more than once makes a fresh one each time.
struct SdlAudioPlayback : ::testing::Test {
    // Streams at least `musicMinSeconds` long go to the music player.
    void open(double musicMinSeconds) {
        resetServers();
        SdlAudioDriver::Options o;
        o.forceDummyDevice = true;
        o.musicMinSeconds = musicMinSeconds;
        std::string error;
        auto d = SdlAudioDriver::open(o, error);
        ASSERT_NE(d, nullptr) << error;
        // The raw pointer has to be taken before the move below, which leaves `d` empty.
        driver = d.get();
        servers().audio.setDriver(std::move(d));
    }
    void TearDown() override {
        // The players go with the tree first, while the servers they play through are still there.
        tree.reset();
        resetServers();
    }
    // Stream and bus are set before the player enters the tree. The tree owns it afterwards, so
    // the returned pointer is good until `tree` is replaced or reset.
    AudioStreamPlayer* addPlayer(const std::string& file, const std::string& bus) {
        auto p = std::make_unique<AudioStreamPlayer>();
        p->setStream(fixture(file));
        p->setBus(bus);
        return tree->root()->addChild(std::move(p));
    }
    // Runs frames in real time until `done` or `limit` seconds; returns the seconds run.
    double runUntil(const std::function<bool()>& done, double limit) {
        // The dummy device plays in real time, so the tree is stepped by the time that really
        // passed, not by a fixed frame length. `done` is asked after each step, so at least one
        // frame runs. Reaching the limit returns normally too; callers tell the cases apart by
        // checking their own condition. With a `done` that returns false it simply runs for the
        // given time.
        auto start = std::chrono::steady_clock::now();
        auto last = start;
        for (;;) {
            std::this_thread::sleep_for(std::chrono::milliseconds(4));
            auto now = std::chrono::steady_clock::now();
            tree->iterate(std::chrono::duration<double>(now - last).count());
            last = now;
            double ran = std::chrono::duration<double>(now - start).count();
            if (done() || ran >= limit) {
                return ran;
            }
        }
    }
    // Gives the first match, so a test that looks up a voice this way keeps at most one of each
    // kind playing.
    VoiceId voiceWhere(bool music) {
        for (VoiceId id : driver->activeVoices()) {
            if (driver->isMusic(id) == music) {
                return id;
            }
        }
        // Zero stands for no voice; the bus test below asserts against it.
        return 0;
    }

    SdlAudioDriver* driver = nullptr;
    std::unique_ptr<SceneTree> tree = std::make_unique<SceneTree>();
};

TEST_F(SdlAudioPlayback, StreamPlaysToItsEndAndFinishesOnce) {
    struct Case {
        const char* name;
        double musicMinSeconds;
        bool music;
    };
    // The same half-second tone takes both paths: 0.5 s is over the 0.1 s minimum, so it is music,
    // and far under 100 s, so it is an effect.
    for (const Case& c : {Case{"streamed as music", 0.1, true}, Case{"decoded as an effect", 100, false}}) {
        SCOPED_TRACE(c.name);
        open(c.musicMinSeconds);
        tree = std::make_unique<SceneTree>();
        AudioStreamPlayer* player = addPlayer("tone_44k_mono.mp3", "Master");
        int finished = 0;
        player->finished.connect(nullptr, [&] { ++finished; });
        player->play();
        EXPECT_EQ(driver->isMusic(voiceWhere(c.music)), c.music);
        double midway = -1;
        double took = runUntil(
            [&] {
                // Takes one sample, on the first frame past 0.2 s. Being below 0.45 then shows
                // that the position moves along with the sound and doesn't jump to the end.
                if (midway < 0 && player->getPlaybackPosition() > 0.2) {
                    midway = player->getPlaybackPosition();
                }
                return finished > 0;
            },
            3.0);
        EXPECT_EQ(finished, 1);
        EXPECT_GT(took, 0.4); // the half-second tone is not cut short
        EXPECT_LT(midway, 0.45);
        // Keeps the frames going a little longer, so a second finished signal would be counted.
        runUntil([] { return false; }, 0.1);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(player->isPlaying());
    }
}

TEST_F(SdlAudioPlayback, MutedEffectsBusSilencesEffectsButNotMusic) {
    open(0.45); // the 0.5 s tone is music, the 0.3 s one an effect
    AudioStreamPlayer* music = addPlayer("tone_44k_mono.mp3", "MUS");
    AudioStreamPlayer* effect = addPlayer("tone_48k_stereo.mp3", "SFX");
    music->play();
    effect->play();
    VoiceId m = voiceWhere(true), e = voiceWhere(false);
    ASSERT_NE(m, 0u);
    ASSERT_NE(e, 0u);
    // 128 is SDL_mixer's full volume, so both voices start out unattenuated.
    EXPECT_EQ(driver->mixerVolume(m), 128);
    EXPECT_EQ(driver->mixerVolume(e), 128);

    auto& audio = servers().audio;
    // No frame runs between a bus change and the check after it: the change has to reach voices
    // that are already playing at once.
    audio.setBusMute(audio.busIndex("SFX"), true);
    EXPECT_EQ(driver->mixerVolume(e), 0);
    EXPECT_EQ(driver->mixerVolume(m), 128);
    // 10^(-6.0206 / 20) is 0.5, and half of 128 is 64.
    audio.setBusVolumeDb(audio.busIndex("MUS"), -6.0206);
    EXPECT_EQ(driver->mixerVolume(m), 64);
    audio.setBusMute(audio.busIndex("SFX"), false);
    EXPECT_EQ(driver->mixerVolume(e), 128);
    // Master lies over both buses, so it silences the effect although SFX has just been unmuted,
    // and the music although MUS is at half.
    audio.setBusMute(audio.busIndex("Master"), true);
    EXPECT_EQ(driver->mixerVolume(e), 0);
    EXPECT_EQ(driver->mixerVolume(m), 0);
}

TEST_F(SdlAudioPlayback, PausedMusicHoldsItsPlaceWhileAnotherTrackPlays) {
    // Both tones are longer than 0.1 s, so both want the single music player.
    open(0.1);
    AudioStreamPlayer* first = addPlayer("tone_44k_mono.mp3", "MUS");
    AudioStreamPlayer* second = addPlayer("tone_22k_mono.mp3", "MUS");
    first->play();
    // Gets well away from the start, so that falling back to zero would show in the position
    // checks.
    runUntil([&] { return first->getPlaybackPosition() > 0.15; }, 2.0);
    first->setStreamPaused(true);
    double held = first->getPlaybackPosition();
    runUntil([] { return false; }, 0.1);
    EXPECT_NEAR(first->getPlaybackPosition(), held, 0.01);

    second->play();
    // Relies on the voice started first being listed first; the second player's voice is active by
    // now too.
    VoiceId firstVoice = driver->activeVoices().front();
    EXPECT_EQ(driver->mixerVolume(firstVoice), -1); // off the player
    runUntil([] { return false; }, 0.1);
    EXPECT_NEAR(first->getPlaybackPosition(), held, 0.01);
    EXPECT_TRUE(first->isPlaying());
    // Frees the music player, so that the first track can be put back on it.
    second->stop();

    int finished = 0;
    first->finished.connect(nullptr, [&] { ++finished; });
    first->setStreamPaused(false);
    EXPECT_EQ(driver->mixerVolume(firstVoice), 128);
    // Looser than the 0.01 used while paused, because the position is moving again.
    EXPECT_NEAR(first->getPlaybackPosition(), held, 0.03);
    double took = runUntil([&] { return finished > 0; }, 2.0);
    EXPECT_EQ(finished, 1);
    // The rest of the tone, not all of it again.
    EXPECT_LT(took, 0.5 - held + 0.2);
}

TEST_F(SdlAudioPlayback, PitchScaleSpeedsAnEffectUp) {
    // A minimum of 100 s keeps the tone off the music player, making it an effect.
    open(100);
    AudioStreamPlayer* effect = addPlayer("tone_44k_mono.mp3", "SFX");
    effect->setPitchScale(2.0);
    int finished = 0;
    effect->finished.connect(nullptr, [&] { ++finished; });
    effect->play();
    // At double speed the 0.5 s tone lasts about 0.25 s. The bound of 0.42 leaves room for late
    // frames and still fails if the pitch is ignored.
    double took = runUntil([&] { return finished > 0; }, 2.0);
    EXPECT_EQ(finished, 1);
    EXPECT_LT(took, 0.42); // half of 0.5 s, with slack for the frame loop
}

// The driver opened with SDL asked for the audio driver `name`, and what
// the opening printed on standard error.
struct Opened {
    std::unique_ptr<SdlAudioDriver> driver;
    std::string error;
    std::string said;
};

// SDL reads the variable when its audio starts, so it is set before open() and removed afterwards
// to keep the name from later tests. The capture ends before the function returns, so a failing
// assertion in the caller still prints normally.
Opened openWithDriver(const char* name) {
    resetServers();
    ::setenv("SDL_AUDIODRIVER", name, 1);
    testing::internal::CaptureStderr();
    Opened o;
    o.driver = SdlAudioDriver::open(SdlAudioDriver::Options{}, o.error);
    o.said = testing::internal::GetCapturedStderr();
    ::unsetenv("SDL_AUDIODRIVER");
    return o;
}

TEST(SdlAudioDriver, FallsBackToTheDummyDriverWithoutADevice) {
    // SDL knows no driver of this name, so its audio can't start as asked, whatever sound hardware
    // the machine has.
    const Opened o = openWithDriver("no_such_driver");
    ASSERT_NE(o.driver, nullptr) << o.error;
    EXPECT_TRUE(o.driver->usingDummyDevice());
    EXPECT_NE(o.said.find("dummy driver"), std::string::npos) << o.said;
}

TEST(SdlAudioDriver, ProbingAlsaLeavesStderrToTheGamesOwnLines) {
    // Where ALSA finds no card it prints a dozen lines of its own; where it
    // finds one the device opens. Either way only the game's lines show.
    const Opened o = openWithDriver("alsa");
    // Holds with or without a card, since the dummy device stands in when none opens.
    ASSERT_NE(o.driver, nullptr) << o.error;
    EXPECT_EQ(o.said.find("ALSA lib"), std::string::npos) << o.said;
}

TEST(Mp3Decode, DecodesWholeFilesToTheirLength) {
    struct Case {
        const char* file;
        double seconds;
        int rate;
    };
    // Besides plain MP3s the table has one with an ID3 tag, whose bytes must not count as sound,
    // and a WAV, which the same function decodes.
    const Case cases[] = {{"tone_44k_mono.mp3", 0.5, 44100},
                          {"tone_44k_id3.mp3", 0.5, 44100},
                          {"tone_48k_stereo.mp3", 0.3, 48000},
                          {"tone_22k_mono.mp3", 0.4, 22050},
                          {"click_22k.wav", 0.1, 22050}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        auto bytes = readWholeFile(FIXTURES + c.file);
        ASSERT_TRUE(bytes);
        std::string error;
        auto pcm = decodeMp3ToPcm(*bytes, &error);
        ASSERT_TRUE(pcm) << error;
        EXPECT_EQ(pcm->rate, c.rate);
        // The file's sample rate is kept, but mono files come out as two channels as well.
        EXPECT_EQ(pcm->channels, 2);
        // 2 ms is about 88 frames at 44100 Hz. An MP3 frame of 1152 samples lasts some 26 ms
        // there, so one frame of padding left in or one lost would fail.
        EXPECT_NEAR(pcm->seconds(), c.seconds, 0.002);
        float peak = 0;
        for (float s : pcm->samples) {
            peak = std::max(peak, std::abs(s));
        }
        // -6 dB is a peak of about 0.5; 0.3 leaves room for coding loss but catches silence.
        EXPECT_GT(peak, 0.3f); // -6 dB tones
        EXPECT_LE(peak, 1.0f);
    }
    std::string error;
    // Input that is no sound gives an empty result and a message, not empty samples.
    EXPECT_FALSE(decodeMp3ToPcm("not a sound at all", &error));
    EXPECT_FALSE(error.empty());
}

} // namespace
} // namespace engine::test
