/*
 * Condenses recorded plays into one row of averages per level and player style, then judges the
 * rows against the bands the balance must keep. PrintBalance runs the whole path: BalanceRows
 * folds the plays, the table is printed, JudgeBalance reads the rows alone, and the result is true
 * only when each band holds. Levels count from zero in the data and from one in the text. An
 * average time with nothing to average is -1, which the table prints as "-" and the bands treat as
 * missing.
 */
#include "game/dev/balance_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace game {
namespace {

constexpr double kStallSeconds = 2.0;
// The level tool's track is 9 m wide, centred on x 0.
constexpr double kTrackHalfWidth = 4.5;
// Sets the order of the rows within a level. Plays of a style not named here do not reach the
// table.
const char* const kStyles[] = {"skilled", "careless", "random", "upgraded"};

// Returns null when that level and style had no plays. The pointer refers into `rows`, so it holds
// only while the vector is unchanged.
const BalanceRow* Find(const std::vector<BalanceRow>& rows, int level, const std::string& style) {
  for (const BalanceRow& r : rows)
    if (r.level == level && r.style == style) return &r;
  return nullptr;
}

double Share(int count, int runs) { return runs > 0 ? static_cast<double>(count) / runs : 0.0; }

// Rounds to whole percents for display only, while the bands compare the exact share. A share of
// 0.896 prints as "90 %" and still misses a limit of 0.9.
std::string Percent(double share) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f %%", share * 100.0);
  return text;
}

std::string Level(int level) { return "level " + std::to_string(level + 1); }

BalanceBand Band(std::string what, std::string figure, bool holds) {
  return {std::move(what), std::move(figure), holds};
}

}  // namespace

std::vector<BalanceRow> BalanceRows(const std::vector<PlayCheck>& plays, int levels) {
  std::vector<BalanceRow> rows;
  for (int level = 0; level < levels; ++level)
    for (const char* style : kStyles) {
      BalanceRow row;
      row.level = level;
      row.style = style;
      int finished = 0, wins = 0, bots = 0, overheats = 0, deaths = 0, stalls = 0, offTrack = 0;
      double finishSum = 0.0, rewardSum = 0.0, botSum = 0.0, heatSum = 0.0, tiltSum = 0.0;
      for (const PlayCheck& p : plays) {
        if (p.level != level || p.style != style) continue;
        ++row.runs;
        // A failed run counts in runs and failedRuns and nowhere else, so its figures cannot
        // distort the averages.
        if (p.exitStatus != 0 || p.problem == "no readable report") {
          ++row.failedRuns;
          continue;
        }
        row.length = std::max(row.length, p.length);
        if (p.finished) {
          ++finished;
          finishSum += p.flightSeconds;
        }
        // Slot 0 holds the runs that did not finish and slots 1 to 4 the places. The clamp keeps
        // the index inside the array, so a fifth place is counted as fourth.
        ++row.places[p.finished ? std::clamp(p.place, 1, 4) : 0];
        if (p.state == "Win") {
          ++wins;
          rewardSum += static_cast<double>(p.reward);
        }
        if (p.state == "GameOver") ++deaths;
        if (p.overheated) ++overheats;
        heatSum += p.peakHeat;
        tiltSum += p.spineTilt;
        // A negative time means that there is none to average, so the run is left out of the mean
        // instead of pulling it down.
        if (p.firstBotSeconds >= 0.0) {
          ++bots;
          botSum += p.firstBotSeconds;
        }
        if (p.longestBotStall > kStallSeconds) ++stalls;
        if (p.widestBotX > kTrackHalfWidth) ++offTrack;
      }
      // Shares, heat and tilt are taken over the runs that gave a report: 10 runs with 2 failed
      // are divided by 8. Finish time, reward and bot time each have a divisor of their own, since
      // not every run supplies them.
      const int counted = row.runs - row.failedRuns;
      row.finishSeconds = finished > 0 ? finishSum / finished : -1.0;
      row.reward = wins > 0 ? rewardSum / wins : 0.0;
      row.firstBotSeconds = bots > 0 ? botSum / bots : -1.0;
      row.overheatShare = Share(overheats, counted);
      row.deathShare = Share(deaths, counted);
      row.stallShare = Share(stalls, counted);
      row.offTrackShare = Share(offTrack, counted);
      row.peakHeat = counted > 0 ? heatSum / counted : 0.0;
      row.spineTilt = counted > 0 ? tiltSum / counted : 0.0;
      if (row.runs > 0) rows.push_back(row);
    }
  return rows;
}

// Long because it is the balance's list of bands, one after another as the table prints them,
// each a few lines with its own figures.
std::vector<BalanceBand> JudgeBalance(const std::vector<BalanceRow>& rows, int levels) {
  std::vector<BalanceBand> bands;
  // At most the first eight levels are judged. With 12 levels `last` is index 7, shown as level 8;
  // with 3 it is index 2.
  const int judged = std::min(levels, 8);
  if (judged < 1) return bands;
  const int last = judged - 1;
  char text[160];

  // Sums over all rows, including levels past the eighth.
  int failedRuns = 0;
  for (const BalanceRow& r : rows) failedRuns += r.failedRuns;
  bands.push_back(Band("every run plays to its result", std::to_string(failedRuns) + " failed",
                       failedRuns == 0));

  auto skilled = [&](int level) { return Find(rows, level, "skilled"); };
  // Divides by all runs, failed ones too, so a failed run counts against the win share: 8 wins in
  // 10 runs with 2 failed is 80 %, not 100 %.
  auto firstShare = [](const BalanceRow& r) { return Share(r.places[1], r.runs); };
  // When the row is missing the band is left out, not failed. The same goes for the other bands
  // that stand behind such a lookup.
  if (const BalanceRow* r = skilled(0))
    bands.push_back(Band("the built-in player wins level 1 in at least 90 %",
                         Percent(firstShare(*r)), firstShare(*r) >= 0.9));
  if (const BalanceRow* r = skilled(last))
    bands.push_back(Band("the built-in player wins " + Level(last) + " in 40 to 80 %",
                         Percent(firstShare(*r)), firstShare(*r) >= 0.4 && firstShare(*r) <= 0.8));
  for (int level = 0; level < judged; ++level)
    if (const BalanceRow* r = skilled(level)) {
      const double topTwo = Share(r->places[1] + r->places[2], r->runs);
      bands.push_back(
          Band("the built-in player is in the top two on " + Level(level) + " in at least 90 %",
               Percent(topTwo), topTwo >= 0.9));
    }

  // The first bot's time over the built-in player's: 46 s against 40 s gives 1.15, printed as
  // "+15.0 %". When either time is missing the ratio is -1, which prints as "-200.0 %" and fails
  // both bands below.
  auto botRatio = [&](int level) {
    const BalanceRow* r = skilled(level);
    if (!r || r->finishSeconds <= 0.0 || r->firstBotSeconds <= 0.0) return -1.0;
    return r->firstBotSeconds / r->finishSeconds;
  };
  const double first = botRatio(0), final = botRatio(last);
  std::snprintf(text, sizeof text, "%+.1f %%", (first - 1.0) * 100.0);
  bands.push_back(Band("the first bot is 10 to 25 % slower than the built-in player on level 1",
                       text, first >= 1.10 && first <= 1.25));
  std::snprintf(text, sizeof text, "%+.1f %%", (final - 1.0) * 100.0);
  bands.push_back(Band("the first bot is within 5 % of the built-in player on " + Level(last), text,
                       final > 0.0 && std::fabs(final - 1.0) <= 0.05));

  // Starts at level 5, or at the last judged level when there are fewer, so short games still get
  // this band.
  for (int level = std::min(4, last); level < judged; ++level)
    if (const BalanceRow* r = Find(rows, level, "careless")) {
      const double lastOrOut = Share(r->places[4] + r->places[0], r->runs);
      bands.push_back(Band(
          "the careless player is last or out on " + Level(level) + " in at least half the runs",
          Percent(lastOrOut), lastOrOut >= 0.5));
    }
  for (int level = 0; level < judged; ++level)
    if (const BalanceRow* r = Find(rows, level, "random"))
      bands.push_back(Band("the random player wins " + Level(level) + " in at most 30 %",
                           Percent(firstShare(*r)), firstShare(*r) <= 0.3));

  // One band covers all judged levels. Each time must be strictly above the one before, so 34.0,
  // 38.5, 38.5 fails. A level without a time enters as -1 and breaks the 30 s limit.
  bool rising = true, within = true;
  std::string times;
  double before = 0.0;
  for (int level = 0; level < judged; ++level) {
    const BalanceRow* r = skilled(level);
    const double t = r ? r->finishSeconds : -1.0;
    std::snprintf(text, sizeof text, "%s%.1f", level ? ", " : "", t);
    times += text;
    if (t < 30.0 || t > 60.0) within = false;
    if (level > 0 && t <= before) rising = false;
    before = t;
  }
  bands.push_back(Band("the built-in player's time rises level by level within 30 to 60 s",
                       times + " s", rising && within));
  if (const BalanceRow* up = Find(rows, last, "upgraded"))
    if (const BalanceRow* r = skilled(last)) {
      // The share of time saved: 36 s against 40 s gives 0.1, or 10 %. A missing time gives 0,
      // which fails the band.
      const double sooner = r->finishSeconds > 0.0 && up->finishSeconds > 0.0
                                ? 1.0 - up->finishSeconds / r->finishSeconds
                                : 0.0;
      std::snprintf(text, sizeof text, "%.1f %%", sooner * 100.0);
      bands.push_back(Band("ten jetpack upgrades fly " + Level(last) + " at least 5 % sooner", text,
                           sooner >= 0.05));
    }
  for (int level = std::min(4, last); level < judged; ++level)
    if (const BalanceRow* r = skilled(level))
      bands.push_back(Band("the built-in player's peak heat on " + Level(level) + " is above 70 %",
                           Percent(r->peakHeat), r->peakHeat > 0.7));
  for (int level = 0; level < judged; ++level) {
    int runs = 0, stalled = 0;
    for (const BalanceRow& r : rows)
      if (r.level == level) {
        runs += r.runs;
        // The row keeps only a share, so the count is recovered from it: 0.25 of 8 reported runs
        // is 2. Rounding matters because a product such as a third times 3 may land just under the
        // whole number, and a plain cast would drop it.
        stalled += static_cast<int>(std::lround(r.stallShare * (r.runs - r.failedRuns)));
      }
    bands.push_back(Band("bots stand still over 2 s on " + Level(level) + " in at most 5 %",
                         Percent(Share(stalled, runs)), Share(stalled, runs) <= 0.05));
  }
  // Pools every row, across styles and levels, so a single run with a bot off the track fails the
  // band.
  int runs = 0, offTrack = 0;
  for (const BalanceRow& r : rows) {
    runs += r.runs - r.failedRuns;
    offTrack += static_cast<int>(std::lround(r.offTrackShare * (r.runs - r.failedRuns)));
  }
  bands.push_back(Band("no bot leaves the track's 9 m",
                       std::to_string(offTrack) + " of " + std::to_string(runs) + " runs",
                       offTrack == 0));
  return bands;
}

bool PrintBalance(const std::vector<PlayCheck>& plays, int levels) {
  const std::vector<BalanceRow> rows = BalanceRows(plays, levels);
  std::printf("\nBalance: every level by each player style\n");
  std::printf(
      "%-5s %-6s %-8s %-4s %-7s %-4s %-4s %-4s %-4s %-4s %-5s %-8s %-6s %-6s %-8s %-6s %-8s %s\n",
      "level", "length", "style", "runs", "finish", "1st", "2nd", "3rd", "4th", "out", "heat",
      "overheat", "deaths", "reward", "firstbot", "stalls", "offtrack", "tilt");
  for (const BalanceRow& r : rows) {
    char finish[16], bot[16];
    // A negative time selects the format "-", which takes no value; the extra argument is then
    // ignored.
    std::snprintf(finish, sizeof finish, r.finishSeconds >= 0 ? "%.1f s" : "-", r.finishSeconds);
    std::snprintf(bot, sizeof bot, r.firstBotSeconds >= 0 ? "%.1f s" : "-", r.firstBotSeconds);
    std::printf(
        "%-5d %-6.0f %-8s %-4d %-7s %-4d %-4d %-4d %-4d %-4d %-5s %-8s %-6s %-6.1f %-8s %-6s %-8s "
        "%.0f\n",
        r.level + 1, r.length, r.style.c_str(), r.runs, finish, r.places[1], r.places[2],
        r.places[3], r.places[4], r.places[0], Percent(r.peakHeat).c_str(),
        Percent(r.overheatShare).c_str(), Percent(r.deathShare).c_str(), r.reward, bot,
        Percent(r.stallShare).c_str(), Percent(r.offTrackShare).c_str(), r.spineTilt);
  }
  bool all = true;
  std::printf("\nBands:\n");
  for (const BalanceBand& b : JudgeBalance(rows, levels)) {
    std::printf("  %-5s %s: %s\n", b.holds ? "ok" : "FAIL", b.what.c_str(), b.figure.c_str());
    // The loop does not stop at a failed band, so each one is printed with its figure.
    all = all && b.holds;
  }
  std::printf("\n%s\n", all ? "The balance holds." : "The balance fails a band.");
  return all;
}

}  // namespace game
