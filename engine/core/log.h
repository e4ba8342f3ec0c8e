#pragma once
// The game's log: one printed line per event, on standard output.
//
// Standard output carries exactly the game's own lines (the ones its parts
// are meant to print); diagnostics of the program itself go to standard
// error through logError. Tests install a LogCapture to read the lines.

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Prints one line of the game's log.
void logLine(std::string_view line);

// Fills each "%s" of `format` with the next argument, in order. Missing
// arguments leave the placeholder empty; extra ones are ignored.
std::string formatLine(std::string_view format, const std::vector<std::string>& args);

// Prints a diagnostic of the program itself (no display, missing data) on
// standard error.
void logError(std::string_view line);

// While alive, collects the game's log lines instead of printing them, and
// with Collect::LinesAndDiagnostics the diagnostics of logError as well (a
// test that checks what a bad data file reports reads both).
// Captures nest: the innermost one receives the lines.
class LogCapture {
public:
    enum class Collect { Lines, LinesAndDiagnostics };
    explicit LogCapture(Collect collect = Collect::Lines);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // The logError lines, when they are collected.
    const std::vector<std::string>& diagnostics() const { return diagnostics_; }
    bool contains(std::string_view line) const;
    void clear() {
        lines_.clear();
        diagnostics_.clear();
    }

private:
    friend void logLine(std::string_view line);
    friend void logError(std::string_view line);
    Collect collect_ = Collect::Lines;
    std::vector<std::string> lines_;
    std::vector<std::string> diagnostics_;
    LogCapture* outer_ = nullptr;
};

} // namespace engine
