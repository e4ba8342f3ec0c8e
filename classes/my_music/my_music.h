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
// Everything here runs on the main thread except the charting itself.

#include "classes/my_music/charting_job.h"
#include "classes/my_music/song_chart.h"
#include "classes/my_music/song_fingerprint.h"
#include "engine/core/node.h"
#include "engine/core/signal.h"

#include <filesystem>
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

    enum class State { WAITING, CHARTING, READY, FAILED };

    struct Song {
        std::filesystem::path path;
        std::string id;
        std::optional<SongFingerprint> print;
        State state = State::WAITING;
        float progress = 0;
        // Why the song cannot be played (FAILED).
        std::string fault;
    };

    // Without a charter, songs that have no kept chart say that this build
    // cannot chart them.
    explicit MyMusic(ChartFunction charter = {});
    ~MyMusic() override;

    void setFolder(std::filesystem::path folder) { folder_ = std::move(folder); }
    const std::filesystem::path& folder() const { return folder_; }
    bool canChart() const { return static_cast<bool>(charter_); }

    // Lists the folder again. Songs whose file is unchanged keep their state;
    // new or changed ones read their kept chart or wait to be charted; a
    // song whose file went away is dropped (its job is stopped). Refills the
    // library's music lists and emits `listed`.
    void scan();
    const std::vector<Song>& songs() const { return songs_; }

    // A file dropped onto the window: copied into the folder, then listed.
    // The sentence for the player, whether it was added or refused.
    std::string importFile(const std::filesystem::path& file);
    // What the last import said (empty before any).
    const std::string& lastImportMessage() const { return lastImport_; }

    // Charts song `index` on this thread when it has no outcome yet, so that
    // it can be played at once (the command line's --play).
    void chartNow(size_t index);
    // The song's audio, read when it is about to be heard (details, level);
    // the audio of the other songs is let go. False when it cannot be read.
    bool prepareAudio(size_t index);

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
    void startNextJob();
    int indexOf(const std::filesystem::path& path) const;
    bool levelRunning() const;

    ChartFunction charter_;
    std::filesystem::path folder_;
    std::vector<Song> songs_;
    std::unique_ptr<ChartingJob> job_;
    std::string lastImport_;
    bool rescanDue_ = false;
};

// The library at the root of `node`'s tree, or nullptr.
MyMusic* findMyMusic(const engine::Node* anyNodeInTree);

} // namespace tumblepaw
