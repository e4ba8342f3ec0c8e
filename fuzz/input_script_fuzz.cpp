// Fuzz target: arbitrary bytes read as the text of an `--input` script.
//
// A text either reads as events or is refused with a sentence naming a line.
// The events it reads are sorted by time, at finite times from 0, in lane 0
// or 1, at finite points, never more than the text has lines; and printed
// back as a script (every number in full precision) they read again as the
// very same events, so nothing the parser accepts depends on how it was
// written.

#include "program/input_script.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using tumblepaw::ScriptedInput;

void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "input script invariant broken: %s\n", what);
        std::abort();
    }
}

std::string number(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%.17g", value);
    return text;
}

std::string print(const std::vector<ScriptedInput>& events) {
    std::string script;
    for (const ScriptedInput& e : events) {
        script += number(e.at);
        switch (e.kind) {
        case ScriptedInput::Kind::PRESS:
        case ScriptedInput::Kind::RELEASE:
            script += e.kind == ScriptedInput::Kind::PRESS ? " press " : " release ";
            script += e.lane == 0 ? "left" : "right";
            break;
        case ScriptedInput::Kind::TAP:
            script += " tap " + number(e.point.x) + " " + number(e.point.y);
            break;
        }
        script += '\n';
    }
    return script;
}

bool same(const ScriptedInput& a, const ScriptedInput& b) {
    return a.at == b.at && a.kind == b.kind &&
           (a.kind == ScriptedInput::Kind::TAP ? a.point.x == b.point.x && a.point.y == b.point.y
                                               : a.lane == b.lane);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto events = tumblepaw::parseInputScript(text, error);
    if (!events) {
        check(error.rfind("line ", 0) == 0, "a refused script names its line");
        return 0;
    }
    const auto lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
    check(events->size() <= lines, "at most one event a line");
    for (const ScriptedInput& e : *events) {
        check(std::isfinite(e.at) && e.at >= 0, "every time is finite and not negative");
        if (e.kind == ScriptedInput::Kind::TAP) {
            check(std::isfinite(e.point.x) && std::isfinite(e.point.y), "every tap is at a finite point");
        } else {
            check(e.lane == 0 || e.lane == 1, "every press is in lane 0 or 1");
        }
    }
    check(std::is_sorted(events->begin(), events->end(),
                         [](const ScriptedInput& a, const ScriptedInput& b) { return a.at < b.at; }),
          "events are sorted by time");

    std::string again;
    auto reread = tumblepaw::parseInputScript(print(*events), again);
    check(reread.has_value(), "printed events read again");
    check(std::equal(events->begin(), events->end(), reread->begin(), reread->end(), same),
          "printed events read as the same events");
    return 0;
}
