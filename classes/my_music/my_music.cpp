#include "classes/my_music/my_music.h"

#include "classes/global/beatmap_parser.h"
#include "classes/global/resource_loader.h"
#include "classes/my_music/chart_cache.h"
#include "classes/my_music/music_folder.h"
#include "classes/my_music/song_fault.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/servers/audio_stream.h"
#include "engine/servers/servers.h"

#include <fstream>
#include <set>
#include <sstream>
#include <unordered_map>

namespace tumblepaw {

MyMusic::MyMusic(ChartFunction charter) : engine::Node(NODE_NAME), charter_(std::move(charter)) {}

MyMusic::~MyMusic() {
    // Stops and waits for the threads before anything they report to goes away.
    job_.reset();
    survey_.reset();
}

void MyMusic::ready() {
    if (engine::SceneTree* tree = getTree()) {
        tree->fileDropped.connect(this, [this](const std::string& path) { importFile(path); });
    }
}

std::string MyMusic::songId(const std::filesystem::path& file) {
    return ID_PREFIX + BeatmapParser::makeId(file.stem().string());
}

BeatmapParser* MyMusic::library() const {
    return findBeatmapParser(this);
}

int MyMusic::indexOf(const std::filesystem::path& path) const {
    for (size_t i = 0; i < songs_.size(); ++i) {
        if (songs_[i].path == path) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void MyMusic::scan() {
    BeatmapParser* parser = library();
    // A check still running is for the old list: it stops, and every song
    // listed is checked again below.
    survey_.reset();
    pending_.clear();
    std::vector<Song> before = std::move(songs_);
    std::vector<BeatmapParser::Beatmap> beforeRows;
    if (parser != nullptr) {
        beforeRows = std::move(parser->music_beatmaps);
        parser->music_beatmaps.clear();
        parser->music_ids.clear();
    }
    songs_.clear();
    // Where each song was, by its file (a long list would otherwise be
    // searched once per song).
    std::unordered_map<std::string, size_t> placeBefore;
    for (size_t i = 0; i < before.size(); ++i) {
        placeBefore.emplace(before[i].path.string(), i);
    }

    std::set<std::string> taken;
    std::vector<bool> fresh;
    std::vector<SongSurvey::Ask> asks;
    std::vector<std::filesystem::path> listing = MusicFolder::list(folder_);
    for (const std::filesystem::path& path : listing) {
        Song song;
        song.path = path;
        // Two names that differ only in dropped characters get distinct ids.
        song.id = songId(path);
        for (int n = 2; taken.count(song.id) != 0; ++n) {
            song.id = songId(path) + "_" + std::to_string(n);
        }
        taken.insert(song.id);

        // A song listed before keeps what it had until its check says the
        // file changed.
        std::optional<BeatmapParser::Beatmap> kept;
        if (const auto found = placeBefore.find(path.string()); found != placeBefore.end()) {
            const size_t i = found->second;
            if (before[i].state != State::CHECKING) {
                song.print = before[i].print;
                song.state = before[i].state;
                song.progress = before[i].progress;
                song.fault = before[i].fault;
                if (i < beforeRows.size()) {
                    kept = std::move(beforeRows[i]);
                }
            }
        }
        if (!kept) {
            song.state = State::CHECKING;
        }
        asks.push_back({songs_.size(), path, song.print});
        fresh.push_back(!kept);
        songs_.push_back(std::move(song));
        if (parser != nullptr) {
            parser->music_ids.push_back(songs_.back().id);
            parser->music_beatmaps.push_back(kept ? std::move(*kept) : BeatmapParser::Beatmap{});
        }
    }
    for (size_t i = 0; i < songs_.size(); ++i) {
        if (fresh[i]) {
            fillBeatmap(i, std::nullopt);
        }
    }
    stopStaleJob();
    listed.emit();
    if (!asks.empty()) {
        survey_ = std::make_unique<SongSurvey>(std::move(asks), std::move(listing));
        // The browser checks where the survey is made: it is done already.
        // Elsewhere the findings are taken from the next frame on.
        if (survey_->where() == SongSurvey::Where::CALLING_THREAD) {
            takeFindings();
        }
    }
    startNextJob();
}

void MyMusic::stopStaleJob() {
    if (!job_) {
        return;
    }
    const int at = indexOf(job_->song());
    if (at >= 0 && songs_[static_cast<size_t>(at)].state == State::CHARTING) {
        return;
    }
    job_.reset();
    for (Song& song : songs_) {
        if (song.state == State::CHARTING) {
            song.state = State::WAITING;
            song.progress = 0;
        }
    }
}

void MyMusic::takeFinding(SongSurvey::Finding finding) {
    // The song's place when it was asked, unless the list changed since.
    int at = finding.index < songs_.size() && songs_[finding.index].path == finding.path
                 ? static_cast<int>(finding.index)
                 : indexOf(finding.path);
    if (at < 0) {
        return;
    }
    const auto index = static_cast<size_t>(at);
    Song& song = songs_[index];
    // Unchanged: the song goes on as it was.
    if (song.state != State::CHECKING && song.print && finding.print && *song.print == *finding.print) {
        return;
    }
    const bool wasCharting = song.state == State::CHARTING;
    song.print = finding.print;
    song.progress = 0;
    song.fault.clear();
    if (!song.print) {
        fail(index, "the file cannot be read");
    } else if (finding.kept && !finding.row) {
        fail(index, std::move(finding.fault));
    } else if (finding.kept) {
        song.state = State::READY;
    } else {
        song.state = State::WAITING;
    }
    if (wasCharting) {
        // The job charts the file as it was.
        stopStaleJob();
    }
    if (!finding.adoptedFrom.empty() && finding.adopted && song.print) {
        adoptions_.push_back(
            {song.path, std::move(finding.adoptedFrom), *song.print, std::move(*finding.adopted)});
    }
    // A changed song's row starts again from its file.
    if (BeatmapParser* parser = library(); parser != nullptr && index < parser->music_beatmaps.size()) {
        parser->music_beatmaps[index] =
            finding.row ? std::move(*finding.row) : SongSurvey::rowOf(song.path, nullptr);
    }
    songChanged.emit(at);
    finishAdoptions();
}

void MyMusic::setRecordMover(RecordMover mover) {
    recordMover_ = std::move(mover);
    finishAdoptions();
}

void MyMusic::finishAdoptions() {
    if (!recordMover_) {
        return;
    }
    for (Adoption& adoption : std::exchange(adoptions_, {})) {
        const int at = indexOf(adoption.to);
        // Gone or changed since it was found, or the old name is back (what
        // is kept for it is its own again).
        if (at < 0 || indexOf(adoption.from) >= 0) {
            continue;
        }
        const Song& song = songs_[static_cast<size_t>(at)];
        if (!song.print || !(*song.print == adoption.print)) {
            continue;
        }
        // Two songs of the same content taking one old name's chart: the
        // first in the list takes its records, both the chart.
        std::error_code error;
        const bool first = std::filesystem::exists(ChartCache::pathFor(adoption.from), error);
        if (first) {
            // Records first: should the game stop before the chart is moved,
            // the next start takes it over again, and the records move no
            // further (they are never written over).
            recordMover_(songId(adoption.from), song.id);
        }
        if (!ChartCache::write(adoption.to, adoption.print, adoption.outcome)) {
            engine::logLine(name() + ": the chart of " + adoption.from.filename().string() +
                            " could not be kept for " + adoption.to.filename().string());
            continue;
        }
        if (first) {
            ChartCache::remove(adoption.from);
        }
        engine::logLine(name() + ": " + adoption.to.filename().string() + " is " +
                        adoption.from.filename().string() + " renamed: its chart" +
                        (first ? " and records" : "") + " kept");
    }
}

void MyMusic::takeFindings(size_t most) {
    if (!survey_) {
        return;
    }
    const bool done = survey_->finished();
    for (SongSurvey::Finding& finding : survey_->take()) {
        pending_.push_back(std::move(finding));
    }
    for (size_t taken = 0; taken < most && !pending_.empty(); ++taken) {
        SongSurvey::Finding finding = std::move(pending_.front());
        pending_.pop_front();
        takeFinding(std::move(finding));
    }
    // Finished before the last take: nothing can be left behind.
    if (done && pending_.empty()) {
        survey_.reset();
    }
}

void MyMusic::finishChecking() {
    if (survey_) {
        survey_->wait();
        takeFindings();
    }
    startNextJob();
}

void MyMusic::fillBeatmap(size_t index, const std::optional<SongChart>& chart) {
    BeatmapParser* parser = library();
    if (parser == nullptr || index >= parser->music_beatmaps.size()) {
        return;
    }
    BeatmapParser::Beatmap& row = parser->music_beatmaps[index];
    // The audio already read for the details stays.
    std::shared_ptr<const engine::AudioStream> audio = std::move(row.mp3);
    row = SongSurvey::rowOf(songs_[index].path, chart ? &*chart : nullptr);
    row.mp3 = std::move(audio);
}

void MyMusic::apply(size_t index, SongChartOutcome outcome) {
    Song& song = songs_[index];
    song.progress = 1;
    if (outcome.chart) {
        song.state = State::READY;
        song.fault.clear();
        engine::logLine(name() + ": charted " + song.path.filename().string());
    } else {
        fail(index, std::move(outcome.fault));
    }
    fillBeatmap(index, outcome.chart);
    songChanged.emit(static_cast<int>(index));
}

void MyMusic::startNextJob() {
    if (job_) {
        return;
    }
    for (size_t i = 0; i < songs_.size(); ++i) {
        Song& song = songs_[i];
        if (song.state != State::WAITING) {
            continue;
        }
        if (!charter_) {
            fail(i, "this build of the game cannot chart songs");
            songChanged.emit(static_cast<int>(i));
            continue;
        }
        song.state = State::CHARTING;
        song.progress = 0;
        songChanged.emit(static_cast<int>(i));
        job_ = std::make_unique<ChartingJob>(charter_, song.path, *song.print);
        // A job that could not be handed off ran where it was made: it may
        // be done already.
        pollJob();
        return;
    }
}

bool MyMusic::levelRunning() const {
    const ResourceLoader* director = findDirector(this);
    return director != nullptr && director->lvlController.get() != nullptr;
}

void MyMusic::process(double delta) {
    (void)delta;
    if (levelRunning()) {
        // A running level reads its song's row and records by its place in
        // the list: rows change once the level is over. Charting goes on.
        pollJob();
        return;
    }
    if (rescanDue_) {
        rescanDue_ = false;
        scan();
    }
    if (survey_) {
        takeFindings(FINDINGS_PER_FRAME);
        startNextJob();
    }
    pollJob();
}

void MyMusic::pollJob() {
    if (!job_) {
        return;
    }
    const int at = indexOf(job_->song());
    if (job_->finished()) {
        SongChartOutcome outcome = job_->takeOutcome();
        job_.reset();
        if (at >= 0) {
            apply(static_cast<size_t>(at), std::move(outcome));
        }
        startNextJob();
        return;
    }
    if (at >= 0) {
        Song& song = songs_[static_cast<size_t>(at)];
        const float progress = job_->progress();
        if (progress != song.progress) {
            song.progress = progress;
            songChanged.emit(at);
        }
    }
}

void MyMusic::chartNow(size_t index) {
    if (index >= songs_.size()) {
        return;
    }
    if (songs_[index].state == State::CHECKING) {
        const Song& unchecked = songs_[index];
        std::vector<std::filesystem::path> listing;
        listing.reserve(songs_.size());
        for (const Song& song : songs_) {
            listing.push_back(song.path);
        }
        SongSurvey one({{index, unchecked.path, unchecked.print}}, std::move(listing),
                       SongSurvey::Where::CALLING_THREAD);
        for (SongSurvey::Finding& finding : one.take()) {
            takeFinding(std::move(finding));
        }
    }
    Song& song = songs_[index];
    if (job_ && job_->song() == song.path) {
        job_->wait();
        pollJob();
        return;
    }
    if (song.state != State::WAITING && song.state != State::CHARTING) {
        return;
    }
    if (!charter_ || !song.print) {
        startNextJob();
        return;
    }
    song.state = State::CHARTING;
    ChartingJob here(charter_, song.path, *song.print, ChartingJob::Where::CALLING_THREAD);
    apply(index, here.takeOutcome());
}

bool MyMusic::prepareAudio(size_t index) {
    BeatmapParser* parser = library();
    if (parser == nullptr || index >= parser->music_beatmaps.size() || index >= songs_.size()) {
        return false;
    }
    // One song's audio at a time in memory; players hold their own share.
    for (size_t i = 0; i < parser->music_beatmaps.size(); ++i) {
        if (i != index) {
            parser->music_beatmaps[i].mp3.reset();
        }
    }
    BeatmapParser::Beatmap& row = parser->music_beatmaps[index];
    if (row.mp3) {
        return true;
    }
    // Its fault was said when it was found.
    if (songs_[index].state == State::FAILED) {
        return false;
    }
    std::ifstream in(songs_[index].path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    if (!in) {
        fail(index, "the file cannot be read");
    } else if (!(row.mp3 = engine::AudioStream::fromBytes(bytes.str(), songs_[index].path.string()))) {
        fail(index, "The game's player cannot play the song " + songs_[index].path.filename().string() + ".");
    }
    if (!row.mp3) {
        songChanged.emit(static_cast<int>(index));
    }
    return row.mp3 != nullptr;
}

void MyMusic::fail(size_t index, std::string fault) {
    Song& song = songs_[index];
    song.state = State::FAILED;
    song.fault = std::move(fault);
    engine::logLine(name() + ": " + song.path.filename().string() + " cannot be played: " + song.fault);
}

std::string MyMusic::importFile(const std::filesystem::path& file) {
    lastImport_ = MusicFolder::import(file, folder_);
    engine::logLine(name() + ": " + lastImport_->logLine());
    if (!lastImport_->copied.empty()) {
        // Where the user folder is not the disk (the browser's), the copy is
        // made durable as the save is.
        engine::servers().storage.afterUserWrite(lastImport_->copied);
        // A running level reads its song's records by its place in the list:
        // the list changes once the level is over.
        if (levelRunning()) {
            rescanDue_ = true;
        } else {
            scan();
        }
    } else {
        listed.emit();
    }
    return lastImportMessage();
}

std::string MyMusic::lastImportMessage() const {
    if (!lastImport_) {
        return {};
    }
    const MusicFolder::Import& import = *lastImport_;
    std::string file = import.file;
    const char* code = "MF_ADDED";
    switch (import.refusal) {
    case MusicFolder::Refusal::NONE:
        // Under the name it was given in the folder.
        file = import.copied.filename().string();
        break;
    case MusicFolder::Refusal::NOT_A_FILE:
        code = "MF_NOT_A_FILE";
        break;
    case MusicFolder::Refusal::NOT_A_SONG:
        code = "MF_NOT_A_SONG";
        break;
    case MusicFolder::Refusal::NOT_COPIED:
        code = "MF_NOT_COPIED";
        break;
    }
    std::string text = engine::servers().translation.tr(code);
    for (const auto& [what, with] : {std::pair<std::string_view, std::string>{"{file}", file},
                                     {"{formats}", MusicFolder::formatNames()}}) {
        if (const size_t at = text.find(what); at != std::string::npos) {
            text.replace(at, what.size(), with);
        }
    }
    if (!import.detail.empty()) {
        text += "\n" + import.detail;
    }
    return text;
}

std::string MyMusic::Song::faultText(const std::string& shownName) const {
    if (fault.empty()) {
        return {};
    }
    return SongFault::fromSentence(fault, shownName.empty() ? path.filename().string() : shownName).text();
}

MyMusic* findMyMusic(const engine::Node* anyNodeInTree) {
    engine::SceneTree* tree = anyNodeInTree != nullptr ? anyNodeInTree->getTree() : nullptr;
    return tree != nullptr ? tree->root()->getNodeOrNull<MyMusic>(MyMusic::NODE_NAME) : nullptr;
}

} // namespace tumblepaw
