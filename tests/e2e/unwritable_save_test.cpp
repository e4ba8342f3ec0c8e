// The real binary over a save folder it cannot write: a full disk and a
// read-only one. Each is a small file system of its own (a tmpfs mounted in
// a private mount namespace, so nothing of the machine is touched and file
// rights of the user running the test do not matter); where namespaces are
// not allowed the test is skipped. The game prints one line saying why the
// save failed, plays on, and exits normally.

#include "e2e/support/program_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using tumblepaw::testing::ProgramRun;
using tumblepaw::testing::runProgram;

std::filesystem::path scratch(const std::string& name) {
    auto dir = std::filesystem::temp_directory_path() /
               ("tumblepaw_unwritable_e2e_" + name + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "mnt");
    return dir;
}

bool canMountPrivately(const std::filesystem::path& at) {
    const std::string probe =
        "unshare -rm sh -c 'mount -t tmpfs tmpfs \"$0\"' '" + at.string() + "' >/dev/null 2>&1";
    return std::system(probe.c_str()) == 0;
}

TEST(UnwritableSave, TheBinarySaysWhyInOneLineAndPlaysOn) {
    struct Case {
        const char* name;
        // Run in the namespace after the tmpfs is mounted at "$0" and "$0/user" made.
        const char* prepare;
        const char* why;
    };
    const Case cases[] = {
        {"full", "dd if=/dev/zero of=\"$0/fill\" bs=4k 2>/dev/null; true", "(No space left on device)"},
        {"read_only", "mount -o remount,ro \"$0\"", "(Read-only file system)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto dir = scratch(c.name);
        if (!canMountPrivately(dir / "mnt")) {
            std::filesystem::remove_all(dir);
            GTEST_SKIP() << "no private mount namespaces here";
        }
        const std::string mnt = (dir / "mnt").string();
        const std::string shell =
            std::string("unshare -rm sh -c 'mount -t tmpfs -o size=256k tmpfs \"$0\" && ") +
            "mkdir \"$0/user\" && " + c.prepare + " && exec \"$@\"' '" + mnt + "'";
        const ProgramRun r = runProgram("--headless --user-dir '" + mnt + "/user' --seconds 8", dir, shell);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        const std::string begins =
            "ResourceLoader: saving attempt - savefile " + mnt + "/user/tumblepaw_data.save";
        ASSERT_EQ(r.countStartingWith(begins), 1) << r.outText();
        for (const std::string& line : r.out) {
            if (line.rfind(begins, 0) == 0) {
                EXPECT_NE(line.find(c.why), std::string::npos) << line;
            }
        }
        std::filesystem::remove_all(dir);
    }
}

} // namespace
