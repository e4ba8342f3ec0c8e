// Where the real binary keeps its save without --user-dir: the folder the
// README names, found from HOME and XDG_DATA_HOME; the current folder (said
// on standard error) with neither; and a save of the window's earlier,
// deeper folder moved up and read.

#include "e2e/support/program_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using tumblepaw::testing::ProgramRun;
using tumblepaw::testing::runProgram;

namespace fs = std::filesystem;

TEST(SaveFolder, TheBinaryKeepsItsSaveWhereTheReadmeSays) {
    const fs::path dir =
        fs::temp_directory_path() / ("tumblepaw_save_folder_e2e_" + std::to_string(::getpid()));
    struct Case {
        const char* name;
        std::string environment;
        fs::path save;
        const char* told; // a piece of standard error, or nullptr for nothing said
    };
    const std::string home = (dir / "home").string();
    const Case cases[] = {
        {"HOME", "env -u XDG_DATA_HOME HOME='" + home + "'",
         dir / "home/.local/share/tumblepaw/tumblepaw_data.save", nullptr},
        {"XDG_DATA_HOME", "env XDG_DATA_HOME='" + (dir / "xdg").string() + "' HOME='" + home + "'",
         dir / "xdg/tumblepaw/tumblepaw_data.save", nullptr},
        {"neither", "cd '" + (dir / "cwd").string() + "' && env -u XDG_DATA_HOME -u HOME",
         dir / "cwd/tumblepaw-user/tumblepaw_data.save",
         "neither HOME nor XDG_DATA_HOME is set, so the save file goes into "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir / "cwd");
        const ProgramRun r = runProgram("--headless --seconds 6", dir / "run", c.environment);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        EXPECT_TRUE(fs::is_regular_file(c.save)) << r.outText();
        if (c.told != nullptr) {
            EXPECT_NE(r.err.find(std::string(c.told) + (dir / "cwd/tumblepaw-user").string()),
                      std::string::npos)
                << r.err;
        } else {
            EXPECT_EQ(r.err, "");
        }
    }

    // A save the window kept one folder deeper is moved up and read.
    fs::remove_all(dir);
    const fs::path folder = dir / "home/.local/share/tumblepaw";
    const std::string env = "env -u XDG_DATA_HOME HOME='" + home + "'";
    ASSERT_EQ(runProgram("--headless --seconds 6", dir / "run", env).exitCode, 0);
    fs::create_directories(folder / "tumblepaw");
    fs::rename(folder / "tumblepaw_data.save", folder / "tumblepaw/tumblepaw_data.save");
    const ProgramRun dump = runProgram("--dump-save", dir / "run", env);
    EXPECT_EQ(dump.exitCode, 0) << dump.err;
    EXPECT_NE(dump.outText().find("vcs_timestamp"), std::string::npos) << dump.outText();
    EXPECT_NE(dump.err.find("moved the save file from " + (folder / "tumblepaw").string()), std::string::npos)
        << dump.err;
    EXPECT_TRUE(fs::is_regular_file(folder / "tumblepaw_data.save"));
    fs::remove_all(dir);
}

} // namespace
