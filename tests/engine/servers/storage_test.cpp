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

// Sets an environment variable (or unsets it, for nothing) for the life of
// the object, and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    ~ScopedEnv() { set(old_); }

private:
    void set(const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name_, value->c_str(), 1);
        } else {
            ::unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

// Without a folder from the command line or the backend, the save goes where
// the README says: $XDG_DATA_HOME/tumblepaw, else ~/.local/share/tumblepaw;
// with neither set it goes into the current folder, and the game says where.
TEST_F(StorageTest, UserDirFollowsTheEnvironmentAndSaysWhereItFallsBackTo) {
    struct Case {
        const char* name;
        std::optional<std::string> xdg;
        std::optional<std::string> home;
        fs::path expected; // relative ones lie in the current folder
        bool toldOf;
    };
    const fs::path home = root / "home";
    const Case cases[] = {
        {"XDG_DATA_HOME set", (root / "xdg").string(), home.string(), root / "xdg" / "tumblepaw", false},
        {"only HOME", std::nullopt, home.string(), home / ".local" / "share" / "tumblepaw", false},
        {"a relative XDG_DATA_HOME is ignored", "relative", home.string(), home / ".local/share/tumblepaw",
         false},
        {"neither", std::nullopt, std::nullopt, "tumblepaw-user", true},
        {"both empty", "", "", "tumblepaw-user", true},
    };
    const fs::path before = fs::current_path();
    fs::create_directories(root / "cwd");
    fs::current_path(root / "cwd");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg);
        ScopedEnv homeVar("HOME", c.home);
        Storage fresh;
        fresh.setApplicationName("tumblepaw");
        LogCapture log(LogCapture::Collect::LinesAndDiagnostics);
        EXPECT_EQ(fresh.userDir(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
        EXPECT_EQ(fresh.userDir(), c.expected);
        if (c.toldOf) {
            // Once, naming the folder in full.
            EXPECT_EQ(log.diagnostics(),
                      std::vector<std::string>{
                          "storage: neither HOME nor XDG_DATA_HOME is set, so the save file "
                          "goes into " +
                          (root / "cwd" / "tumblepaw-user").string() + " in the current folder"});
        } else {
            EXPECT_TRUE(log.diagnostics().empty());
        }
    }
    fs::current_path(before);
}

} // namespace
} // namespace engine
