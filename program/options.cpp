/*
 * Turns the argument list into an Options value in one pass from left to right, stopping at the
 * first argument it cannot accept. The small parsers in the unnamed namespace each read one piece
 * of text and answer only true or false; parseOptions adds the sentence the user sees. Its lambdas
 * share the current option's name, its inline value and the argument index, so taking a separate
 * value also moves the loop on. Several parsers write to their output before they refuse a text,
 * so a result counts only after true is returned.
 */
#include "program/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>
#include <string_view>

namespace tumblepaw {

namespace {

// Accepts the text only if the whole of it is one finite number; on failure `out` keeps its old
// value.
bool parseNumber(std::string_view text, double& out) {
    // Without this test an empty text would pass as 0: strtod would stop at the start, which is
    // also the end.
    if (text.empty()) {
        return false;
    }
    // strtod needs a terminating zero, which a string_view does not promise, so it works on a
    // copy.
    std::string s(text);
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    // The end test refuses trailing text such as "5s"; the finite test refuses "inf", "nan" and
    // numbers too large for a double.
    if (end != s.c_str() + s.size() || !std::isfinite(v)) {
        return false;
    }
    out = v;
    return true;
}

// from_chars takes a minus sign but no leading space or plus sign, and reports a number that does
// not fit an int. It stops quietly at the first other character, so "12x" stores 12 in `out` and
// is refused only because ptr is short of last.
bool parseInt(std::string_view text, int& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(first, last, out);
    return !text.empty() && ec == std::errc() && ptr == last;
}

// Names match in lower case only; other text must be a number from 0 to 2. A refused number such
// as 3 has already been stored in `out`.
bool parseDifficulty(std::string_view text, int& out) {
    static const std::pair<std::string_view, int> names[] = {{"ez", 0},     {"easy", 0}, {"md", 1},
                                                             {"medium", 1}, {"hd", 2},   {"hard", 2}};
    for (const auto& [name, value] : names) {
        if (text == name) {
            out = value;
            return true;
        }
    }
    return parseInt(text, out) && out >= 0 && out <= 2;
}

// Needs exactly two colons and a pack name that is not empty. "vanilla:3:hd" has them at 7 and 9,
// giving pack "vanilla", track 3 and difficulty 2.
bool parsePlay(std::string_view text, Options::Play& out) {
    size_t first = text.find(':');
    // With no first colon, npos is passed along as it is, because npos + 1 would wrap round to 0.
    size_t second = first == std::string_view::npos ? first : text.find(':', first + 1);
    if (second == std::string_view::npos || text.find(':', second + 1) != std::string_view::npos) {
        return false;
    }
    out.pack = std::string(text.substr(0, first));
    return !out.pack.empty() && parseInt(text.substr(first + 1, second - first - 1), out.track) &&
           out.track >= 0 && parseDifficulty(text.substr(second + 1), out.difficulty);
}

// "WxH", each side a whole number of pixels from 1 to 16384.
bool parseWindow(std::string_view text, Options::WindowSize& out) {
    // Splits at the first x; a second one, as in "1x2x3", stays in the height text and makes
    // parseInt refuse it.
    size_t x = text.find('x');
    if (x == std::string_view::npos) {
        return false;
    }
    constexpr int MAX_SIDE = 16384;
    return parseInt(text.substr(0, x), out.width) && parseInt(text.substr(x + 1), out.height) &&
           out.width >= 1 && out.height >= 1 && out.width <= MAX_SIDE && out.height <= MAX_SIDE;
}

// "L,T,R,B", four numbers of viewport units, none negative.
bool parseSafeArea(std::string_view text, engine::SafeArea& out) {
    float* sides[4] = {&out.left, &out.top, &out.right, &out.bottom};
    for (int i = 0; i < 4; ++i) {
        size_t comma = text.find(',');
        // A comma must follow each of the first three numbers and not the fourth. "0,90,0" fails
        // at the third number, which has no comma, and a fifth number fails at the fourth, which
        // has one.
        if ((comma == std::string_view::npos) != (i == 3)) {
            return false;
        }
        double v = 0;
        if (!parseNumber(text.substr(0, comma), v) || v < 0 || v > 10000) {
            return false;
        }
        *sides[i] = static_cast<float>(v);
        // Drops the number just read and its comma; after the last number nothing is left.
        text = comma == std::string_view::npos ? std::string_view() : text.substr(comma + 1);
    }
    return true;
}

bool parseScreenshot(std::string_view text, Options::Screenshot& out) {
    size_t at = text.rfind('@');
    if (at == std::string_view::npos || at == 0) {
        return false;
    }
    out.file = std::string(text.substr(0, at));
    return parseNumber(text.substr(at + 1), out.atSeconds) && out.atSeconds >= 0;
}

} // namespace

// Starts from the defaults, so nothing set in `out` earlier survives. After a failure it still
// holds the options read before the bad one.
bool parseOptions(int argc, const char* const* argv, Options& out, std::string& error) {
    out = Options{};
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Options that take a value accept "--opt VALUE" and "--opt=VALUE".
        std::string_view name = arg;
        std::optional<std::string_view> inlineValue;
        // Only the first = splits, so a value may contain more of them. "--seconds=5" has it at 9,
        // giving the name "--seconds" and the value "5". A short option such as -h is never split.
        if (size_t eq = arg.find('='); arg.starts_with("--") && eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            inlineValue = arg.substr(eq + 1);
        }
        // An inline value wins even when empty, as in "--opt=", which differs from having no value
        // at all.
        auto value = [&](std::string_view& v) {
            if (inlineValue) {
                v = *inlineValue;
                return true;
            }
            if (i + 1 >= argc) {
                error = "option " + std::string(name) + " needs a value";
                return false;
            }
            // Advancing i here keeps the loop from reading the value as an option. The next
            // argument is taken even if it begins with dashes.
            v = argv[++i];
            return true;
        };
        // Always returns false, so a branch can set the error and leave in one statement.
        auto bad = [&](std::string_view v, std::string_view expected) {
            error = "option " + std::string(name) + " got \"" + std::string(v) + "\", expected " +
                    std::string(expected);
            return false;
        };
        auto flag = [&](bool& target) {
            if (inlineValue) {
                error = "option " + std::string(name) + " takes no value";
                return false;
            }
            target = true;
            return true;
        };

        std::string_view v;
        // Parsing goes on after --help, so a bad option later on still ends in an error instead of
        // the help text.
        if (name == "--help" || name == "-h") {
            if (!flag(out.help)) {
                return false;
            }
        } else if (name == "--headless") {
            if (!flag(out.headless)) {
                return false;
            }
        } else if (name == "--tutorial") {
            if (!flag(out.tutorial)) {
                return false;
            }
        } else if (name == "--autoplay") {
            if (!flag(out.autoplay)) {
                return false;
            }
        } else if (name == "--dump-save") {
            if (!flag(out.dumpSave)) {
                return false;
            }
        } else if (name == "--demo-controls") {
            if (!flag(out.demoControls)) {
                return false;
            }
        } else if (name == "--frame-times") {
            if (!flag(out.frameTimes)) {
                return false;
            }
        } else if (name == "--startup-times") {
            if (!flag(out.startupTimes)) {
                return false;
            }
        } else if (name == "--reference-screenshots") {
            if (!value(v)) {
                return false;
            }
            out.referenceScreenshots = std::string(v);
        } else if (name == "--seconds") {
            if (!value(v)) {
                return false;
            }
            // A negative number is refused because the default of -1 means no time limit.
            if (!parseNumber(v, out.seconds) || out.seconds < 0) {
                return bad(v, "a number of seconds, 0 or more");
            }
        } else if (name == "--fps") {
            if (!value(v)) {
                return false;
            }
            if (!parseNumber(v, out.fps) || out.fps < 1 || out.fps > 1000) {
                return bad(v, "frames per second from 1 to 1000");
            }
        } else if (name == "--window") {
            if (!value(v)) {
                return false;
            }
            // Parsed into a local first, so `out.window` is set only by a size that passed every
            // check.
            Options::WindowSize size;
            if (!parseWindow(v, size)) {
                return bad(v, "WIDTHxHEIGHT in pixels, 1 to 16384 each (390x844)");
            }
            out.window = size;
        } else if (name == "--safe-area") {
            if (!value(v)) {
                return false;
            }
            engine::SafeArea area;
            if (!parseSafeArea(v, area)) {
                return bad(v, "LEFT,TOP,RIGHT,BOTTOM in viewport units, none negative (0,90,0,60)");
            }
            out.safeArea = area;
        } else if (name == "--user-dir" || name == "--data-dir" || name == "--input") {
            if (!value(v)) {
                return false;
            }
            // An empty path is refused because the program reads an empty folder option as not
            // given and uses its default.
            if (v.empty()) {
                return bad(v, "a path");
            }
            (name == "--user-dir" ? out.userDir : name == "--data-dir" ? out.dataDir : out.inputFile) = v;
        } else if (name == "--play") {
            if (!value(v)) {
                return false;
            }
            Options::Play play;
            if (!parsePlay(v, play)) {
                return bad(v, "PACK:TRACK:DIFF (track from 0, difficulty 0-2 or ez/md/hd)");
            }
            out.play = play;
        } else if (name == "--screenshot") {
            if (!value(v)) {
                return false;
            }
            Options::Screenshot shot;
            if (!parseScreenshot(v, shot)) {
                return bad(v, "FILE@SECONDS");
            }
            // Repeated screenshots add up, whereas repeating an option with a single value keeps
            // the last one.
            out.screenshots.push_back(shot);
        } else {
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    // Checked after the loop so that the order of the two options does not matter.
    if (out.play && out.tutorial) {
        error = "options --play and --tutorial cannot be used together";
        return false;
    }
    return true;
}

// Written by hand, apart from the parsing: an option or a range changed in parseOptions has to be
// changed here too.
std::string usageText() {
    return "Usage: tumblepaw [options]\n"
           "  --help                    show this text and exit\n"
           "  --headless                no window and no sound device; a virtual clock\n"
           "  --seconds N               stop after N seconds of game time\n"
           "  --fps N                   frames per second (virtual clock when headless)\n"
           "  --user-dir DIR            folder of the save file\n"
           "  --data-dir DIR            folder of the packaged data (default: ../share/tumblepaw\n"
           "                            beside the program's folder, else the build's data)\n"
           "  --play PACK:TRACK:DIFF    play a level after the boot (track from 0, difficulty 0-2;\n"
           "                            music:N:D is the N-th song of My music)\n"
           "  --tutorial                play the tutorial after the boot\n"
           "  --autoplay                press every lane at the perfect moment\n"
           "  --input FILE              scripted presses, releases and taps by game time\n"
           "                            (\"<seconds> press|release left|right\", \"<seconds> tap X Y\")\n"
           "  --screenshot FILE@SECONDS save the picture at that game time\n"
           "  --window WxH              the window's size; with --headless the screen shape\n"
           "                            the viewport follows (1920 tall, 864 wide at 20:9)\n"
           "  --safe-area L,T,R,B       the display's cut-outs and rounded corners, in viewport\n"
           "                            units, that screens keep their controls out of\n"
           "  --dump-save               print the decrypted save text and exit\n"
           "  --demo-controls           show the on-screen controls for demonstration\n"
           "  --frame-times             print the median and 99th percentile frame time at exit\n"
           "  --startup-times           print where the time up to the first screen after the\n"
           "                            splash went (window, shaders, sound, images, glyphs)\n"
           "  --reference-screenshots DIR  also draw each screenshot the plain way (no atlas,\n"
           "                            no batching, all blended) into DIR, to compare against\n";
}

} // namespace tumblepaw
