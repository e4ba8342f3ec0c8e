// Two runs of the real program in one user folder: the first creates the
// save file, the second finds it, and --dump-save shows what it holds.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

struct ProgramRun {
    int exitCode = -1;
    std::string out;
};

ProgramRun runProgram(const std::string& arguments) {
    // The splash takes its two fades before the director boots; a few
    // seconds of virtual time cover them.
    const std::string command = std::string(TUMBLEPAW_BINARY) + " " + arguments + " 2>/dev/null";
    ProgramRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return run;
    }
    std::array<char, 4096> buffer{};
    size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0) {
        run.out.append(buffer.data(), n);
    }
    const int status = ::pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ResourceLoaderProgram, TheSaveFileLastsFromOneRunToTheNext) {
    const fs::path dir = fs::temp_directory_path() / ("tumblepaw_program_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    const std::string common = "--headless --user-dir " + dir.string() + " --data-dir " TUMBLEPAW_DATA_DIR;

    const ProgramRun first = runProgram(common + " --seconds 6");
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_NE(first.out.find("ResourceLoader: loading attempt - no savefile found\n"), std::string::npos);
    EXPECT_NE(first.out.find("ResourceLoader: locale is "), std::string::npos);
    ASSERT_TRUE(fs::exists(dir / "tumblepaw_data.save"));

    const ProgramRun second = runProgram(common + " --seconds 6");
    ASSERT_EQ(second.exitCode, 0);
    EXPECT_NE(second.out.find("ResourceLoader: loading attempt - savefile found\n"), std::string::npos);

    const ProgramRun dump = runProgram("--dump-save --user-dir " + dir.string());
    ASSERT_EQ(dump.exitCode, 0);
    const nlohmann::json saved = nlohmann::json::parse(dump.out, nullptr, false);
    ASSERT_TRUE(saved.is_object()) << dump.out;
    EXPECT_EQ(saved.size(), 111u); // 110 entries and the stamp
    EXPECT_TRUE(saved.contains("vcs_timestamp"));
    EXPECT_EQ(saved["passed_tutorial"], false);
    // On disk the text is encrypted.
    std::string raw;
    {
        FILE* file = std::fopen((dir / "tumblepaw_data.save").c_str(), "rb");
        ASSERT_NE(file, nullptr);
        std::array<char, 4096> buffer{};
        size_t n = 0;
        while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
            raw.append(buffer.data(), n);
        }
        std::fclose(file);
    }
    EXPECT_EQ(raw.find("vcs_timestamp"), std::string::npos);
    fs::remove_all(dir);

    EXPECT_NE(runProgram("--dump-save --user-dir " + dir.string()).exitCode, 0);
    fs::remove_all(dir);
}

} // namespace
