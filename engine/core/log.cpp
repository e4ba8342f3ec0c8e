/*
 * Routes log lines and diagnostics either to the standard streams or into the innermost living
 * LogCapture. Captures form a chain: the constructor remembers the one active before it and the
 * destructor restores it, so they must be destroyed in reverse order of creation.
 */
#include "engine/core/log.h"

#include <algorithm>
#include <cstdio>

namespace engine {

namespace {
LogCapture* activeCapture = nullptr;
}

void logLine(std::string_view line) {
    if (activeCapture != nullptr) {
        activeCapture->lines_.emplace_back(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string formatLine(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    out.reserve(format.size() + 32);
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        // Arguments are appended without being scanned again, so a "%s" inside one stays as text.
        // Any other "%" is copied as it is.
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            if (next < args.size()) {
                out += args[next];
            }
            ++next;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

void logError(std::string_view line) {
    // Only the innermost capture is asked: if it collects just lines, diagnostics go to stderr
    // even when an outer one wants them.
    if (activeCapture != nullptr && activeCapture->collect_ == LogCapture::Collect::LinesAndDiagnostics) {
        activeCapture->diagnostics_.emplace_back(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
    std::fflush(stderr);
}

LogCapture::LogCapture(Collect collect) : collect_(collect), outer_(activeCapture) {
    activeCapture = this;
}

LogCapture::~LogCapture() {
    activeCapture = outer_;
}

bool LogCapture::contains(std::string_view line) const {
    return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
}

} // namespace engine
