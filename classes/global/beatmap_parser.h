#pragma once
// BeatmapParser: the beatmap library, a global service node that exists
// before any scene. The splash asks it once to load every track and beatmap
// (startLoading); from then on its lists are complete, never change, and are
// only read: the director hands them to levels, the menus list them, the
// save entries take the track ids from them.
//
// Loading keeps each MP3 compressed in memory (nothing is decoded at load)
// and merges the two lanes of each difficulty into one list sorted by time.
// It all happens inside one frame of the splash, so the resources in their
// usual shape are read by a fast path (BeatmapParserFastPath) and only the
// others build a JSON document.
// Faults in the packaged data never stop the game: each one is printed as
// one diagnostic line naming the file, and the track keeps its place in its
// pack with whatever could be read (no stream, no notes), so indices and ids
// stay aligned with the path lists.

#include "beatmap_editor/tandle_beatmap.h"
#include "classes/global/beatmap_parser_fast_path.h"
#include "classes/global/note_definition.h"
#include "engine/core/node.h"
#include "engine/core/variant.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class AudioStream;
}

namespace tumblepaw {

class BeatmapParser : public engine::Node {
public:
    // A loaded track with its three note lists.
    struct Beatmap {
        // The track's compressed audio; nullptr when it could not be read.
        std::shared_ptr<const engine::AudioStream> mp3;
        int BPM = 0;
        float offset = 0;
        std::string artist;
        std::string track_name;
        std::vector<Note> easy_map;
        std::vector<Note> medium_map;
        std::vector<Note> hard_map;

        // The note list of difficulty 0, 1 or 2 (easy for anything else).
        const std::vector<Note>& notesFor(int difficulty) const;
    };

    static constexpr std::array<std::string_view, 1> TUTORIAL_PACK_PATHS{"beats/tutorial/101/trk.mp3"};
    static constexpr std::array<std::string_view, 8> VANILLA_PACK_PATHS{
        "beats/vanilla/102/trk.mp3", "beats/vanilla/002/trk.mp3", "beats/vanilla/101/trk.mp3",
        "beats/vanilla/001/1.mp3",   "beats/vanilla/105/trk.mp3", "beats/vanilla/003/trk.mp3",
        "beats/vanilla/104/trk.mp3", "beats/vanilla/004/trk.mp3"};
    static constexpr std::array<std::string_view, 8> HELL_PACK_PATHS{
        "beats/hell/103/trk.mp3", "beats/hell/002/trk.mp3", "beats/hell/102/trk.mp3",
        "beats/hell/001/trk.mp3", "beats/hell/104/trk.mp3", "beats/hell/004/trk.mp3",
        "beats/hell/101/trk.mp3", "beats/hell/003/trk.mp3"};
    // The developer pack behind the "ui_home" shortcut: one short track.
    static constexpr std::array<std::string_view, 1> TEST_PACK_PATHS{"beats/test/001/trk.mp3"};
    // Beatmap resources lie beside their track: ".mp3" replaced by one of
    // these and the resource extension.
    static constexpr std::array<std::string_view, 3> DIFFICULTY_SUFFIXES{"_ez", "_md", "_hd"};
    static constexpr std::string_view RESOURCE_EXTENSION = ".json";

    BeatmapParser() : engine::Node("BeatmapParser") {}

    std::vector<Beatmap> vanilla_beatmaps;
    std::vector<Beatmap> hell_beatmaps;
    std::vector<Beatmap> tutorial_beatmaps;
    std::vector<Beatmap> test_beatmaps;
    std::vector<std::string> vanilla_ids;
    std::vector<std::string> hell_ids;
    // The player's own songs ("My music"), index for index with their ids.
    // Unlike the packs above they are filled and refilled by the song
    // library (MyMusic) from the music folder, on the main thread; a song
    // not charted yet has no notes.
    std::vector<Beatmap> music_beatmaps;
    std::vector<std::string> music_ids;

    // Loads every pack and fills the lists; returns when all is done. Runs
    // its work once: a second call changes nothing.
    void startLoading();
    bool hasLoaded() const { return loaded_; }
    // How many times startLoading has done its work (0 or 1).
    int loadCount() const { return loadCount_; }

    // The records of a path list, in its order. Prints one line per track.
    template <size_t N> std::vector<Beatmap> loadBeatmaps(const std::array<std::string_view, N>& paths) {
        return loadBeatmaps(std::vector<std::string_view>(paths.begin(), paths.end()));
    }
    std::vector<Beatmap> loadBeatmaps(const std::vector<std::string_view>& paths);
    // The track ids of the records, in their order.
    static std::vector<std::string> makeIds(const std::vector<Beatmap>& beatmaps);
    static std::string makeId(std::string_view trackName);
    // Lanes 0 and 1 merged into one list sorted by position: at one position
    // lane 0 comes before lane 1, and notes of one lane keep their stored
    // order. Notes that are not two whole numbers, or whose length lies
    // outside 1 to 16, or whose position is negative, are left out; each
    // such note is described in `skipped` when it is given.
    static std::vector<Note> notelinesToOneDimension(const engine::Variant& lane0,
                                                     const engine::Variant& lane1,
                                                     std::vector<std::string>* skipped = nullptr);
    // The resource path of a track's difficulty ("beats/vanilla/001/1_ez.json").
    static std::string resourcePath(std::string_view trackPath, int difficulty);

    // Every diagnostic printed while loading, in order (also on stderr).
    const std::vector<std::string>& faults() const { return faults_; }

private:
    Beatmap loadOne(std::string_view trackPath);
    // One resource: the plain shape of the packaged ones by the fast path,
    // anything else by the full reader, whose faults are reported. Nothing
    // when the resource is unusable.
    std::optional<BeatmapParserFastPath::Resource> readResource(const std::string& path);
    void reportFault(std::string_view file, std::string_view fault);

    std::vector<std::string> faults_;
    bool loaded_ = false;
    int loadCount_ = 0;
};

// The library node under the tree's root, or nullptr when there is none.
BeatmapParser* findBeatmapParser(const engine::Node* anyNodeInTree);

} // namespace tumblepaw
