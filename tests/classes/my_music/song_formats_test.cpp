// The player's own songs in every format the desktop takes: a short click
// song at 120 BPM, made at test time (sox for Ogg Vorbis, FLAC and WAV,
// libsndfile for Opus, which sox does not write), is listed, read as a
// stream of its true length, played by SDL_mixer (compressed ones on its
// music player) and charted by the real charter on the beat.

#include "classes/my_music/music_folder.h"
#include "classes/my_music/song_charting.h"
#include "engine/backend/sdl/sdl_audio_driver.h"
#include "engine/core/log.h"
#include "engine/scene/audio_stream_player.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

namespace tumblepaw {
namespace {

namespace fs = std::filesystem;
using Format = engine::AudioStream::Format;

constexpr double SECONDS = 12;

struct FormatCase {
    const char* extension;
    Format format;
};

class SongFormats : public testing::TestWithParam<FormatCase> {
protected:
    SongFormats()
        : dir(fs::temp_directory_path() / ("tumblepaw_song_formats_" + std::to_string(::getpid()) + "_" +
                                           std::string(GetParam().extension))) {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~SongFormats() override {
        tree.reset();
        engine::resetServers();
        fs::remove_all(dir);
    }

    // A plucked note on every beat at 120 BPM, an accent every fourth.
    fs::path makeSong() {
        const fs::path file = dir / (std::string("clicks.") + GetParam().extension);
        if (GetParam().format == Format::OPUS) {
            writeOpus(file);
        } else {
            const std::string command = "sox -n -r 44100 -c 2 '" + file.string() +
                                        "' synth 0.08 pluck C5 pad 0 0.42 repeat " +
                                        std::to_string(static_cast<int>(SECONDS * 2) - 1) + " 2>&1";
            EXPECT_EQ(std::system(command.c_str()), 0) << command;
        }
        return file;
    }
    static void writeOpus(const fs::path& file) {
        SF_INFO info{};
        info.samplerate = 48000;
        info.channels = 1;
        info.format = SF_FORMAT_OGG | SF_FORMAT_OPUS;
        SNDFILE* out = sf_open(file.c_str(), SFM_WRITE, &info);
        ASSERT_NE(out, nullptr) << sf_strerror(nullptr);
        std::vector<float> samples(static_cast<size_t>(SECONDS * info.samplerate));
        for (size_t i = 0; i < samples.size(); ++i) {
            const double t = std::fmod(static_cast<double>(i) / info.samplerate, 0.5);
            samples[i] =
                t < 0.08 ? static_cast<float>(0.6 * std::exp(-t * 40) * std::sin(2 * M_PI * 523 * t)) : 0;
        }
        sf_writef_float(out, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(out);
    }

    fs::path dir;
    std::unique_ptr<engine::SceneTree> tree;
};

TEST_P(SongFormats, IsListedPlayedAndCharted) {
    const fs::path file = makeSong();
    ASSERT_TRUE(fs::exists(file));
    EXPECT_TRUE(MusicFolder::isSongFile(file));
    EXPECT_EQ(MusicFolder::list(dir), std::vector<fs::path>{file});

    // The stream the game plays: its format and its length from the headers.
    std::ifstream in(file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const std::shared_ptr<const engine::AudioStream> stream =
        engine::AudioStream::fromBytes(bytes.str(), file.string());
    ASSERT_NE(stream, nullptr);
    EXPECT_EQ(stream->format(), GetParam().format);
    EXPECT_NEAR(stream->length(), SECONDS, 0.01);

    // Played through SDL_mixer's music player (the dummy device keeps real time).
    engine::resetServers();
    engine::SdlAudioDriver::Options options;
    options.forceDummyDevice = true;
    std::string error;
    auto made = engine::SdlAudioDriver::open(options, error);
    ASSERT_NE(made, nullptr) << error;
    engine::SdlAudioDriver* driver = made.get();
    engine::servers().audio.setDriver(std::move(made));
    tree = std::make_unique<engine::SceneTree>();
    auto* player = tree->root()->addChild(std::make_unique<engine::AudioStreamPlayer>());
    player->setStream(stream);
    engine::LogCapture log(engine::LogCapture::Collect::LinesAndDiagnostics);
    player->play();
    ASSERT_EQ(driver->activeVoices().size(), 1u);
    // A WAV is mixed from memory as the game's effects are.
    EXPECT_EQ(driver->isMusic(driver->activeVoices().front()), GetParam().format != Format::WAV);
    // It moves on (the bound only keeps a broken build from hanging).
    auto last = std::chrono::steady_clock::now();
    for (int i = 0; i < 2000 && player->getPlaybackPosition() < 0.2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        const auto now = std::chrono::steady_clock::now();
        tree->iterate(std::chrono::duration<double>(now - last).count());
        last = now;
    }
    EXPECT_GE(player->getPlaybackPosition(), 0.2);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_TRUE(log.diagnostics().empty()) << log.diagnostics().front();

    // Charted on its beat.
    const SongChartOutcome outcome = songCharter()(
        file.string(), [](float) {}, nullptr);
    ASSERT_TRUE(outcome.chart) << outcome.fault;
    EXPECT_NEAR(outcome.chart->secondsLength, SECONDS, 0.05);
    for (const TandleBeatmap& beatmap : outcome.chart->beatmaps) {
        EXPECT_NEAR(beatmap.bpm, 120, 1);
        EXPECT_FALSE(beatmap.map[0].empty() && beatmap.map[1].empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Desktop, SongFormats,
                         testing::Values(FormatCase{"ogg", Format::OGG_VORBIS},
                                         FormatCase{"flac", Format::FLAC}, FormatCase{"opus", Format::OPUS},
                                         FormatCase{"wav", Format::WAV}),
                         [](const testing::TestParamInfo<FormatCase>& info) { return info.param.extension; });

} // namespace
} // namespace tumblepaw
