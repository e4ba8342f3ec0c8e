// Packaged data by relative path (never outside the data folder) and the
// user folder with its override.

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

// Sets an environment variable (nullptr: unsets it) for one scope.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        value ? ::setenv(name, value, 1) : ::unsetenv(name);
    }
    ~ScopedEnv() { old_ ? ::setenv(name_, old_->c_str(), 1) : ::unsetenv(name_); }

private:
    const char* name_;
    std::optional<std::string> old_;
};

TEST_F(StorageTest, WithoutAnOverrideTheUserDirIsTheFolderOfTheWindowedGame) {
    // SDL's pref path for organisation and application "tumblepaw": the
    // folder the windowed game keeps its save in.
    struct Case {
        const char* what;
        std::optional<std::string> xdg;
        fs::path expected;
    };
    const Case cases[] = {
        {"XDG_DATA_HOME unset", std::nullopt, root / "home/.local/share/tumblepaw/tumblepaw"},
        {"XDG_DATA_HOME set", (root / "xdg").string(), root / "xdg/tumblepaw/tumblepaw"},
        {"XDG_DATA_HOME not absolute", std::string("relative"),
         root / "home/.local/share/tumblepaw/tumblepaw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScopedEnv home("HOME", (root / "home").c_str());
        ScopedEnv xdg("XDG_DATA_HOME", c.xdg ? c.xdg->c_str() : nullptr);
        Storage fresh;
        EXPECT_EQ(fresh.userDir(), c.expected);
        EXPECT_TRUE(fs::is_directory(c.expected));
    }
}

} // namespace
} // namespace engine
