// SHA-256 against the published test vectors, and the encrypted file store:
// a round trip, what must read as empty text, and an interrupted write.

#include "engine/servers/encrypted_file.h"
#include "engine/servers/sha256.h"
#include "engine/servers/storage.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace engine {
namespace {

namespace fs = std::filesystem;

TEST(Sha256, StandardVectors) {
    struct Case {
        std::string input;
        const char* digest;
    };
    // The inputs exercise the padding to 64-byte blocks. The three-letter text fits into one block
    // with it; the 56-byte text leaves no room for the length field, so a second block is needed;
    // the million letters fill exactly 15625 blocks, so the padding gets a block of its own.
    for (const Case& c : {
             Case{"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
             Case{"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
             Case{"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
                  "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
             Case{std::string(1000000, 'a'),
                  "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
         })
        EXPECT_EQ(toHex(sha256(c.input)), c.digest) << c.input.substr(0, 20);
}

class EncryptedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together give each test a folder of its own, even when tests
        // run in parallel processes.
        dir = fs::temp_directory_path() / ("tumblepaw_crypto_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A run that was killed may have left a folder of this name, as process ids are reused.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "data.save";
    }
    void TearDown() override { fs::remove_all(dir); }

    // A file that cannot be read gives empty text here, the same as an empty file.
    static std::string raw(const fs::path& p) { return readWholeFile(p).value_or(""); }
    static void putRaw(const fs::path& p, const std::string& bytes) {
        std::ofstream(p, std::ios::binary | std::ios::trunc) << bytes;
    }

    fs::path dir;
    fs::path file;
    // A key is the SHA-256 digest of a phrase, so phrases of different lengths give keys of one
    // size. The second key stands for a reader with the wrong phrase.
    EncryptionKey key = sha256("first_pass_phrase_here");
    EncryptionKey otherKey = sha256("other_pass_phrase_here");
};

TEST_F(EncryptedFileTest, RoundTripKeepsTheTextWholeAndHidesIt) {
    // The text holds characters of several bytes and is over 3000 bytes long, so the round trip
    // covers more than short plain ASCII.
    std::string text = R"({"locale":"ja_JP","bgm_volume":0.5,"name":"猫"})" + std::string(3000, 'x');
    ASSERT_TRUE(EncryptedFile::write(file, text, key));
    EXPECT_EQ(EncryptedFile::read(file, key), text);
    EXPECT_EQ(raw(file).find("locale"), std::string::npos);
    // A second write replaces the whole content, shorter or not.
    ASSERT_TRUE(EncryptedFile::write(file, "{}", key));
    EXPECT_EQ(EncryptedFile::read(file, key), "{}");
    // The temporary file has become the real one by a rename, so nothing stays under its name.
    EXPECT_FALSE(fs::exists(EncryptedFile::tempPath(file)));
}

TEST_F(EncryptedFileTest, SameTextEncryptsDifferentlyEachTime) {
    ASSERT_TRUE(EncryptedFile::write(file, "same", key));
    std::string first = raw(file);
    ASSERT_TRUE(EncryptedFile::write(file, "same", key));
    // Text and key are the same, so the difference has to come from something new in each write.
    // Otherwise equal files would give away equal texts.
    EXPECT_NE(raw(file), first);
}

TEST_F(EncryptedFileTest, FileIsReadableByItsOwnerOnly) {
    ASSERT_TRUE(EncryptedFile::write(file, "secret", key));
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits. A plain stream under the common umask of 022 would create
    // 0644, so the store has to set the mode itself.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(EncryptedFileTest, UnreadableCasesGiveEmptyText) {
    ASSERT_TRUE(EncryptedFile::write(file, "the saved text", key));
    // The intact bytes are kept so that every kind of damage below starts from a good file, not
    // from the one damaged before.
    const std::string good = raw(file);
    EXPECT_EQ(EncryptedFile::read(file, otherKey), "") << "wrong key";
    // One flipped bit at the first byte, near the start, in the middle and at the last byte: no
    // part of the file may go unchecked.
    for (std::size_t at : {std::size_t(0), std::size_t(5), good.size() / 2, good.size() - 1}) {
        std::string damaged = good;
        damaged[at] = char(damaged[at] ^ 0x01);
        putRaw(file, damaged);
        EXPECT_EQ(EncryptedFile::read(file, key), "") << "damaged byte " << at;
    }
    putRaw(file, good.substr(0, good.size() - 1));
    EXPECT_EQ(EncryptedFile::read(file, key), "") << "cut";
    putRaw(file, "");
    EXPECT_EQ(EncryptedFile::read(file, key), "") << "empty";
    putRaw(file, "the saved text");
    EXPECT_EQ(EncryptedFile::read(file, key), "") << "plain text";
    EXPECT_EQ(EncryptedFile::read(dir / "missing.save", key), "") << "missing";
}

TEST_F(EncryptedFileTest, CrashBeforeTheRenameLeavesTheOldFileWhole) {
    ASSERT_TRUE(EncryptedFile::write(file, "old text", key));
    // A crash mid-write leaves a half-written temp file and the old file.
    fs::path temp = EncryptedFile::tempPath(file);
    // Ten bytes of a real file stand for a write that was cut off.
    putRaw(temp, raw(file).substr(0, 10));
    EXPECT_EQ(EncryptedFile::read(file, key), "old text");
    // The next write goes through despite the leftover.
    ASSERT_TRUE(EncryptedFile::write(file, "new text", key));
    EXPECT_EQ(EncryptedFile::read(file, key), "new text");
    // The leftover was replaced and renamed away, so one crash does not leave a stray file for
    // good.
    EXPECT_FALSE(fs::exists(temp));
}

TEST_F(EncryptedFileTest, LeftoverTempLinkIsNotWrittenThrough) {
    fs::path victim = dir / "victim.txt";
    putRaw(victim, "keep me");
    // Opening the temporary path in the ordinary way would follow this link and overwrite the file
    // it points to. The write has to get rid of the link or refuse to follow it, and still
    // succeed.
    fs::create_symlink(victim, EncryptedFile::tempPath(file));
    ASSERT_TRUE(EncryptedFile::write(file, "text", key));
    EXPECT_EQ(raw(victim), "keep me");
    EXPECT_EQ(EncryptedFile::read(file, key), "text");
}

TEST_F(EncryptedFileTest, WriteIntoAMissingFolderFailsAndWritesNothing) {
    EXPECT_FALSE(EncryptedFile::write(dir / "no_such_dir" / "data.save", "text", key));
    // The store does not create the folder itself; the caller has to make it first.
    EXPECT_FALSE(fs::exists(dir / "no_such_dir"));
}

} // namespace
} // namespace engine
