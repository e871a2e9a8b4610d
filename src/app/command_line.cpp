/*
 * Turns the argument list into Options, or into one line of error text. parseCommandLine walks the
 * list once, takes values through needValue and checks numbers and sizes with parseUnsigned and
 * parseSize. The first bad argument ends the walk, and the options read up to then stay in the
 * result, so a caller must look at error first.
 */
#include "app/command_line.h"

#include <charconv>

namespace rl::app {
namespace {

// from_chars takes no sign or leading blank for an unsigned value and reports overflow in ec; the
// ptr test refuses trailing text. "12x" still leaves 12 in out, so out counts only on true.
bool parseUnsigned(const std::string& text, std::uint64_t& out) {
    if (text.empty()) return false;
    const auto* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseSize(const std::string& text, int& width, int& height) {
    auto x = text.find('x');
    if (x == std::string::npos) return false;
    std::uint64_t w = 0, h = 0;
    // "1280x720" splits at index 4 into 1280 and 720; in "1280x720x2" the second part is "720x2",
    // which parseUnsigned refuses.
    if (!parseUnsigned(text.substr(0, x), w) || !parseUnsigned(text.substr(x + 1), h)) return false;
    // Checked while still 64 bits wide, so the casts below cannot lose digits; width and height
    // change only on success.
    if (w < 320 || h < 240 || w > 16384 || h > 16384) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

}  // namespace

std::string usageText() {
    return "usage: ridgeline [--headless] [--scenario FILE] [--prefs-dir DIR] [--seed N]\n"
           "                 [--record FILE | --replay FILE]\n"
           "                 [--fullscreen | --windowed] [--screensize WxH] [--quality Q]\n"
           "                 [--frame-stats FILE] [--version] [--help]\n"
           "  --headless        run without a window (no drawing, no sound output)\n"
           "  --scenario FILE   play a scenario file and exit with its result\n"
           "  --prefs-dir DIR   keep the saved progress in DIR\n"
           "  --seed N          seed the game's random numbers so a run repeats exactly\n"
           "  --record FILE     keep the run driven as a replay file\n"
           "  --replay FILE     play a replay file (headless: print its summary)\n"
           "  --fullscreen      start in fullscreen (remembered)\n"
           "  --windowed        start in a window (remembered)\n"
           "  --screensize WxH  window size, for example 1280x720 (remembered)\n"
           "  --quality Q       graphics quality for this run: low, medium or high\n"
           "  --frame-stats FILE  write each frame's timings to FILE (JSON lines, a summary at exit)\n"
           "  --version         print the version and exit\n"
           "  --help            print this help and exit\n";
}

// args must not include the program name, as index 0 is read as a flag. A repeated flag that takes
// a value keeps the last one.
ParseResult parseCommandLine(const std::vector<std::string>& args) {
    ParseResult result;
    Options& o = result.options;
    auto needValue = [&](std::size_t& i, const std::string& flag, std::string& value) {
        // An empty value is refused, so an empty string in Options means the flag was not given.
        if (i + 1 >= args.size() || args[i + 1].empty()) {
            result.error = "ridgeline: " + flag + " needs a value";
            return false;
        }
        // Moves the caller's index too: with --seed 7 at 0 and 1, i becomes 1 and the loop goes on
        // at 2.
        value = args[++i];
        return true;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string value;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--scenario") {
            if (!needValue(i, a, o.scenarioFile)) return result;
        } else if (a == "--prefs-dir") {
            if (!needValue(i, a, o.prefsDir)) return result;
        } else if (a == "--seed") {
            if (!needValue(i, a, value)) return result;
            std::uint64_t seed = 0;
            if (!parseUnsigned(value, seed)) {
                result.error = "ridgeline: --seed takes a whole number, not '" + value + "'";
                return result;
            }
            // The optional keeps --seed 0 apart from no seed.
            o.seed = seed;
        } else if (a == "--record") {
            if (!needValue(i, a, o.recordFile)) return result;
        } else if (a == "--replay") {
            if (!needValue(i, a, o.replayFile)) return result;
        } else if (a == "--fullscreen" || a == "--windowed") {
            const bool fullscreen = a == "--fullscreen";
            // Repeating the same flag passes; only the opposite one clashes, in either order.
            if (o.fullscreen && *o.fullscreen != fullscreen) {
                result.error = "ridgeline: --fullscreen and --windowed cannot be used together";
                return result;
            }
            o.fullscreen = fullscreen;
        } else if (a == "--screensize") {
            if (!needValue(i, a, value)) return result;
            if (!parseSize(value, o.screenWidth, o.screenHeight)) {
                result.error = "ridgeline: --screensize takes WxH (at least 320x240), not '" + value + "'";
                return result;
            }
        } else if (a == "--frame-stats") {
            if (!needValue(i, a, o.frameStatsFile)) return result;
        } else if (a == "--quality") {
            if (!needValue(i, a, o.quality)) return result;
            if (o.quality != "low" && o.quality != "medium" && o.quality != "high") {
                result.error = "ridgeline: --quality takes low, medium or high, not '" + o.quality + "'";
                return result;
            }
        } else if (a == "--version") {
            o.showVersion = true;
        } else if (a == "--help" || a == "-h") {
            // Does not end the walk: a bad argument later still gives an error.
            o.showHelp = true;
        } else {
            result.error = "ridgeline: unknown option '" + a + "'";
            return result;
        }
    }
    // Waits for the end of the list, since the flags may come in any order.
    if (!o.replayFile.empty() && (!o.recordFile.empty() || !o.scenarioFile.empty()))
        result.error = "ridgeline: --replay plays a replay on its own (without --record or --scenario)";
    return result;
}

}  // namespace rl::app
