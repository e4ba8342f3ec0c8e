// The music folder: which files are songs, in what order, and how a file
// dropped onto the window is copied in.

#include "classes/my_music/music_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>

namespace tumblepaw {
namespace {

namespace fs = std::filesystem;

// Gives each test a directory tree of its own, built before the body runs and deleted after it.
// The process id and the test's name are both in the path, so tests running at once in separate
// processes don't touch each other's files.
class MusicFolderTest : public ::testing::Test {
protected:
    MusicFolderTest()
        : dir(fs::temp_directory_path() / ("tumblepaw_music_folder_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        // A run that died before its destructor may have left this path behind; old files would
        // upset the exact listings and the free-name numbering.
        fs::remove_all(dir);
        fs::create_directories(dir / "music");
        fs::create_directories(dir / "elsewhere");
    }
    ~MusicFolderTest() override { fs::remove_all(dir); }

    // Replaces any earlier content. The temporary stream closes at the end of the statement, so
    // the bytes are written before the next call reads the file.
    static void touch(const fs::path& file, const std::string& bytes = "ID3") {
        std::ofstream(file, std::ios::binary) << bytes;
    }
    // Keeps the order of the input, so comparing the result checks the sorting as well as the
    // selection.
    static std::vector<std::string> names(const std::vector<fs::path>& files) {
        std::vector<std::string> out;
        for (const fs::path& f : files) {
            out.push_back(f.filename().string());
        }
        return out;
    }

    fs::path dir;
};

TEST_F(MusicFolderTest, ListsTheSongFilesByNameAndNothingElse) {
    // Endings match in any case (c.MP3, voice.Opus), while a leading dot, a bare "mp3" without an
    // extension and the unsupported .m4a each keep a file out.
    for (const char* name : {"b.mp3", "A.wav", "c.MP3", ".hidden.mp3", "notes.txt", "song.ogg", "mp3",
                             "tune.flac", "voice.Opus", "clip.m4a", "d.oga"}) {
        touch(dir / "music" / name);
    }
    // A directory with a song's ending must be left out too, so the name alone cannot decide.
    fs::create_directories(dir / "music" / "folder.mp3");
    fs::create_directories(dir / "music" / ".charts");
    touch(dir / "music" / ".charts" / "b.mp3.json");
    EXPECT_EQ(names(MusicFolder::list(dir / "music")),
              (std::vector<std::string>{"A.wav", "b.mp3", "c.MP3", "d.oga", "song.ogg", "tune.flac",
                                        "voice.Opus"}));
    EXPECT_EQ(MusicFolder::formatNames(), "MP3, Ogg, Opus, FLAC, WAV");
    EXPECT_TRUE(MusicFolder::list(dir / "missing").empty());
}

TEST_F(MusicFolderTest, ImportCopiesUnderAFreeNameAndLeavesTheOriginal) {
    const fs::path source = dir / "elsewhere" / "tune.mp3";
    touch(source, "first");
    const MusicFolder::Import one = MusicFolder::import(source, dir / "music");
    const MusicFolder::Import two = MusicFolder::import(source, dir / "music");
    const MusicFolder::Import three = MusicFolder::import(source, dir / "music");
    EXPECT_EQ(one.copied, dir / "music" / "tune.mp3") << one.logLine();
    EXPECT_EQ(two.copied, dir / "music" / "tune (2).mp3") << two.logLine();
    EXPECT_EQ(three.copied, dir / "music" / "tune (3).mp3") << three.logLine();
    EXPECT_TRUE(fs::exists(source));
    // The song already there is not overwritten.
    touch(source, "second");
    // This fourth import also finds tune.mp3 taken; only the content of that first copy matters
    // here.
    MusicFolder::import(source, dir / "music");
    std::ifstream kept(dir / "music" / "tune.mp3");
    std::string text;
    kept >> text;
    EXPECT_EQ(text, "first");
}

TEST_F(MusicFolderTest, ImportRefusesWhatIsNoSongAndCopiesNothing) {
    touch(dir / "elsewhere" / "picture.png");
    fs::create_directories(dir / "elsewhere" / "album.mp3");
    struct Case {
        const char* file;
        MusicFolder::Refusal refusal;
        const char* says;
    };
    // album.mp3 is a directory and missing.mp3 does not exist. Both have a song's ending, so only
    // the check for a regular file can refuse them.
    const Case cases[] = {
        {"picture.png", MusicFolder::Refusal::NOT_A_SONG,
         "picture.png is not a song file of a format the game plays (MP3, Ogg, Opus, FLAC, WAV)"},
        {"album.mp3", MusicFolder::Refusal::NOT_A_FILE, "album.mp3 is not a file"},
        {"missing.mp3", MusicFolder::Refusal::NOT_A_FILE, "missing.mp3 is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const MusicFolder::Import result = MusicFolder::import(dir / "elsewhere" / c.file, dir / "music");
        EXPECT_TRUE(result.copied.empty());
        EXPECT_EQ(result.refusal, c.refusal);
        // The full path went in, but the result carries the bare file name.
        EXPECT_EQ(result.file, c.file);
        EXPECT_EQ(result.logLine(), c.says);
    }
    EXPECT_TRUE(fs::is_empty(dir / "music"));
}

TEST_F(MusicFolderTest, ImportMakesTheFolderAndTakesBackAFileAlreadyInIt) {
    const fs::path source = dir / "elsewhere" / "tune.wav";
    touch(source);
    // Neither "new" nor "new/music" exists yet, so the import has to create both levels.
    EXPECT_EQ(MusicFolder::import(source, dir / "new" / "music").copied, dir / "new" / "music" / "tune.wav");
    // Dropped from inside the folder: no second copy.
    EXPECT_EQ(MusicFolder::import(dir / "new" / "music" / "tune.wav", dir / "new" / "music").copied,
              dir / "new" / "music" / "tune.wav");
    // A second copy, such as "tune (2).wav", would make this 2.
    EXPECT_EQ(MusicFolder::list(dir / "new" / "music").size(), 1u);
}

} // namespace
} // namespace tumblepaw
