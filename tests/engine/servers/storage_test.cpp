// Packaged data by relative path (never outside the data folder) and the
// user folder with its override.

#include "engine/servers/storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

} // namespace
} // namespace engine
