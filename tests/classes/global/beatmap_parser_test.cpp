// The beatmap library: merging and sorting the lanes, the track ids, the
// resource paths, the loading order and its log, and how faults in the
// packaged data are reported and fallen back from.

#include "classes/global/beatmap_parser.h"
#include "classes/global/beatmap_parser_fast_path.h"
#include "engine/backend/headless/headless_servers.h"
#include "engine/core/log.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace tumblepaw {
namespace {

using engine::Variant;

// Exercises the beatmap code from note merging up to whole track loads, with expected values
// written out by hand or worked out by brute force. Merge tests turn short JSON texts into lanes
// through this helper, and the fast path tests hold BeatmapParserFastPath to whatever the full
// reader makes of the same text. Loading tests write tracks and resources into a temporary data
// folder, load them through a parser and read back the beatmaps, the log and faults(). Those tests
// work on the process-wide engine servers, so the servers must be reset, given headless backends
// and pointed at a data folder before anything is loaded.
std::vector<Note> merge(const char* lane0, const char* lane1, std::vector<std::string>* skipped = nullptr) {
    return BeatmapParser::notelinesToOneDimension(Variant::parse(lane0), Variant::parse(lane1), skipped);
}

TEST(BeatmapMerge, SortsByPositionLaneZeroFirstAndKeepsStoredOrderAtEqualPositions) {
    struct Case {
        const char* lane0;
        const char* lane1;
        std::vector<Note> expected;
        const char* why;
    };
    // The third number of an expected Note is the lane it came from: {4, 8, 1} is lane 1's stored
    // pair [4,8]. In the second case position 8 occurs in both lanes and lane 0's length 16 comes
    // before lane 1's length 2, so ties go by lane and not by length.
    const Case cases[] = {
        {"[[4,16]]", "[[4,8]]", {{4, 16, 0}, {4, 8, 1}}, "equal positions: lane 0 first"},
        {"[[8,16]]", "[[4,16],[8,2]]", {{4, 16, 1}, {8, 16, 0}, {8, 2, 1}}, "lane 1 earlier, then a tie"},
        {"[[3,16],[3,4]]", "[]", {{3, 16, 0}, {3, 4, 0}}, "two notes of one lane at one position"},
        {"[[9,16],[1,16],[5,16]]",
         "[[2,16]]",
         {{1, 16, 0}, {2, 16, 1}, {5, 16, 0}, {9, 16, 0}},
         "out of order"},
        {"[]", "[]", {}, "empty lanes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_EQ(merge(c.lane0, c.lane1), c.expected);
    }
}

TEST(BeatmapMerge, StaysStableOverManyTies) {
    // Positions repeat every four notes; an unstable sort would mix the lengths.
    Variant lane0 = Variant::array();
    Variant lane1 = Variant::array();
    // Both formulas run through positions 0, 3, 2, 1 over and over, so each position gets 100
    // notes from each lane. The lengths stay within 1 to 16, so no note is left out and the total
    // must be 800. The 5 added in lane 1 makes its lengths differ from lane 0's at the same index.
    for (int i = 0; i < 400; ++i) {
        lane0.push_back({(i * 7) % 4, 1 + i % 16});
        lane1.push_back({(i * 3) % 4, 1 + (i + 5) % 16});
    }
    std::vector<Note> notes = BeatmapParser::notelinesToOneDimension(lane0, lane1);
    ASSERT_EQ(notes.size(), 800u);
    // Builds the wanted order without sorting: for each position, lane 0's notes as stored, then
    // lane 1's. Position 0 therefore begins with the lane 0 notes of i = 0, 4, 8, whose lengths
    // are 1, 5 and 9.
    std::vector<Note> expected;
    for (int position = 0; position < 4; ++position) {
        for (int lane = 0; lane < 2; ++lane) {
            const Variant& stored = lane == 0 ? lane0 : lane1;
            for (const Variant& n : stored) {
                if (n[0].get<int>() == position) {
                    expected.push_back({position, n[1].get<int>(), lane});
                }
            }
        }
    }
    EXPECT_EQ(notes, expected);
}

TEST(BeatmapMerge, LeavesOutNotesThatAreNotNotes) {
    // Each entry breaks one rule: too few numbers, a fractional length, a string for a position,
    // lengths just outside 1 to 16, a negative position, and values that are no array at all.
    const char* bad[] = {"[5]", "[5, 2.5]", "[\"5\", 16]", "[5, 0]", "[5, 17]", "[-1, 16]", "7", "null"};
    for (const char* note : bad) {
        SCOPED_TRACE(note);
        std::vector<std::string> skipped;
        // The bad note sits between two good ones, at index 1 counted from zero, which is the
        // number the message must give. Keeping [2,16] shows that one bad note does not end the
        // reading of its lane.
        std::string lane = std::string("[[1,16],") + note + ",[2,16]]";
        std::vector<Note> notes = merge(lane.c_str(), "[]", &skipped);
        EXPECT_EQ(notes, (std::vector<Note>{{1, 16, 0}, {2, 16, 0}}));
        ASSERT_EQ(skipped.size(), 1u);
        EXPECT_NE(skipped[0].find("note 1"), std::string::npos) << skipped[0];
    }
    // Lengths 1 and 16 are the bounds of what is kept.
    EXPECT_EQ(merge("[[0,1],[0,16]]", "[]").size(), 2u);
}

TEST(BeatmapIds, LowerCaseWithoutTheSevenCharacters) {
    // The second and third names between them hold all seven dropped characters: space, ampersand,
    // both brackets, full stop, hyphen and comma. They end in the same id, so names differing only
    // in these or in case are not told apart. The apostrophe, # and ! are kept.
    const std::pair<const char*, const char*> cases[] = {
        {"House", "house"},
        {"On & On (feat. Varnhold)", "ononfeatvarnhold"},
        {"ON-ON, FEAT VARNHOLD", "ononfeatvarnhold"},
        {"Don't Stop #1!", "don'tstop#1!"},
        // Capitals of every script are lowered, not only A to Z.
        {"Café Ñ", "caféñ"},
        {"ÉTÉ Дом", "étéдом"},
        {"ΟΔΟΣ", "οδος"},
        {"ĐÊM HÈ", "đêmhè"},
        // Scripts without case stay as they are.
        {"夜の歌", "夜の歌"},
        {"", ""},
    };
    for (auto [name, id] : cases) {
        EXPECT_EQ(BeatmapParser::makeId(name), id) << name;
    }
}

// The difficulty number picks the suffix, 0 for _ez, 1 for _md and 2 for _hd. It replaces the
// extension while the folder and the track's own file stem stay, so 1.mp3 leads to 1_ez.json and
// trk.mp3 to trk_hd.json.
TEST(BeatmapPaths, ResourcesLieBesideTheirTrack) {
    EXPECT_EQ(BeatmapParser::resourcePath("beats/vanilla/001/1.mp3", 0), "beats/vanilla/001/1_ez.json");
    EXPECT_EQ(BeatmapParser::resourcePath("beats/vanilla/001/1.mp3", 1), "beats/vanilla/001/1_md.json");
    EXPECT_EQ(BeatmapParser::resourcePath("beats/hell/103/trk.mp3", 2), "beats/hell/103/trk_hd.json");
}

// What the full reader makes of a text, in the fast path's terms; nothing
// when it reports any fault on the way (its own, a lane count, a note left out).
std::optional<BeatmapParserFastPath::Resource> readInFullWithoutFault(const std::string& text) {
    TandleBeatmap::ReadResult read = TandleBeatmap::fromText(text);
    // The lane count must be checked before map[0] and map[1] are read below. More than two lanes
    // pass here, although the fast path refuses them; that is no contradiction, because only texts
    // the fast path takes are compared.
    if (!read.beatmap || !read.faults.empty() || read.beatmap->map.size() < 2) {
        return std::nullopt;
    }
    const TandleBeatmap& full = *read.beatmap;
    std::vector<std::string> skipped;
    std::vector<Note> notes = BeatmapParser::notelinesToOneDimension(full.map[0], full.map[1], &skipped);
    if (!skipped.empty()) {
        return std::nullopt;
    }
    return BeatmapParserFastPath::Resource{full.bpm, full.offset, full.artist, full.track_name, notes};
}

// Whether the fast path took the text; when it did, the full reader must read
// it without a fault to the very same values.
bool fastPathAgreesWithTheFullReader(const std::string& text) {
    auto fast = BeatmapParserFastPath::read(text);
    // A refusal is a valid answer and is only reported to the caller, which decides whether it was
    // expected.
    if (!fast) {
        return false;
    }
    auto full = readInFullWithoutFault(text);
    // EXPECT rather than ASSERT, since gtest's ASSERT macros can only be used in functions
    // returning void. The check of full below then keeps the comparisons from reading an empty
    // result.
    EXPECT_TRUE(full) << "taken by the fast path only: " << text;
    if (full) {
        EXPECT_EQ(fast->bpm, full->bpm) << text;
        EXPECT_EQ(fast->offset, full->offset) << text;
        EXPECT_EQ(fast->artist, full->artist) << text;
        EXPECT_EQ(fast->track_name, full->track_name) << text;
        EXPECT_EQ(fast->notes, full->notes) << text;
    }
    return true;
}

// The first text is compact and has every field. The second leaves out notelines and measures,
// reorders the keys, spreads whitespace about, and mixes an escaped é with a raw two-byte Ñ. It
// also has an empty lane, unsorted notes with a tie at position 3, and a negative offset.
const char* const kPlainResources[] = {
    R"json({"bpm":120,"offset":0,"notelines":2,"measures":8,"map":[[[0,16],[4,8]],[[4,16],[2,1]]],"artist":"Band","track_name":"On & On (feat. X)"})json",
    "{ \"track_name\" : \"Caf\\u00e9 \xC3\x91\" ,\n\t\"map\": [ [ ], [[9,16],[3,2],[3,4]] ],\r\n \"artist\": "
    "\"A \\\"B\\\"\", "
    "\"bpm\": 99, \"offset\": -7 }\n",
};

TEST(BeatmapFastPath, TakesThePlainShapeToTheFullReadersValues) {
    for (const char* text : kPlainResources) {
        EXPECT_TRUE(fastPathAgreesWithTheFullReader(text)) << text;
    }
    // Agreement alone would also hold if both readers left the backslashes in, so the unescaped
    // artist is checked against a fixed value.
    EXPECT_EQ(BeatmapParserFastPath::read(kPlainResources[1])->artist, "A \"B\"");
}

TEST(BeatmapFastPath, NeverTakesATextTheFullReaderFaultsOrReadsOtherwise) {
    // Every text one byte away from a plain resource: each byte deleted, or
    // replaced by a character that matters to JSON or to the checks.
    const std::string replacements[] = {"0", "9", "-", "\"", "[",    "]", ",",    "{",    "}", ":",
                                        " ", ".", "e", "\\", "\x01", "x", "\xC3", "\xFF", "7"};
    int taken = 0;
    int refused = 0;
    for (const std::string base : kPlainResources) {
        // Each byte gives 20 variants, one deletion and 19 replacements. Changing the first digit
        // of a length 16 shows the spread: 96 is out of range, 06 is not a JSON number, and 76 is
        // too long as well, while changing the second digit to 0 gives a valid 10.
        for (size_t at = 0; at < base.size(); ++at) {
            std::vector<std::string> variants{base.substr(0, at) + base.substr(at + 1)};
            for (const std::string& r : replacements) {
                variants.push_back(base.substr(0, at) + r + base.substr(at + 1));
            }
            for (const std::string& text : variants) {
                (fastPathAgreesWithTheFullReader(text) ? taken : refused)++;
            }
        }
    }
    // Both kinds occur, so the check above is not empty either way.
    EXPECT_GT(taken, 100);
    EXPECT_GT(refused, 1000);
}

TEST(BeatmapFastPath, LeavesEveryOtherShapeToTheFullReader) {
    // A refusal here does not mean the text is faulty: a third lane, for one, is loaded without a
    // fault further down. Of the long numbers, 10000000000000000000 is above the signed 64-bit
    // maximum of 9223372036854775807 but still fits an unsigned one, and the one with 26 nines
    // fits neither.
    const char* cases[] = {
        R"({"bpm":120,"map":[[[0,16]],[],[[1,16]]],"artist":"","track_name":""})",  // a third lane
        R"({"bpm":120,"map":[[[0,16]],[]],"artist":"","track_name":"","extra":1})", // another field
        R"({"bpm":120,"bpm":90,"map":[[],[]],"artist":"","track_name":""})",        // a key twice
        R"({"bpm":120,"map":[[[0,16,1]],[]],"artist":"","track_name":""})",         // a note of three
        R"({"bpm":120,"map":[[[0,16]],[]],"artist":""})",                           // no track name
        R"({"map":[[[0,16]],[]],"artist":"","track_name":""})",                     // no tempo
        // Positions and tempos too long to be ticks: the digits are counted
        // before they are multiplied in, so none of them overflows.
        R"({"bpm":120,"map":[[[10000000000000000000,16]],[]],"artist":"","track_name":""})",
        R"({"bpm":120,"map":[[[99999999999999999999999999,16]],[]],"artist":"","track_name":""})",
        R"({"bpm":120,"map":[[[-10000000000000000000,16]],[]],"artist":"","track_name":""})",
        R"({"bpm":1000000000000000000000,"map":[[],[]],"artist":"","track_name":""})",
    };
    for (const char* text : cases) {
        EXPECT_FALSE(BeatmapParserFastPath::read(text)) << text;
    }
}

// A data folder of our own, written file by file.
class BeatmapLoading : public ::testing::Test {
protected:
    BeatmapLoading() {
        engine::resetServers();
        engine::installHeadlessServers(engine::servers());
        dir = std::filesystem::temp_directory_path() /
              ("beatmap_loading_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Emptied before use, so that files left by a run that ended before the destructor cannot
        // stand in for a resource the test means to be missing.
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine::servers().storage.setDataDir(dir);
    }
    ~BeatmapLoading() override {
        std::filesystem::remove_all(dir);
        engine::resetServers();
    }

    void write(const std::string& rel, const std::string& text) {
        std::filesystem::path path = dir / rel;
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream is closed at the end of this statement, so the text is in the file
        // before the parser looks for it. Binary mode keeps the bytes exactly as given.
        std::ofstream(path, std::ios::binary) << text;
    }
    void writeTrack(const std::string& rel) {
        std::ifstream tone(std::string(TUMBLEPAW_FIXTURES_DIR) + "/audio/tone_44k_mono.mp3",
                           std::ios::binary);
        write(rel, std::string(std::istreambuf_iterator<char>(tone), {}));
    }
    // The map is pasted in as raw JSON, which lets a caller pass one lane or three. The name is
    // pasted in unescaped too, so it must hold no quotes or backslashes. The offset is always 3
    // and the artist always Band, and the tests rely on both.
    static std::string resource(int bpm, const std::string& map, const std::string& name = "Song") {
        return R"({"bpm": )" + std::to_string(bpm) +
               R"(, "offset": 3, "notelines": 2, "measures": 8, "map": )" + map +
               R"(, "artist": "Band", "track_name": ")" + name + "\"}";
    }
    // The view passed on points into track, which outlives the call. If nothing was loaded, the
    // expectation fails and an empty beatmap is returned, so the caller's checks do not index an
    // empty vector.
    BeatmapParser::Beatmap loadOne(const std::string& track) {
        std::vector<BeatmapParser::Beatmap> loaded =
            parser.loadBeatmaps(std::vector<std::string_view>{track});
        EXPECT_EQ(loaded.size(), 1u);
        return loaded.empty() ? BeatmapParser::Beatmap{} : loaded[0];
    }
    // Both texts must occur in the same fault, so the right message about another file does not
    // count.
    bool faultMentions(const std::string& file, const std::string& what) const {
        for (const std::string& f : parser.faults()) {
            if (f.find(file) != std::string::npos && f.find(what) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

    std::filesystem::path dir;
    BeatmapParser parser;
};

TEST_F(BeatmapLoading, TempoAndTextsComeFromTheEasyResource) {
    writeTrack("beats/a/trk.mp3");
    // The three resources differ in tempo and name, so the values checked below show which one was
    // used: 120 and Easy Name can only come from this one.
    write("beats/a/trk_ez.json", resource(120, "[[[0,16]],[[4,8]]]", "Easy Name"));
    write("beats/a/trk_md.json", resource(90, "[[[0,16],[2,16]],[]]", "Medium Name"));
    write("beats/a/trk_hd.json", resource(200, "[[],[[1,16]],[[9,16]]]", "Hard Name"));
    engine::LogCapture log;
    BeatmapParser::Beatmap b = loadOne("beats/a/trk.mp3");
    // One line per track, not per file: the track and its three resources are read under a single
    // message.
    EXPECT_EQ(log.lines(), (std::vector<std::string>{"BeatmapParser: loading beatmap from beats/a/trk.mp3"}));
    ASSERT_NE(b.mp3, nullptr);
    EXPECT_EQ(b.mp3->format(), engine::AudioStream::Format::MP3);
    EXPECT_EQ(b.mp3->bytes().size(), std::filesystem::file_size(dir / "beats/a/trk.mp3"));
    EXPECT_EQ(b.BPM, 120);
    EXPECT_FLOAT_EQ(b.offset, 3);
    EXPECT_EQ(b.track_name, "Easy Name");
    EXPECT_EQ(b.artist, "Band");
    EXPECT_EQ(b.easy_map, (std::vector<Note>{{0, 16, 0}, {4, 8, 1}}));
    EXPECT_EQ(b.medium_map, (std::vector<Note>{{0, 16, 0}, {2, 16, 0}}));
    // The third lane is ignored.
    EXPECT_EQ(b.hard_map, (std::vector<Note>{{1, 16, 1}}));
    EXPECT_TRUE(parser.faults().empty());
}

TEST_F(BeatmapLoading, FaultsAreReportedWithTheFileAndFallenBackFrom) {
    struct Case {
        std::string easy;
        const char* fault;
        size_t easyNotes;
    };
    // An empty easy text means the file is not written at all. The note counts show how far each
    // fault reaches: a tempo of 0 discards the resource with its note, a single lane is reported
    // but keeps both its notes, and a length of 40 costs only that note. Read as a signed number,
    // 18446744073709551615 would have become -1.
    const Case cases[] = {
        {"", "missing or unreadable", 0},
        {"{\"bpm\": 120, \"map\": [[[0,16]]", "not valid JSON", 0},
        {"[1, 2]", "not a JSON object", 0},
        {resource(0, "[[[0,16]],[]]"), "not a tempo", 0},
        {resource(120, "[[[0,16],[1,16]]]"), "1 lane(s), needs 2", 2},
        {resource(120, "[[[0,16],[1,40]],[]]"), "length 40 outside 1 to 16", 1},
        // Beyond the range of a signed number: read as it is, not wrapped.
        {resource(120, "[[[0,16],[10000000000000000000,16]],[]]"),
         "position 10000000000000000000, which is not a tick", 1},
        {resource(120, "[[[0,16],[1,18446744073709551615]],[]]"), "length 18446744073709551615 outside", 1},
        {resource(120, "[[],[]]"), "no playable notes", 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fault);
        // The parser is shared by all the cases, so each gets its own folder; a fault reported for
        // an earlier case then cannot satisfy the check of a later one.
        std::string folder = "beats/f" + std::to_string(i++);
        writeTrack(folder + "/trk.mp3");
        if (!c.easy.empty()) {
            write(folder + "/trk_ez.json", c.easy);
        }
        // Medium and hard stay valid in every case. Their tempo of 150 is there to fall back on,
        // and the medium map must keep its two notes whatever is wrong with the easy one.
        write(folder + "/trk_md.json", resource(150, "[[[0,16]],[[1,16]]]", "Medium"));
        write(folder + "/trk_hd.json", resource(150, "[[[0,16]],[[1,16]]]", "Hard"));
        BeatmapParser::Beatmap b = loadOne(folder + "/trk.mp3");
        EXPECT_TRUE(faultMentions(folder + "/trk_ez.json", c.fault));
        EXPECT_EQ(b.easy_map.size(), c.easyNotes);
        EXPECT_EQ(b.medium_map.size(), 2u);
        // A track always keeps a tempo: the medium one stands in for an unusable easy one.
        EXPECT_GT(b.BPM, 0);
    }
}

// Track b has its resources but no mp3, and track c has its mp3 but only the easy resource.
// Neither may be dropped, because ids are matched to beatmaps by index and a gap would shift every
// later one.
TEST_F(BeatmapLoading, AMissingTrackKeepsItsPlaceWithoutAStream) {
    write("beats/b/trk_ez.json", resource(100, "[[[0,16]],[]]", "Alpha"));
    write("beats/b/trk_md.json", resource(100, "[[[0,16]],[]]"));
    write("beats/b/trk_hd.json", resource(100, "[[[0,16]],[]]"));
    writeTrack("beats/c/trk.mp3");
    write("beats/c/trk_ez.json", resource(100, "[[[0,16]],[]]", "Beta"));
    std::vector<BeatmapParser::Beatmap> loaded =
        parser.loadBeatmaps(std::vector<std::string_view>{"beats/b/trk.mp3", "beats/c/trk.mp3"});
    ASSERT_EQ(loaded.size(), 2u);
    EXPECT_EQ(loaded[0].mp3, nullptr);
    EXPECT_EQ(loaded[0].track_name, "Alpha");
    EXPECT_EQ(loaded[1].track_name, "Beta");
    EXPECT_NE(loaded[1].mp3, nullptr);
    EXPECT_TRUE(faultMentions("beats/c/trk_md.json", "missing"));
    EXPECT_EQ(BeatmapParser::makeIds(loaded), (std::vector<std::string>{"alpha", "beta"}));
}

TEST_F(BeatmapLoading, StartLoadingPrintsEveryTrackInOrderAndRunsOnce) {
    engine::LogCapture log;
    // The data folder is empty here, so all the tracks are missing. The log must still hold 17
    // lines, 8 vanilla, 8 hell and then the tutorial, in that order.
    parser.startLoading();
    std::vector<std::string> expected;
    for (auto path : BeatmapParser::VANILLA_PACK_PATHS) {
        expected.push_back("BeatmapParser: loading beatmap from " + std::string(path));
    }
    for (auto path : BeatmapParser::HELL_PACK_PATHS) {
        expected.push_back("BeatmapParser: loading beatmap from " + std::string(path));
    }
    expected.push_back("BeatmapParser: loading beatmap from beats/tutorial/101/trk.mp3");
    EXPECT_EQ(log.lines(), expected);
    EXPECT_EQ(parser.vanilla_beatmaps.size(), 8u);
    EXPECT_EQ(parser.hell_beatmaps.size(), 8u);
    EXPECT_EQ(parser.tutorial_beatmaps.size(), 1u);
    EXPECT_EQ(parser.vanilla_ids.size(), 8u);
    EXPECT_EQ(parser.hell_ids.size(), 8u);
    // Nothing there: every track is a silent level without notes, and the
    // game goes on.
    EXPECT_EQ(parser.vanilla_beatmaps[0].mp3, nullptr);
    EXPECT_TRUE(parser.vanilla_beatmaps[0].easy_map.empty());
    log.clear();
    // A second call must do nothing: it logs no line and the load count stays at 1.
    parser.startLoading();
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(parser.loadCount(), 1);
}

// The packaged content, when it has been built.
TEST(ShippedBeatmapLibrary, IdsOfTheNamedTracks) {
    engine::resetServers();
    engine::installHeadlessServers(engine::servers());
    engine::servers().storage.setDataDir(TUMBLEPAW_DATA_DIR);
    if (!engine::servers().storage.dataFileExists(BeatmapParser::VANILLA_PACK_PATHS[0])) {
        GTEST_SKIP() << "no packaged content";
    }
    BeatmapParser parser;
    engine::LogCapture quiet;
    parser.startLoading();
    // gtest evaluates the streamed message only when the expectation fails, so front() is not
    // called on an empty list.
    EXPECT_TRUE(parser.faults().empty()) << parser.faults().front();
    // Looks up the id by the index of the track name. A name that is not found gives a text that
    // matches no expected id, so the check fails with a readable reason.
    auto find = [&](const std::string& name) {
        for (size_t i = 0; i < parser.vanilla_beatmaps.size(); ++i) {
            if (parser.vanilla_beatmaps[i].track_name == name) {
                return parser.vanilla_ids[i];
            }
        }
        return std::string("<no such track>");
    };
    EXPECT_EQ(find("House"), "house");
    EXPECT_EQ(find("On & On (feat. Varnhold)"), "ononfeatvarnhold");
    EXPECT_FALSE(parser.test_beatmaps.empty());
    engine::resetServers();
}

} // namespace
} // namespace tumblepaw
