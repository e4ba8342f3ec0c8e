// Checks the packaged tracks, beatmap resources and sounds: every track of the
// three packs (and the test pack) with its three resources, each resource
// through the beatmap lint, every MP3 decoded to its length and heard (not
// silent), and the first note of each track sounding at its tick time. Each
// track played on one phone speaker (mono, nothing under 300 Hz) keeps its
// level, every chart's notes sit on onsets that aubio finds in the decoded
// audio, choruses are fuller than verses, and each world's list gets harder
// from its first track to its last.
//
// The decode goes through tools/trackgen/decode_mp3.py (libmpg123, which
// honours the LAME tag) until the SDL backend's decoder is in the engine; the
// length the engine reads from the frames must agree with it.

#include "engine/servers/mp3_info.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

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

// dB that the mono sum loses against the stereo signal, both high-passed at
// 300 Hz (a second-order Butterworth) as a phone speaker would.
double monoLossDb(const Pcm& pcm) {
    const double pi = 3.14159265358979323846;
    const double w0 = 2 * pi * 300.0 / pcm.rate;
    const double alpha = std::sin(w0) / (2 * std::sqrt(0.5));
    const double c = std::cos(w0);
    const double a0 = 1 + alpha;
    const double b[3] = {(1 + c) / 2 / a0, -(1 + c) / a0, (1 + c) / 2 / a0};
    const double a[2] = {-2 * c / a0, (1 - alpha) / a0};
    struct State {
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        double step(const double* b, const double* a, double x) {
            const double y = b[0] * x + b[1] * x1 + b[2] * x2 - a[0] * y1 - a[1] * y2;
            x2 = x1;
            x1 = x;
            y2 = y1;
            y1 = y;
            return y;
        }
    } left, right;
    double stereo = 0, mono = 0;
    for (size_t i = 0; i + 1 < pcm.samples.size(); i += 2) {
        const double l = left.step(b, a, pcm.samples[i]);
        const double r = right.step(b, a, pcm.samples[i + 1]);
        stereo += (l * l + r * r) / 2;
        mono += (l + r) * (l + r) / 4;
    }
    return 10 * std::log10(std::max(stereo, 1e-20) / std::max(mono, 1e-20));
}

// Onset times (seconds) that aubio's spectral-flux detector finds in the
// mono sum of the samples, or empty when aubioonset cannot run.
std::vector<double> onsets(const Pcm& pcm, const fs::path& scratch) {
    std::vector<int16_t> mono(pcm.frames());
    for (size_t i = 0; i < mono.size(); ++i) {
        const double x = (pcm.samples[2 * i] + pcm.samples[2 * i + 1]) * 16383.5;
        mono[i] = int16_t(std::clamp(x, -32767.0, 32767.0));
    }
    {
        std::ofstream out(scratch, std::ios::binary);
        auto put = [&out](uint32_t v, int bytes) {
            for (int k = 0; k < bytes; ++k) {
                out.put(char((v >> (8 * k)) & 0xff));
            }
        };
        const uint32_t data = uint32_t(mono.size() * 2);
        out << "RIFF";
        put(36 + data, 4);
        out << "WAVEfmt ";
        put(16, 4);
        put(1, 2);
        put(1, 2);
        put(uint32_t(pcm.rate), 4);
        put(uint32_t(pcm.rate * 2), 4);
        put(2, 2);
        put(16, 2);
        out << "data";
        put(data, 4);
        out.write(reinterpret_cast<const char*>(mono.data()), std::streamsize(data));
    }
    std::vector<double> times;
    FILE* pipe = popen(
        ("aubioonset -O specflux -B 1024 -H 256 -t 0.3 -M 0.012 -i '" + scratch.string() + "' 2>/dev/null")
            .c_str(),
        "r");
    if (!pipe) {
        return times;
    }
    double t;
    while (fscanf(pipe, "%lf", &t) == 1) {
        times.push_back(t);
    }
    pclose(pipe);
    fs::remove(scratch);
    return times;
}

// Share of the times that have an onset within `tolerance` seconds.
double shareNear(const std::vector<double>& times, const std::vector<double>& sortedOnsets,
                 double tolerance) {
    if (times.empty()) {
        return 0;
    }
    size_t near = 0;
    for (double t : times) {
        auto it = std::lower_bound(sortedOnsets.begin(), sortedOnsets.end(), t - tolerance);
        near += it != sortedOnsets.end() && *it <= t + tolerance;
    }
    return double(near) / times.size();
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

// One decode per track: its mono sum on a phone speaker, and every chart's
// notes against the onsets heard in it.
TEST_F(MusicContent, TracksCarryOnOnePhoneSpeakerAndChartsSitOnWhatIsHeard) {
    const fs::path scratch =
        fs::temp_directory_path() / ("tumblepaw-onsets-" + std::to_string(::getpid()) + ".wav");
    for (const auto& t : kTracks) {
        SCOPED_TRACE(t.path);
        const Pcm pcm = decode(kData / t.path);
        ASSERT_EQ(pcm.channels, 2);
        EXPECT_LE(monoLossDb(pcm), 2.0) << "the melody must survive the mono sum";
        const auto heard = onsets(pcm, scratch);
        ASSERT_GT(heard.size(), 50u) << "aubioonset found next to nothing";
        for (const auto& level : kLevels) {
            const auto res = resource(t.path, level);
            std::vector<double> times;
            for (const auto& n : notes(res)) {
                times.push_back(n.position * tickSeconds(res));
            }
            EXPECT_GE(shareNear(times, heard, 0.030), 0.97) << level << ": notes on no onset";
        }
    }
}

// Notes per beat of a chart inside the sections of one kind, from the
// sections the track's report lists; -1 when the track has none.
double perBeatIn(const nlohmann::json& res, const nlohmann::json& report, const std::string& kind) {
    double beats = 0;
    int count = 0;
    const auto all = notes(res);
    for (const auto& sec : report["sections"]) {
        if (sec[2] != kind) {
            continue;
        }
        const int a = sec[0].get<int>();
        const int b = sec[1].get<int>();
        beats += (b - a) / 4.0;
        count += int(std::count_if(all.begin(), all.end(),
                                   [&](const ChartNote& n) { return n.position >= a && n.position < b; }));
    }
    return beats > 0 ? count / beats : -1;
}

nlohmann::json report(const std::string& track) {
    std::string key = track.substr(0, track.size() - 4);
    std::replace(key.begin(), key.end(), '/', '_');
    return nlohmann::json::parse(readFile(kData / ".trackgen" / (key + ".report.json")), nullptr, false);
}

TEST_F(MusicContent, ChorusesAreFullerThanVerses) {
    for (const auto& t : kTracks) {
        if (t.pack != "vanilla" && t.pack != "hell") {
            continue;
        }
        SCOPED_TRACE(t.path);
        const auto rep = report(t.path);
        ASSERT_TRUE(rep.is_object()) << "no report beside the track";
        for (const char* level : {"_md", "_hd"}) {
            const auto res = resource(t.path, level);
            const double verse = perBeatIn(res, rep, "verse");
            const double chorus = perBeatIn(res, rep, "chorus");
            ASSERT_GT(verse, 0) << level;
            ASSERT_GT(chorus, 0) << level;
            EXPECT_GT(chorus, verse) << level;
        }
    }
}

TEST_F(MusicContent, EachWorldGetsHarderInMenuOrderAndHellMostOfAll) {
    std::map<std::string, std::vector<double>> perBeat; // hard, in menu order
    for (const auto& t : kTracks) {
        if (t.pack == "vanilla" || t.pack == "hell") {
            const auto res = resource(t.path, "_hd");
            perBeat[t.pack].push_back(notes(res).size() / (res["measures"].get<int>() * 4.0));
        }
    }
    for (const auto& [pack, list] : perBeat) {
        ASSERT_EQ(list.size(), 8u) << pack;
        for (size_t i = 1; i < list.size(); ++i) {
            EXPECT_GE(list[i], list[i - 1]) << pack << " track " << i + 1;
        }
    }
    EXPECT_GT(*std::min_element(perBeat["hell"].begin(), perBeat["hell"].end()),
              *std::max_element(perBeat["vanilla"].begin(), perBeat["vanilla"].end()));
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
        const double beats = ez["measures"].get<int>() * 4.0;
        EXPECT_GT(e.size() / beats, 0.35) << "easy: about a note every other beat";
        EXPECT_LT(e.size() / beats, 0.6) << "easy: about a note every other beat";
        // The first note is soon followed by the next.
        ASSERT_GT(e.size(), 2u);
        EXPECT_LT((e[1].position - e[0].position) * tick, 2.5);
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
        // Long platforms on every level, held long enough to feel (at least a
        // quarter note, 4 ticks: lengths 1, 2 and 4).
        for (const auto* level : {&e, &m, &h}) {
            EXPECT_GT(longs(*level), 0);
            for (const auto& n : *level) {
                EXPECT_TRUE(n.length == 16 || n.length <= 4) << "a hold of " << 16 / n.length << " ticks";
            }
        }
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
