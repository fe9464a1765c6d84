/*
 * Turns the command line into an engine::RunOptions and holds the help text. ParseOptions walks
 * the arguments once from left to right; a flag sets its field at once, while an option with a
 * value takes the next argument, and numbers pass through the strict converters below and a range
 * check before they are stored. Rules that join two options wait until the walk is over, so the
 * order on the command line does not matter to them. The first bad argument ends the parse with a
 * reason in `error`, and fields set before it stay set.
 */
#include "app/options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace {
// Accepts the text only when strtol consumed it to its end: "12" gives 12, while "12x" and "x"
// leave `end` on a character and fail. The empty string needs its own test, because strtol stops
// on its terminator and would pass it as 0. errno is cleared first since strtol sets it on
// overflow but does not reset it on success. `out` changes only on success.
bool ToLong(const std::string& text, long& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const long v = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0') return false;
  out = v;
  return true;
}

// Works like ToLong, with one test more: strtod also reads "inf" and "nan" as numbers. A NaN has
// to be stopped here, because it compares false with both ends of a range and would slip through
// the callers' checks.
bool ToDouble(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  const double v = std::strtod(text.c_str(), &end);
  if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
  out = v;
  return true;
}
}  // namespace

// main prints this for --help and after a parse error. It also lists --list-types,
// --validate-levels, --balance and --help, which main takes out of the arguments before
// ParseOptions runs, so a new option needs its line here and its branch in whichever of the two
// reads it.
std::string Usage() {
  return "usage: overheat [--headless] [--scene FILE] [--data-dir DIR] [--seed N]\n"
         "                [--frame-dt S] [--max-frames N] [--log FILE] [--report FILE]\n"
         "                [--quiet | --verbose] [--dev] [--fps N]\n"
         "                [--screenshot FILE.png] [--record FILE] [--replay FILE]\n"
         "                [--until-result] [--autoplay] [--autoplay-random] [--level N]\n"
         "                [--autoplay-style skilled|careless|random]\n"
         "                [--validate-levels] [--balance] [--width W] [--height H]\n"
         "                [--max-aspect A]\n"
         "                [--assets DIR]\n"
         "                [--write-log FILE] [--list-types] [-h | --help]\n"
         "  --headless        run without a window, sound device or GL\n"
         "  --scene FILE      the scene file to start in (default: the game's main scene)\n"
         "  --data-dir DIR    where saves live (default: $XDG_DATA_HOME/overheat or\n"
         "                    ~/.local/share/overheat)\n"
         "  --seed N          seed of the random sequence (default: from the clock)\n"
         "  --frame-dt S      virtual clock: S real seconds per frame (headless default 1/60)\n"
         "  --max-frames N    stop after N frames\n"
         "  --until-result    stop a few frames after the run is won or lost\n"
         "  --autoplay        the built-in player plays (taps, flies, shoots, presses buttons)\n"
         "  --autoplay-random the built-in player also makes random menu choices (soak runs)\n"
         "  --autoplay-style S  how the built-in player flies: skilled (default), careless\n"
         "                    (holds all the time) or random (holds and lets go at random)\n"
         "  --level N         start at level index N, as if chosen on the level-select screen\n"
         "  --validate-levels check every level's shots and autoplayed runs; print a table;\n"
         "                    exit 1 on any failure\n"
         "  --balance         the level check, then every level played by the three player\n"
         "                    styles; print the balance table, exit 1 when a band fails\n"
         "  --log FILE        write the debug log to FILE (default: overheat.log in the\n"
         "                    data folder); stderr shows its warnings and errors\n"
         "  --report FILE     write a JSON report of the run at exit\n"
         "  --quiet           no log on stderr\n"
         "  --verbose         every log line on stderr\n"
         "  --dev             developer shortcuts: right click wins, L cycles backgrounds\n"
         "  --fps N           the most frames per second a window draws, also where the\n"
         "                    display does not wait for its vertical sync\n"
         "                    (default 60; 0 runs as fast as it can)\n"
         "  --screenshot F    save the last drawn frame as a PNG\n"
         "  --record FILE     record the run's input; --replay FILE plays it back\n"
         "  --max-aspect A    widest width/height the game fills in a window; wider\n"
         "                    windows get bars beside it (default 0.75; 0: fill any shape)\n"
         "  --write-log FILE  append a line to FILE as each stored setting is written\n"
         "  --list-types      print every component type with its fields and actions\n"
         "  -h, --help        print this and exit\n";
}

// Long because it is one flat list of the options, a branch each.
bool ParseOptions(int argc, char** argv, engine::RunOptions& o, std::string& error) {
  // Starts at 1 because argv[0] is the program's own path.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Fetches the argument after the current option and moves `i` onto it, so that the loop's own
    // ++i then steps past it. With "--seed" as the last argument there is nothing to fetch:
    // `error` becomes "--seed needs a value" and `out` keeps what it held.
    auto value = [&](std::string& out) {
      if (i + 1 >= argc) {
        error = arg + " needs a value";
        return false;
      }
      out = argv[++i];
      return true;
    };
    std::string v;
    long n = 0;
    double d = 0;
    if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--until-result") {
      o.untilResult = true;
    } else if (arg == "--autoplay") {
      o.autoplay = true;
    } else if (arg == "--autoplay-random") {
      // Random menu choices imply the built-in player, so this flag works without --autoplay
      // beside it.
      o.autoplay = true;
      o.autoplayRandom = true;
    } else if (arg == "--autoplay-style") {
      if (!value(v)) return false;
      // The style is checked here so that a misspelt one stops the program at the start instead of
      // travelling on as a plain string.
      if (v != "skilled" && v != "careless" && v != "random") {
        error = "--autoplay-style takes skilled, careless or random, not \"" + v + "\"";
        return false;
      }
      o.autoplay = true;
      o.autoplayStyle = v;
    } else if (arg == "--level") {
      if (!value(v)) return false;
      // The upper bound keeps the index well inside an int for the cast below.
      if (!ToLong(v, n) || n < 0 || n > 1000000) {
        error = "--level takes a level index from 0, not \"" + v + "\"";
        return false;
      }
      o.startLevel = static_cast<int>(n);
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (arg == "--verbose") {
      o.verbose = true;
    } else if (arg == "--dev") {
      o.dev = true;
    } else if (arg == "--fps") {
      if (!value(v)) return false;
      // 0 is allowed and means no limit on the frame rate.
      if (!ToLong(v, n) || n < 0 || n > 1000) {
        error = "--fps takes frames per second from 0 to 1000, not \"" + v + "\"";
        return false;
      }
      o.fps = static_cast<int>(n);
    } else if (arg == "--max-aspect") {
      if (!value(v)) return false;
      // 0 is allowed and means that the game fills a window of any shape.
      if (!ToDouble(v, d) || d < 0.0 || d > 10.0) {
        error = "--max-aspect takes a width/height ratio from 0 to 10, not \"" + v + "\"";
        return false;
      }
      o.maxAspect = static_cast<float>(d);
    } else if (arg == "--scene") {
      // String options are written straight into their field; the lambda leaves it alone when the
      // value is missing.
      if (!value(o.scene)) return false;
    } else if (arg == "--assets") {
      if (!value(o.assetsDir)) return false;
    } else if (arg == "--data-dir") {
      if (!value(o.dataDir)) return false;
    } else if (arg == "--log") {
      if (!value(o.logFile)) return false;
    } else if (arg == "--report") {
      if (!value(o.reportFile)) return false;
    } else if (arg == "--screenshot") {
      if (!value(o.screenshot)) return false;
    } else if (arg == "--record") {
      if (!value(o.record)) return false;
    } else if (arg == "--replay") {
      if (!value(o.replay)) return false;
    } else if (arg == "--write-log") {
      if (!value(o.writeLog)) return false;
    } else if (arg == "--seed") {
      if (!value(v)) return false;
      char* end = nullptr;
      errno = 0;
      const unsigned long long s = std::strtoull(v.c_str(), &end, 10);
      // The minus sign is tested by hand because strtoull accepts it and wraps: "-1" would become
      // the largest 64-bit value with no error.
      if (v.empty() || v[0] == '-' || errno != 0 || *end != '\0') {
        error = "--seed takes a non-negative integer, not \"" + v + "\"";
        return false;
      }
      // Kept apart from the number so that --seed 0 still counts as a chosen seed; main draws one
      // of its own when this is false.
      o.seeded = true;
      o.seed = s;
    } else if (arg == "--frame-dt") {
      if (!value(v)) return false;
      // 0 is refused because main takes a frameDt above 0 as the request for a virtual clock, so 0
      // already stands for "not given".
      if (!ToDouble(v, d) || d <= 0.0 || d > 1.0) {
        error = "--frame-dt takes seconds per frame in (0, 1], not \"" + v + "\"";
        return false;
      }
      o.frameDt = d;
    } else if (arg == "--max-frames") {
      if (!value(v)) return false;
      if (!ToLong(v, n) || n < 0) {
        error = "--max-frames takes a non-negative integer, not \"" + v + "\"";
        return false;
      }
      o.maxFrames = n;
    } else if (arg == "--width" || arg == "--height") {
      if (!value(v)) return false;
      // One branch serves both sizes, and `arg` puts the right name into the message.
      if (!ToLong(v, n) || n < 64 || n > 8192) {
        error = arg + " takes pixels from 64 to 8192, not \"" + v + "\"";
        return false;
      }
      (arg == "--width" ? o.width : o.height) = static_cast<int>(n);
    } else {
      error = "unknown option \"" + arg + "\"";
      return false;
    }
  }
  // Checked after the loop so that the clash is found whichever of the two came first.
  if (o.quiet && o.verbose) {
    error = "--quiet and --verbose cannot be used together";
    return false;
  }
  if (!o.record.empty() && !o.replay.empty()) {
    error = "--record and --replay cannot be used together";
    return false;
  }
  // Done last so that a --frame-dt on either side of --headless wins over the default. With this
  // value set, main picks the virtual clock, and a headless run advances 1/60 s a frame however
  // long the frame really takes.
  if (o.headless && o.frameDt <= 0.0) o.frameDt = 1.0 / 60.0;
  return true;
}
