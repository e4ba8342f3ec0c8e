// Where the program looks for its data when the command line names no
// folder: <prefix>/share/tumblepaw beside an installed <prefix>/bin, and the
// build's own data folder otherwise.

#include "program/data_folder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// Each test gets a scratch prefix holding only an empty bin, and adds the share folder it needs.
// The process id keeps runs at the same time apart, and SetUp clears what an earlier run with the
// same id may have left.
class DataFolder : public ::testing::Test {
protected:
    void SetUp() override {
        prefix = fs::temp_directory_path() / ("tumblepaw_data_folder_" + std::to_string(::getpid()));
        fs::remove_all(prefix);
        fs::create_directories(prefix / "bin");
    }
    void TearDown() override { fs::remove_all(prefix); }

    fs::path prefix;
    // Never created on disk: the tests compare paths only, so the fallback has to be returned
    // without asking whether it exists.
    const fs::path build = "/build/of/the/game/data";
};

TEST_F(DataFolder, AnInstalledProgramReadsTheShareFolderBesideItsBin) {
    fs::create_directories(prefix / "share" / "tumblepaw");
    // No file is put at bin/tumblepaw; the path alone leads to the prefix.
    EXPECT_EQ(tumblepaw::dataFolderBeside(prefix / "bin" / "tumblepaw", build),
              prefix / "share" / "tumblepaw");
}

TEST_F(DataFolder, WithoutAnInstalledDataFolderTheBuildsIsUsed) {
    struct Case {
        const char* what;
        // A plain function pointer takes only lambdas without captures, so the prefix is handed in
        // as an argument.
        void (*arrange)(const fs::path& prefix);
        // Passes an empty path as the executable. That row does create share/tumblepaw, so only
        // the empty path can explain the fallback.
        bool noExecutable;
    };
    const Case cases[] = {
        {"no share folder at all", [](const fs::path&) {}, false},
        {"a share folder of other programs",
         [](const fs::path& p) { fs::create_directories(p / "share" / "x"); }, false},
        {"share/tumblepaw is a file, not a folder",
         [](const fs::path& p) {
             fs::create_directories(p / "share");
             std::ofstream(p / "share" / "tumblepaw") << "not a folder";
         },
         false},
        {"the program's own path is unknown",
         [](const fs::path& p) { fs::create_directories(p / "share/tumblepaw"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row starts without a share folder. Otherwise the file that the third row leaves at
        // share/tumblepaw would make create_directories fail in the fourth.
        fs::remove_all(prefix / "share");
        c.arrange(prefix);
        const fs::path executable = c.noExecutable ? fs::path() : prefix / "bin" / "tumblepaw";
        EXPECT_EQ(tumblepaw::dataFolderBeside(executable, build), build);
    }
}

TEST_F(DataFolder, ThisProgramWithNothingInstalledBesideItReadsTheBuildsData) {
    // The test runs from the build tree, where no share/tumblepaw sits beside
    // the test's folder.
    EXPECT_EQ(tumblepaw::defaultDataFolder(), fs::path(TUMBLEPAW_DATA_DIR));
}

} // namespace
