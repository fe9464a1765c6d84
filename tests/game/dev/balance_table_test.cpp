// The balance table: the plays of every level by each player style summed into rows (places,
// times, the first bot's pace, heat, stalls), and the bands the game's balance must hold judged
// on them: a balance that holds them all passes, and each kind of fault fails its own band.
#include "game/dev/balance_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace game::test {
namespace {

PlayCheck Play(int level, const std::string& style, int place, double seconds) {
  PlayCheck p;
  p.level = level;
  p.style = style;
  p.state = place > 0 ? "Win" : "GameOver";
  p.finished = place > 0;
  p.place = place;
  p.flightSeconds = seconds;
  p.length = 300 + 15 * level;
  p.peakHeat = 0.8;
  p.reward = 5;
  return p;
}

// Eight levels that hold every band: the skilled player wins all of level 1 and 6 of 10 on
// level 8 (second in the rest), the first bot 15 % slower on level 1 and level with the player
// on level 8, the careless and the random player last.
std::vector<PlayCheck> Balanced() {
  std::vector<PlayCheck> plays;
  for (int level = 0; level < 8; ++level) {
    const double time = 34.0 + 2.5 * level;
    const double botRatio = level == 7 ? 1.0 : 1.15 - 0.02 * level;
    for (int seed = 0; seed < 10; ++seed) {
      PlayCheck p = Play(level, "skilled", level == 7 && seed >= 6 ? 2 : 1, time);
      p.firstBotSeconds = time * botRatio;
      plays.push_back(p);
    }
    for (int seed = 0; seed < 6; ++seed) {
      plays.push_back(Play(level, "careless", 4, time + 10));
      plays.push_back(Play(level, "random", seed % 2 ? 4 : 0, time + 15));
    }
  }
  return plays;
}

std::vector<std::string> Failed(const std::vector<PlayCheck>& plays) {
  std::vector<std::string> failed;
  for (const BalanceBand& b : JudgeBalance(BalanceRows(plays, 8), 8))
    if (!b.holds) failed.push_back(b.what);
  return failed;
}

TEST(BalanceTable, ABalancedGameHoldsEveryBand) {
  const std::vector<PlayCheck> plays = Balanced();
  EXPECT_EQ(Failed(plays), std::vector<std::string>{});
  const std::vector<BalanceRow> rows = BalanceRows(plays, 8);
  ASSERT_EQ(rows.size(), 24u);
  const BalanceRow& last = rows[21];
  EXPECT_EQ(last.level, 7);
  EXPECT_EQ(last.style, "skilled");
  EXPECT_EQ(last.places[1], 6);
  EXPECT_EQ(last.places[2], 4);
  EXPECT_DOUBLE_EQ(last.finishSeconds, 34.0 + 2.5 * 7);
  EXPECT_DOUBLE_EQ(rows[2].deathShare, 0.5) << "half the random runs on level 1 end as a game over";
}

TEST(BalanceTable, ARunCountsOffTrackWhenABotsHipPassesTheTracksSide) {
  std::vector<PlayCheck> plays = Balanced();
  plays[0].widestBotX = 4.5;  // at the side: still on the track
  plays[1].widestBotX = 4.6;
  plays[2].widestBotX = 7.0;
  EXPECT_DOUBLE_EQ(BalanceRows(plays, 8)[0].offTrackShare, 0.2) << "two of level 1's ten runs";
}

TEST(BalanceTable, EachFaultFailsItsBand) {
  const struct {
    const char* fault;
    std::function<void(PlayCheck&)> change;
    const char* band;
  } cases[] = {
      {"bots win level 1",
       [](PlayCheck& p) {
         if (p.level == 0 && p.style == "skilled") p.place = 2;
       },
       "the built-in player wins level 1 in at least 90 %"},
      {"level 8 always won",
       [](PlayCheck& p) {
         if (p.level == 7 && p.style == "skilled") p.place = 1;
       },
       "the built-in player wins level 8 in 40 to 80 %"},
      {"level 1's bots too slow",
       [](PlayCheck& p) {
         if (p.level == 0 && p.style == "skilled") p.firstBotSeconds = p.flightSeconds * 1.4;
       },
       "the first bot is 10 to 25 % slower than the built-in player on level 1"},
      {"level 8's bots too fast",
       [](PlayCheck& p) {
         if (p.level == 7 && p.style == "skilled") p.firstBotSeconds = p.flightSeconds * 0.9;
       },
       "the first bot is within 5 % of the built-in player on level 8"},
      {"the careless player places on level 6",
       [](PlayCheck& p) {
         if (p.level == 5 && p.style == "careless") p.place = 2;
       },
       "the careless player is last or out on level 6 in at least half the runs"},
      {"the random player wins level 3",
       [](PlayCheck& p) {
         if (p.level == 2 && p.style == "random") p.place = 1, p.finished = true;
       },
       "the random player wins level 3 in at most 30 %"},
      {"level 4 as quick as level 3",
       [](PlayCheck& p) {
         if (p.level == 3 && p.style == "skilled") p.flightSeconds = 34.0 + 2.5 * 2;
       },
       "the built-in player's time rises level by level within 30 to 60 s"},
      {"a cool level 7",
       [](PlayCheck& p) {
         if (p.level == 6 && p.style == "skilled") p.peakHeat = 0.5;
       },
       "the built-in player's peak heat on level 7 is above 70 %"},
      {"bots stall on level 2",
       [](PlayCheck& p) {
         if (p.level == 1) p.longestBotStall = 3.0;
       },
       "bots stand still over 2 s on level 2 in at most 5 %"},
      {"a bot drifts off the track on level 5",
       [](PlayCheck& p) {
         if (p.level == 4 && p.style == "skilled") p.widestBotX = 4.6;
       },
       "no bot leaves the track's 9 m"},
      {"a run crashed",
       [](PlayCheck& p) {
         if (p.level == 4 && p.style == "random") p.exitStatus = 134;
       },
       "every run plays to its result"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fault);
    std::vector<PlayCheck> plays = Balanced();
    for (PlayCheck& p : plays) c.change(p);
    const std::vector<std::string> failed = Failed(plays);
    EXPECT_NE(std::find(failed.begin(), failed.end(), c.band), failed.end());
  }
}

}  // namespace
}  // namespace game::test
