#pragma once
// MyMusic: the library of the player's own songs, a global node ("MyMusic")
// made with the other services before any scene. It lists the music folder
// (at the director's boot, when the "My music" list opens, after a file is
// dropped onto the window), reads the charts kept beside the songs, and
// charts the songs that have none, one at a time, off the main thread. It
// fills the beatmap library's music lists index for index with its songs,
// so the level list, the level details and the levels treat a song like a
// track of a world ("music"): a song not charted yet has no notes, and a
// song that cannot be read or charted keeps its place and says why.
//
// A listing shows every song at once; checking whether each file is the
// one its kept chart was made from reads the disk, so that runs off the
// main thread too (SongSurvey), and each song's state fills in as its
// check comes back.
//
// Everything here runs on the main thread except the checking and the
// charting.

#include "classes/my_music/charting_job.h"
#include "classes/my_music/music_folder.h"
#include "classes/my_music/song_chart.h"
#include "classes/my_music/song_fingerprint.h"
#include "classes/my_music/song_survey.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tumblepaw {

class BeatmapParser;

class MyMusic : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "MyMusic";
    // The world the songs are played in, and the prefix of their ids (and
    // so of their record keys), which keeps them apart from the shipped
    // tracks' even when a song bears a shipped track's name.
    static constexpr const char* WORLD_ID = "music";
    static constexpr const char* ID_PREFIX = "music_";

    // CHECKING: listed, its file not yet compared with its kept chart.
    enum class State { CHECKING, WAITING, CHARTING, READY, FAILED };

    struct Song {
        std::filesystem::path path;
        std::string id;
        std::optional<SongFingerprint> print;
        State state = State::WAITING;
        float progress = 0;
        // Why the song cannot be played (FAILED), in English as the
        // decoder or the charter said it (the log's and the cache's words).
        std::string fault;
        // The same for the player, in the current language; `shownName`
        // stands for the file's name when given (a long name cut to fit).
        std::string faultText(const std::string& shownName = {}) const;
    };

    // Without a charter, songs that have no kept chart say that this build
    // cannot chart them.
    explicit MyMusic(ChartFunction charter = {});
    ~MyMusic() override;

    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }
    bool canChart() const { return static_cast<bool>(charter_); }

    // Lists the folder again, at once: songs listed before keep their state
    // and row while their file is checked again, new ones are CHECKING. As
    // the checks come back (in later frames), a new or changed song takes
    // its kept chart or waits to be charted. A song whose file went away is
    // dropped (its job is stopped). Refills the library's music lists and
    // emits `listed`.
    void scan();
    const std::vector<Song>& songs() const { return songs_; }

    // A file dropped onto the window: copied into the folder, then listed.
    // The sentence for the player, whether it was added or refused.
    std::string importFile(const std::filesystem::path& file);
    // What the last import said, in the current language (empty before any).
    std::string lastImportMessage() const;

    // Blocks until every song listed is checked, and takes the findings.
    void finishChecking();
    bool checking() const { return static_cast<bool>(survey_); }

    // Charts song `index` on this thread when it has no outcome yet, so that
    // it can be played at once (the command line's --play).
    void chartNow(size_t index);
    // The song's audio, read when it is about to be heard (details, level);
    // the audio of the other songs is let go. False when it cannot be read.
    bool prepareAudio(size_t index);

    // Moves the records of one song id to another (never over records the
    // other already has). A song renamed or moved within the folder keeps
    // its records through it; until this is given (the save is read), such
    // a song plays from the chart it had and waits to take its records.
    using RecordMover = std::function<void(const std::string& fromId, const std::string& toId)>;
    void setRecordMover(RecordMover mover);

    // The song list changed (a scan, an import).
    engine::Signal<> listed;
    // A song's state or progress changed (index).
    engine::Signal<int> songChanged;

    // The id of a song file: the prefix and the file's name without its
    // extension, lower case, without the characters track ids drop.
    static std::string songId(const std::filesystem::path& file);

    void ready() override;

protected:
    // Polls the running job; starts the next one when it is done.
    void process(double delta) override;

private:
    BeatmapParser* library() const;
    // The song's row in the library's lists, from its state and chart.
    void fillBeatmap(size_t index, const std::optional<SongChart>& chart);
    void apply(size_t index, SongChartOutcome outcome);
    // The song cannot be played: says why, once, in the log.
    void fail(size_t index, std::string fault);
    // A check of the survey come back: the song's state from it.
    void takeFinding(SongSurvey::Finding finding);
    // Takes at most `most` of the findings come back (each one redraws its
    // row of an open list).
    void takeFindings(size_t most = SIZE_MAX);
    // Stops the running job when its song is no longer to be charted.
    void stopStaleJob();
    void startNextJob();
    // Takes the running job's progress, or its outcome once it is done.
    void pollJob();
    int indexOf(const std::filesystem::path& path) const;
    // Takes over what the songs found renamed had under their old names.
    void finishAdoptions();
    bool levelRunning() const;

    ChartFunction charter_;
    std::filesystem::path folder_;
    std::vector<Song> songs_;
    // A frame takes this many findings at most: a long list fills in over a
    // few frames rather than in one long one.
    static constexpr size_t FINDINGS_PER_FRAME = 24;
    std::unique_ptr<SongSurvey> survey_;
    std::deque<SongSurvey::Finding> pending_;
    std::unique_ptr<ChartingJob> job_;
    // A song found under a new name, with what was kept for its old one.
    struct Adoption {
        std::filesystem::path to;
        std::filesystem::path from;
        SongFingerprint print;
        SongChartOutcome outcome;
    };
    std::vector<Adoption> adoptions_;
    RecordMover recordMover_;
    std::optional<MusicFolder::Import> lastImport_;
    bool rescanDue_ = false;
};

// The library at the root of `node`'s tree, or nullptr.
MyMusic* findMyMusic(const engine::Node* anyNodeInTree);

} // namespace tumblepaw
