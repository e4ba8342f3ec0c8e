// Packaged data by relative path (never outside the data folder) and the
// user folder with its override.

#include "engine/core/log.h"
#include "engine/servers/storage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine {
namespace {

namespace fs = std::filesystem;

class StorageTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("tumblepaw_storage_" + std::to_string(::getpid()));
        fs::remove_all(root);
        fs::create_directories(root / "data" / "beats");
        std::ofstream(root / "data" / "beats" / "a.json") << "{\"x\":1}";
        std::ofstream(root / "outside.txt") << "private";
        storage.setDataDir(root / "data");
    }
    void TearDown() override { fs::remove_all(root); }

    fs::path root;
    Storage storage;
};

TEST_F(StorageTest, ReadsPackagedFilesByRelativePath) {
    EXPECT_EQ(storage.readDataFile("beats/a.json"), "{\"x\":1}");
    EXPECT_TRUE(storage.dataFileExists("beats/a.json"));
    EXPECT_FALSE(storage.readDataFile("beats/missing.json"));
    EXPECT_FALSE(storage.dataFileExists("beats"));
    EXPECT_FALSE(storage.readDataFile("beats")); // a folder is no file (and no endless buffer)
}

TEST_F(StorageTest, RefusesPathsThatLeaveTheDataFolder) {
    for (const std::string& bad : std::vector<std::string>{"../outside.txt", "beats/../../outside.txt",
                                                           (root / "outside.txt").string(), ""}) {
        EXPECT_FALSE(storage.readDataFile(bad)) << bad;
        EXPECT_TRUE(storage.dataPath(bad).empty()) << bad;
    }
}

TEST_F(StorageTest, UserDirOverrideWinsOverTheBackendAndIsCreatedOwnerOnly) {
    storage.setUserDir(root / "from_command_line");
    storage.setUserDir(root / "pref_path", Storage::Override::IfUnset);
    fs::path dir = storage.userDir();
    EXPECT_EQ(dir, root / "from_command_line");
    ASSERT_TRUE(fs::is_directory(dir));
    struct stat st {};
    ASSERT_EQ(::stat(dir.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(storage.userPath("x.save"), dir / "x.save");
}

// Without a folder from the backend or the command line, the user folder is
// named for the application the program names, under the XDG data home (when
// it is an absolute path), else ~/.local/share, else the current folder,
// which the game says (once) on standard error, the player would never look
// there.
TEST_F(StorageTest, DefaultUserDirIsNamedForTheApplication) {
    struct Case {
        const char* xdg;   // nullptr: unset
        const char* home;  // nullptr: unset
        fs::path expected; // relative to root
        bool toldOf;       // whether a line says where the folder went
    };
    const Case cases[] = {
        {"{root}/xdg", "{root}/home", "xdg/game", false},
        {"relative/xdg", "{root}/home", "home/.local/share/game", false},
        {nullptr, "{root}/home", "home/.local/share/game", false},
        {nullptr, nullptr, "cwd/game-user", true},
        {"", "", "cwd/game-user", true},
    };
    auto saved = [](const char* name) -> std::optional<std::string> {
        const char* v = std::getenv(name);
        return v != nullptr ? std::optional<std::string>(v) : std::nullopt;
    };
    const std::optional<std::string> xdgBefore = saved("XDG_DATA_HOME"), homeBefore = saved("HOME");
    const fs::path cwdBefore = fs::current_path();
    auto put = [this](const char* name, const char* value) {
        if (value == nullptr) {
            ::unsetenv(name);
            return;
        }
        std::string v = value;
        if (v.rfind("{root}", 0) == 0) {
            v = (root / v.substr(7)).string();
        }
        ::setenv(name, v.c_str(), 1);
    };
    fs::create_directories(root / "cwd");
    fs::current_path(root / "cwd");
    for (const Case& c : cases) {
        put("XDG_DATA_HOME", c.xdg);
        put("HOME", c.home);
        Storage fresh;
        fresh.setApplicationName("game");
        LogCapture log(LogCapture::Collect::LinesAndDiagnostics);
        fs::path dir = fresh.userDir();
        EXPECT_EQ(fresh.userDir(), dir);
        const std::vector<std::string> told{
            "storage: neither HOME nor XDG_DATA_HOME is set, so the save file goes "
            "into " +
            (root / "cwd/game-user").string() + " in the current folder"};
        EXPECT_EQ(log.diagnostics(), c.toldOf ? told : std::vector<std::string>{});
        EXPECT_EQ(fs::weakly_canonical(fs::absolute(dir)), fs::weakly_canonical(root / c.expected))
            << (c.xdg ? c.xdg : "-") << " " << (c.home ? c.home : "-");
        EXPECT_TRUE(fs::is_directory(dir)) << dir;
    }
    fs::current_path(cwdBefore);
    for (auto [name, value] : {std::pair{"XDG_DATA_HOME", &xdgBefore}, std::pair{"HOME", &homeBefore}}) {
        if (*value) {
            ::setenv(name, (*value)->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }
}

} // namespace
} // namespace engine
