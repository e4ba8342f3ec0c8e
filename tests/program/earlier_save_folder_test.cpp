// A save the window kept in its earlier, deeper folder is moved up into the
// one save folder once, and never over a save that is already there.

#include "program/earlier_save_folder.h"

#include "engine/core/log.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace tumblepaw {
namespace {

namespace fs = std::filesystem;

std::string contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return in ? text.str() : std::string("(none)");
}

TEST(EarlierSaveFolder, MovesAnEarlierSaveUpOnlyWhenTheFolderHasNone) {
    struct Case {
        const char* name;
        const char* current; // the save in the folder, nullptr for none
        const char* earlier; // the save in the earlier folder
        const char* earlierBackup;
        const char* expected;       // the folder's save after
        const char* expectedBackup; // its kept-aside copy after
        bool line;
    };
    const Case cases[] = {
        {"only an earlier save", nullptr, "old", nullptr, "old", "(none)", true},
        {"an earlier save and its kept copy", nullptr, "old", "older", "old", "older", true},
        {"a save in both", "new", "old", nullptr, "new", "(none)", false},
        {"no save anywhere", nullptr, nullptr, nullptr, "(none)", "(none)", false},
    };
    const fs::path dir = fs::temp_directory_path() / ("tumblepaw_earlier_save_" + std::to_string(::getpid()));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        const fs::path earlier = EarlierSaveFolder::within(dir);
        fs::create_directories(earlier);
        const auto put = [](const fs::path& path, const char* text) {
            if (text != nullptr) {
                std::ofstream(path, std::ios::binary) << text;
            }
        };
        put(dir / "tumblepaw_data.save", c.current);
        put(earlier / "tumblepaw_data.save", c.earlier);
        put(earlier / "tumblepaw_data.save.bak", c.earlierBackup);
        engine::LogCapture log(engine::LogCapture::Collect::LinesAndDiagnostics);
        EarlierSaveFolder::moveSaveUp(dir);
        EXPECT_EQ(contents(dir / "tumblepaw_data.save"), c.expected);
        EXPECT_EQ(contents(dir / "tumblepaw_data.save.bak"), c.expectedBackup);
        EXPECT_EQ(log.diagnostics().size(), c.line ? 1u : 0u);
        if (c.current != nullptr) {
            EXPECT_EQ(contents(earlier / "tumblepaw_data.save"), c.earlier); // left as it was
        }
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace tumblepaw
