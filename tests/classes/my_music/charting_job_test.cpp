// Charting handed to a helper program, as the browser does (its charter
// runs in a worker of the page): the song goes over whole, the progress and
// the answer come back, a chart or the file's fault is kept, and a helper
// that fails or is let go leaves nothing kept.

#include "classes/my_music/chart_cache.h"
#include "classes/my_music/charting_job.h"
#include "engine/servers/servers.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <memory>

namespace tumblepaw {
namespace {

namespace fs = std::filesystem;

// What the test makes the helper do, and what it saw.
struct Helper {
    // Filled in by the hook when a job hands its song over; the test reads them to see what was
    // sent.
    std::string program, function, request;
    float progress = 0;
    bool finished = false;
    std::string reply;
    int calls = 0;
    bool abandoned = false;
};

// Holds no state of its own: the test moves the job along by writing to the shared Helper. Shared
// ownership keeps that Helper readable after the job has destroyed its call.
class FakeCall : public engine::BackgroundCall {
public:
    explicit FakeCall(std::shared_ptr<Helper> helper) : helper_(std::move(helper)) {}
    // A call destroyed before its end counts as abandoned. The flag stays set once it is true, so
    // finishing later cannot hide that an earlier call was dropped.
    ~FakeCall() override { helper_->abandoned = helper_->abandoned || !helper_->finished; }
    float progress() const override { return helper_->progress; }
    bool finished() const override { return helper_->finished; }
    std::string takeReply() override { return helper_->reply; }

private:
    std::shared_ptr<Helper> helper_;
};

SongChartOutcome aChart() {
    SongChartOutcome outcome;
    outcome.chart.emplace();
    outcome.chart->secondsLength = 61.5;
    for (TandleBeatmap& beatmap : outcome.chart->beatmaps) {
        beatmap.bpm = 120;
        beatmap.track_name = "Tune";
        beatmap.map = nlohmann::json::parse("[[[0, 16]], [[4, 8]]]");
    }
    return outcome;
}

class ChartingJobTest : public ::testing::Test {
protected:
    ChartingJobTest()
        : dir(fs::temp_directory_path() / ("tumblepaw_charting_job_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())),
          song(dir / "My Song.mp3"), helper(std::make_shared<Helper>()) {
        engine::resetServers();
        fs::remove_all(dir);
        fs::create_directories(dir);
        // A zero byte inside: the request must carry the bytes, not a string.
        std::ofstream(song, std::ios::binary) << std::string("ID3\0 sound bytes", 16);
        engine::OsHooks hooks;
        // The hook holds its own pointer to the same Helper, so assigning a fresh value into that
        // object resets it for the next case without installing the hook again. Pointing the
        // fixture's member at another Helper would break the link.
        hooks.callInBackground = [h = helper](const std::string& program, const std::string& function,
                                              std::string request) {
            h->program = program;
            h->function = function;
            h->request = std::move(request);
            ++h->calls;
            return std::unique_ptr<engine::BackgroundCall>(new FakeCall(h));
        };
        engine::servers().os.setHooks(std::move(hooks));
    }
    ~ChartingJobTest() override {
        engine::resetServers();
        fs::remove_all(dir);
    }

    // A charter for this thread: what wait() falls back on.
    static ChartFunction hereCharter(int* runs) {
        // Counts its runs through the caller's pointer, so the counter must outlive the job. The
        // count tells a chart made by this charter from one that came in the helper's reply.
        return [runs](const std::string&, const std::function<void(float)>&, const std::atomic<bool>*) {
            ++*runs;
            return aChart();
        };
    }

    fs::path dir;
    fs::path song;
    std::shared_ptr<Helper> helper;
};

// Each case drives one job by hand: making the job sends the request, the test then sets progress,
// reply and end on the Helper, and the job turns the reply into an outcome and decides whether to
// keep it.
TEST_F(ChartingJobTest, TheHelperGetsTheSongAndItsAnswerIsTheOutcome) {
    struct Case {
        const char* what;
        std::string reply;
        bool chart;
        std::string fault; // a part of it
        bool kept;
    };
    // A chart and a fault found in the song are kept. The last three replies say nothing about the
    // song itself, so they give a fault to show but leave no entry behind.
    const std::vector<Case> cases = {
        {"a chart", songChartOutcomeToJson(aChart()).dump(), true, "", true},
        {"the file's fault", R"({"fault": "The song My Song.mp3 is not an MP3 file the game can read."})",
         false, "not an MP3 file", true},
        {"no answer: the helper did not load or stopped", "", false, "stopped before it was done", false},
        {"an answer that is not an outcome", R"({"beatmaps": [1, 2]})", false, "not a chart", false},
        {"not JSON", "R\x01garbage", false, "not a chart", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case uses the same song and fingerprint, so the chart kept by the first would
        // otherwise still be found in the cases that must keep nothing.
        fs::remove_all(dir / ChartCache::FOLDER);
        *helper = Helper{};
        int runs = 0;
        const SongFingerprint print = *SongFingerprint::of(song);
        ChartingJob job(hereCharter(&runs), song, print);
        ASSERT_EQ(helper->calls, 1);
        EXPECT_EQ(helper->program, ChartingJob::HELPER_PROGRAM);
        EXPECT_EQ(helper->function, ChartingJob::HELPER_FUNCTION);
        // The request is the file name, a zero byte, then the song's bytes: 11 + 1 + 16 = 28. The
        // length is given because a string built from the literal alone would stop at the first
        // zero.
        EXPECT_EQ(helper->request, std::string("My Song.mp3\0ID3\0 sound bytes", 28));

        helper->progress = 0.4f;
        EXPECT_FALSE(job.finished());
        EXPECT_FLOAT_EQ(job.progress(), 0.4f);
        // Asking too early gives an outcome without a chart, and must not use up the real one
        // taken below.
        EXPECT_FALSE(job.takeOutcome().chart) << "an outcome before the end";

        helper->reply = c.reply;
        helper->finished = true;
        ASSERT_TRUE(job.finished());
        // The helper still reports 0.4 here, so the full value comes from the job having ended.
        EXPECT_FLOAT_EQ(job.progress(), 1.0f);
        const SongChartOutcome outcome = job.takeOutcome();
        EXPECT_EQ(outcome.chart.has_value(), c.chart);
        if (c.chart) {
            EXPECT_DOUBLE_EQ(outcome.chart->secondsLength, 61.5);
            EXPECT_EQ(outcome.chart->beatmaps[2].bpm, 120);
        } else {
            EXPECT_NE(outcome.fault.find(c.fault), std::string::npos) << outcome.fault;
        }
        const std::optional<SongChartOutcome> kept = ChartCache::read(song, print);
        EXPECT_EQ(kept.has_value(), c.kept);
        if (kept) {
            EXPECT_EQ(kept->chart.has_value(), c.chart);
            // The player must read the same fault from the cache as from the job that found it.
            EXPECT_EQ(kept->fault, outcome.fault);
        }
        EXPECT_EQ(runs, 0) << "the song was charted here as well";
        // The end was set before the job could let its call go, so this holds whether or not the
        // job still has the call.
        EXPECT_FALSE(helper->abandoned);
    }
}

TEST_F(ChartingJobTest, AJobLetGoEndsItsHelperAndKeepsNothing) {
    int runs = 0;
    const SongFingerprint print = *SongFingerprint::of(song);
    {
        // The inner block destroys the job while its helper is at 0.7 and not finished; the checks
        // have to come after the block to see what that did.
        ChartingJob job(hereCharter(&runs), song, print);
        helper->progress = 0.7f;
        EXPECT_FALSE(job.finished());
    }
    EXPECT_TRUE(helper->abandoned);
    EXPECT_FALSE(ChartCache::read(song, print));
    // Letting a job go must not fall back on the charter given to it.
    EXPECT_EQ(runs, 0);
}

TEST_F(ChartingJobTest, WaitingTakesTheWorkBackFromTheHelper) {
    // The command line's --play cannot wait for a page's worker.
    int runs = 0;
    const SongFingerprint print = *SongFingerprint::of(song);
    ChartingJob job(hereCharter(&runs), song, print);
    // The helper never finishes in this test, so wait() can only return by dropping the call and
    // running the given charter, once. The chart made that way is kept just as a helper's would
    // be.
    job.wait();
    EXPECT_TRUE(helper->abandoned);
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(job.finished());
    EXPECT_TRUE(job.takeOutcome().chart);
    EXPECT_TRUE(ChartCache::read(song, print));
}

TEST_F(ChartingJobTest, ASongThatCannotBeReadIsNotHandedOverAndTheCharterSaysWhy) {
    int runs = 0;
    const fs::path missing = dir / "gone.mp3";
    // With no file there is nothing to fingerprint, so an empty one is passed. The hook is
    // installed all the same, and the zero calls below show that the job itself held the song
    // back; the fault then comes from the charter through wait().
    ChartingJob job(
        [&runs](const std::string&, const std::function<void(float)>&, const std::atomic<bool>*) {
            ++runs;
            SongChartOutcome outcome;
            outcome.fault = "The song gone.mp3 is not a file that can be read.";
            return outcome;
        },
        missing, SongFingerprint{});
    job.wait();
    EXPECT_EQ(helper->calls, 0);
    EXPECT_EQ(runs, 1);
    ASSERT_TRUE(job.finished());
    EXPECT_NE(job.takeOutcome().fault.find("not a file"), std::string::npos);
}

TEST_F(ChartingJobTest, AFaultOfTheSongIsKeptAndOneOfTheGameIsNot) {
    // A song with no beat stays unplayable; a missing library may be
    // installed before the next start, which then charts the song again.
    struct Case {
        bool filesFault;
        bool kept;
    };
    // Both rounds give the same fault text, so only the flag can decide whether it is kept.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        const SongFingerprint print = *SongFingerprint::of(song);
        // Starts each round without an entry, so what is found at the end was written by this
        // round's job.
        ChartCache::remove(song);
        ChartingJob job(
            [&c](const std::string&, const std::function<void(float)>&, const std::atomic<bool>*) {
                // The case is captured by reference, which holds because it is declared before the
                // job and so outlives it.
                SongChartOutcome outcome;
                outcome.fault = "No steady beat could be heard in the song.";
                outcome.filesFault = c.filesFault;
                return outcome;
            },
            song, print);
        // The fixture's helper has taken the song by now, so this is what makes the charter above
        // run.
        job.wait();
        ASSERT_TRUE(job.finished());
        EXPECT_EQ(job.takeOutcome().fault, "No steady beat could be heard in the song.");
        EXPECT_EQ(ChartCache::read(song, print).has_value(), c.kept) << c.filesFault;
    }
}

} // namespace
} // namespace tumblepaw
