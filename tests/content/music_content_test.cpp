// Checks the packaged tracks, beatmap resources and sounds: every track of the
// three packs (and the test pack) with its three resources, each resource
// through the beatmap lint, every MP3 decoded to its length and heard (not
// silent), and the first note of each track sounding at its tick time.
//
// The decode goes through tools/trackgen/decode_mp3.py (libmpg123, which
// honours the LAME tag) until the SDL backend's decoder is in the engine; the
// length the engine reads from the frames must agree with it.

#include "engine/servers/mp3_info.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kData = TUMBLEPAW_DATA_DIR;
const fs::path kSource = fs::path(TUMBLEPAW_FIXTURES_DIR).parent_path().parent_path();

struct Track {
    std::string pack;
    std::string path; // under the data folder, ending in ".mp3"
};

// The packs in the order the beatmap library loads them.
const std::vector<Track> kTracks = {
    {"tutorial", "beats/tutorial/101/trk.mp3"}, {"vanilla", "beats/vanilla/102/trk.mp3"},
    {"vanilla", "beats/vanilla/002/trk.mp3"},   {"vanilla", "beats/vanilla/101/trk.mp3"},
    {"vanilla", "beats/vanilla/001/1.mp3"},     {"vanilla", "beats/vanilla/105/trk.mp3"},
    {"vanilla", "beats/vanilla/003/trk.mp3"},   {"vanilla", "beats/vanilla/104/trk.mp3"},
    {"vanilla", "beats/vanilla/004/trk.mp3"},   {"hell", "beats/hell/103/trk.mp3"},
    {"hell", "beats/hell/002/trk.mp3"},         {"hell", "beats/hell/102/trk.mp3"},
    {"hell", "beats/hell/001/trk.mp3"},         {"hell", "beats/hell/104/trk.mp3"},
    {"hell", "beats/hell/004/trk.mp3"},         {"hell", "beats/hell/101/trk.mp3"},
    {"hell", "beats/hell/003/trk.mp3"},         {"test", "beats/test/001/trk.mp3"},
};
const std::vector<std::string> kLevels = {"_ez", "_md", "_hd"};
const std::vector<std::string> kSounds = {"hit", "fail", "lose", "ovations", "pop", "elevator"};

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path resourcePath(const std::string& track, const std::string& level) {
    std::string p = track.substr(0, track.size() - 4) + level + ".json";
    return kData / p;
}

nlohmann::json resource(const std::string& track, const std::string& level) {
    return nlohmann::json::parse(readFile(resourcePath(track, level)), nullptr, false);
}

struct Command {
    int status = -1;
    std::string output;
};

Command run(const std::string& command) {
    Command result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe) {
        return result;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        result.output.append(buffer, n);
    }
    result.status = pclose(pipe);
    return result;
}

struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples; // interleaved
    size_t frames() const { return channels ? samples.size() / channels : 0; }
};

// The decoded samples of a packaged MP3, or an empty Pcm on failure.
Pcm decode(const fs::path& mp3) {
    Pcm pcm;
    const std::string cmd =
        "python3 '" + (kSource / "tools/trackgen/decode_mp3.py").string() + "' '" + mp3.string() + "'";
    FILE* pipe = popen(cmd.c_str(), "r");
    if (!pipe) {
        return pcm;
    }
    size_t frames = 0;
    if (fscanf(pipe, "%d %d %zu", &pcm.rate, &pcm.channels, &frames) == 3 && fgetc(pipe) == '\n') {
        pcm.samples.resize(frames * pcm.channels);
        size_t got = fread(pcm.samples.data(), sizeof(float), pcm.samples.size(), pipe);
        pcm.samples.resize(got);
    }
    if (pclose(pipe) != 0) {
        pcm.samples.clear();
    }
    return pcm;
}

double rmsDb(const Pcm& pcm) {
    double sum = 0;
    for (float x : pcm.samples) {
        sum += double(x) * x;
    }
    return 10 * std::log10(std::max(sum / std::max<size_t>(1, pcm.samples.size()), 1e-20));
}

// Seconds of the first sound in [from, from + window): the first frame whose
// level passes a tenth of the loudest level in that window. -1 when silent.
double firstSound(const Pcm& pcm, double from, double window) {
    const size_t a = size_t(std::max(0.0, from) * pcm.rate) * pcm.channels;
    const size_t b = std::min(pcm.samples.size(), size_t((from + window) * pcm.rate) * pcm.channels);
    float peak = 0;
    for (size_t i = a; i < b; ++i) {
        peak = std::max(peak, std::fabs(pcm.samples[i]));
    }
    if (peak < 1e-3f) {
        return -1;
    }
    for (size_t i = a; i < b; ++i) {
        if (std::fabs(pcm.samples[i]) > peak * 0.1f) {
            return double(i / pcm.channels) / pcm.rate;
        }
    }
    return -1;
}

struct ChartNote {
    int position = 0;
    int length = 16;
    int lane = 0;
};

std::vector<ChartNote> notes(const nlohmann::json& res) {
    std::vector<ChartNote> out;
    for (int lane = 0; lane < 2; ++lane) {
        for (const auto& n : res["map"][lane]) {
            out.push_back({n[0].get<int>(), n[1].get<int>(), lane});
        }
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const ChartNote& a, const ChartNote& b) { return a.position < b.position; });
    return out;
}

double tickSeconds(const nlohmann::json& res) {
    return 60.0 / (res["bpm"].get<int>() * 4.0);
}

// The track id rule: lower case, without the characters " .&(),-".
std::string trackId(const std::string& name) {
    std::string id;
    for (char c : name) {
        if (std::string(" .&(),-").find(c) == std::string::npos) {
            id += char(std::tolower(static_cast<unsigned char>(c)));
        }
    }
    return id;
}

// The path of the track of that name, or "".
std::string findTrack(const std::map<std::string, nlohmann::json>& easy, const std::string& name) {
    for (const auto& [path, res] : easy) {
        if (res["track_name"] == name) {
            return path;
        }
    }
    return {};
}

class MusicContent : public ::testing::Test {
protected:
    // Easy resources by track path, for the pack-wide checks.
    static std::map<std::string, nlohmann::json> easyByPath(const std::string& pack) {
        std::map<std::string, nlohmann::json> out;
        for (const auto& t : kTracks) {
            if (t.pack == pack) {
                out[t.path] = resource(t.path, "_ez");
            }
        }
        return out;
    }
};

TEST_F(MusicContent, EveryTrackHasItsThreeResources) {
    for (const auto& t : kTracks) {
        EXPECT_TRUE(fs::exists(kData / t.path)) << t.path;
        for (const auto& level : kLevels) {
            const auto res = resource(t.path, level);
            ASSERT_TRUE(res.is_object()) << resourcePath(t.path, level);
            for (const char* field :
                 {"bpm", "offset", "notelines", "measures", "map", "artist", "track_name"}) {
                EXPECT_TRUE(res.contains(field)) << resourcePath(t.path, level) << " " << field;
            }
        }
    }
}

TEST_F(MusicContent, EveryResourcePassesTheLint) {
    const auto result = run("python3 '" + (kSource / "tools/beatmap_lint/beatmap_lint.py").string() +
                            "' --data-dir '" + kData.string() + "'");
    EXPECT_EQ(result.status, 0) << result.output;
}

// One decode per track (they are long): its length, level, peak, the first
// note's sound at its tick time, and the loudness of the two worlds together.
TEST_F(MusicContent, TracksDecodeToTheirLengthAreHeardAndStartOnTime) {
    std::vector<double> worldLoudness;
    for (const auto& t : kTracks) {
        SCOPED_TRACE(t.path);
        const auto info = engine::parseMp3(readFile(kData / t.path));
        ASSERT_TRUE(info.has_value());
        EXPECT_EQ(info->sampleRate, 44100);
        EXPECT_EQ(info->channels, 2);
        const Pcm pcm = decode(kData / t.path);
        ASSERT_EQ(pcm.rate, 44100);
        ASSERT_EQ(pcm.channels, 2);
        // The engine's length from the frames is the decoded length.
        EXPECT_EQ(info->samples, pcm.frames());
        const double seconds = double(pcm.frames()) / pcm.rate;
        if (t.pack == "test") {
            EXPECT_NEAR(seconds, 30.0, 5.0);
        } else {
            EXPECT_GE(seconds, 90.0);
            EXPECT_LE(seconds, 180.0);
        }
        const double rms = rmsDb(pcm);
        EXPECT_GT(rms, -30.0);
        if (t.pack == "vanilla" || t.pack == "hell") {
            worldLoudness.push_back(rms);
        }
        float peak = 0;
        for (float x : pcm.samples) {
            peak = std::max(peak, std::fabs(x));
        }
        EXPECT_LE(20 * std::log10(peak), -1.0 + 1e-3) << "peak above -1 dBFS";
        for (const auto& level : kLevels) {
            const auto res = resource(t.path, level);
            const auto n = notes(res);
            ASSERT_FALSE(n.empty());
            const double at = n.front().position * tickSeconds(res);
            EXPECT_NEAR(firstSound(pcm, at - 0.05, 0.1), at, 0.002) << level << ": first note";
            EXPECT_LT(n.back().position * tickSeconds(res), seconds - 1.0)
                << level << ": the last note must sound before the track ends";
        }
    }
    ASSERT_EQ(worldLoudness.size(), 16u);
    const auto [quiet, loud] = std::minmax_element(worldLoudness.begin(), worldLoudness.end());
    // Plain RMS is a rough stand-in for loudness; the build matches a weighted one.
    EXPECT_LT(*loud - *quiet, 3.0);
}

TEST_F(MusicContent, TempoFitsEachWorld) {
    for (const auto& [pack, lo, hi] : {std::tuple{"vanilla", 100, 130}, {"hell", 130, 180}}) {
        for (const auto& [path, res] : easyByPath(pack)) {
            EXPECT_GE(res["bpm"].get<int>(), lo) << path;
            EXPECT_LE(res["bpm"].get<int>(), hi) << path;
        }
    }
}

TEST_F(MusicContent, TrackIdsAreDistinctAndTheNamedTracksExist) {
    std::set<std::string> ids;
    std::map<std::string, nlohmann::json> easy;
    for (const char* pack : {"vanilla", "hell"}) {
        for (auto& [path, res] : easyByPath(pack)) {
            EXPECT_TRUE(ids.insert(trackId(res["track_name"])).second) << res["track_name"];
            if (std::string(pack) == "vanilla") {
                easy[path] = res;
            }
        }
    }
    for (const char* name : {"House", "Devir", "Ridiver", "On & On (feat. Varnhold)"}) {
        EXPECT_FALSE(findTrack(easy, name).empty()) << name;
    }
    EXPECT_TRUE(ids.count("ononfeatvarnhold"));
}

TEST_F(MusicContent, EventTracksPlayPastTheirLastEvent) {
    // The level clock stops at the spawn of the last note, up to about 2 s
    // before the note sounds at the slowest scroll speed.
    const auto easy = easyByPath("vanilla");
    for (const auto& [name, lastEnd] :
         {std::pair{"Devir", 88.0}, {"Ridiver", 109.0}, {"On & On (feat. Varnhold)", 148.0}}) {
        const std::string path = findTrack(easy, name);
        ASSERT_FALSE(path.empty()) << name;
        for (const auto& level : kLevels) {
            const auto res = resource(path, level);
            EXPECT_GT(notes(res).back().position * tickSeconds(res), lastEnd + 2.5) << name << level;
        }
    }
}

TEST_F(MusicContent, ChartsFollowTheirDifficulty) {
    for (const auto& t : kTracks) {
        if (t.pack != "vanilla" && t.pack != "hell") {
            continue;
        }
        SCOPED_TRACE(t.path);
        const auto ez = resource(t.path, "_ez");
        const auto md = resource(t.path, "_md");
        const auto hd = resource(t.path, "_hd");
        const double tick = tickSeconds(ez);
        const auto e = notes(ez);
        const double seconds = e.back().position * tick;
        EXPECT_NEAR(e.size() / seconds, 1.0, 0.35) << "easy: about one note a second";
        for (size_t i = 0; i < e.size(); ++i) {
            EXPECT_EQ(e[i].position % 4, 0) << "easy note off the quarter notes at " << e[i].position;
            if (i) {
                EXPECT_GE(e[i].position - e[i - 1].position, 4) << "easy notes closer than a quarter";
            }
        }
        const auto m = notes(md);
        const auto h = notes(hd);
        EXPECT_GT(m.size(), e.size());
        EXPECT_GT(h.size(), m.size());
        auto longs = [](const std::vector<ChartNote>& v) {
            return std::count_if(v.begin(), v.end(), [](const ChartNote& n) { return n.length != 16; });
        };
        EXPECT_GT(longs(m), 0);
        EXPECT_GT(longs(h), 0);
        EXPECT_TRUE(std::all_of(m.begin(), m.end(), [](const ChartNote& n) { return n.position % 2 == 0; }))
            << "medium stays on eighths";
        int sixteenths = 0;
        int laneChanges = 0;
        for (size_t i = 1; i < h.size(); ++i) {
            sixteenths += h[i].position - h[i - 1].position == 1;
            laneChanges += h[i].lane != h[i - 1].lane;
        }
        EXPECT_GT(sixteenths, 10) << "hard has sixteenth runs";
        EXPECT_GT(laneChanges, int(h.size()) / 3);
    }
}

// The tutorial's first notes, as the dialog writers were told in
// tools/trackgen/TUTORIAL.md ("| 4 | 64 | 10.67 | L | long, held 8 ticks ...").
TEST_F(MusicContent, TutorialOpeningMatchesItsScript) {
    std::istringstream doc(readFile(kSource / "tools/trackgen/TUTORIAL.md"));
    const std::regex row(R"(^\| (\d) \| (\d+) \| [\d.]+ \| ([LR]) \| (short|long, held (\d+) ticks))");
    std::vector<ChartNote> promised;
    std::smatch m;
    for (std::string line; std::getline(doc, line);) {
        if (std::regex_search(line, m, row)) {
            const int hold = m[5].matched ? std::stoi(m[5]) : 0;
            promised.push_back({std::stoi(m[2]), hold ? 16 / hold : 16, m[3] == "L" ? 0 : 1});
        }
    }
    ASSERT_EQ(promised.size(), 8u);
    const auto got = notes(resource("beats/tutorial/101/trk.mp3", "_ez"));
    ASSERT_GT(got.size(), promised.size());
    for (size_t i = 0; i < promised.size(); ++i) {
        EXPECT_EQ(got[i].position, promised[i].position) << "note " << i + 1;
        EXPECT_EQ(got[i].lane, promised[i].lane) << "note " << i + 1;
        EXPECT_EQ(got[i].length, promised[i].length) << "note " << i + 1;
    }
    // Note 9 comes late enough that stop 4 sees note 8 alone.
    EXPECT_GE(got[8].position - got[7].position, 4);
}

TEST_F(MusicContent, TestPackHasOneNotePerBeatInAlternateLanes) {
    for (const auto& level : kLevels) {
        const auto res = resource("beats/test/001/trk.mp3", level);
        EXPECT_EQ(res["bpm"], 120);
        const auto n = notes(res);
        ASSERT_FALSE(n.empty());
        for (size_t i = 0; i < n.size(); ++i) {
            EXPECT_EQ(n[i].position, int(i) * 4);
            EXPECT_EQ(n[i].lane, int(i % 2));
        }
    }
}

TEST_F(MusicContent, SoundsDecodeAndTheWaitingMusicLoops) {
    for (const auto& name : kSounds) {
        SCOPED_TRACE(name);
        const Pcm pcm = decode(kData / ("sounds/" + name + ".mp3"));
        ASSERT_EQ(pcm.rate, 44100);
        ASSERT_FALSE(pcm.samples.empty());
        EXPECT_GT(rmsDb(pcm), -40.0);
        // Effects start at once: their first sound is in the first 5 ms.
        EXPECT_GE(firstSound(pcm, 0, 0.05), 0.0);
        EXPECT_LT(firstSound(pcm, 0, 0.05), 0.005);
        if (name == "elevator") {
            const double seconds = double(pcm.frames()) / pcm.rate;
            EXPECT_NEAR(seconds, 60.0, 5.0);
            // Seamless: the step from the last frame to the first is an
            // ordinary step of the music.
            std::vector<float> steps;
            for (size_t i = 2; i < pcm.samples.size(); i += 2) {
                steps.push_back(std::fabs(pcm.samples[i] - pcm.samples[i - 2]));
            }
            std::nth_element(steps.begin(), steps.begin() + steps.size() * 999 / 1000, steps.end());
            const float usual = steps[steps.size() * 999 / 1000];
            const size_t last = pcm.samples.size() - 2;
            EXPECT_LE(std::fabs(pcm.samples[0] - pcm.samples[last]), usual);
            EXPECT_LE(std::fabs(pcm.samples[1] - pcm.samples[last + 1]), usual);
        }
    }
}

} // namespace
