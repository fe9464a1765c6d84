/*
 * Records when each start-up phase ends and formats the gaps between those moments as text. Begin
 * opens the count, Mark adds to it, and Finish adds the last mark and closes it; Line can be read
 * at any point.
 */
#include "engine/core/start_timeline.h"

#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

namespace engine {
namespace {
using Steady = std::chrono::steady_clock;

// One per process, as the start-up is: it outlives every engine that a start may make.
struct Timeline {
  bool begun = false;
  bool finished = false;
  Steady::time_point start;
  std::vector<std::pair<std::string, Steady::time_point>> marks;
};

Timeline& TheTimeline() {
  static Timeline timeline;
  return timeline;
}

double Ms(Steady::time_point from, Steady::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}
}  // namespace

void StartTimeline::Begin() {
  Timeline& t = TheTimeline();
  // Assigning a fresh Timeline drops earlier marks and reopens a finished count.
  t = Timeline{};
  t.begun = true;
  t.start = Steady::now();
}

void StartTimeline::Mark(const std::string& name) {
  Timeline& t = TheTimeline();
  if (t.begun && !t.finished) t.marks.emplace_back(name, Steady::now());
}

bool StartTimeline::Finish() {
  Timeline& t = TheTimeline();
  if (!t.begun || t.finished) return false;
  // Marked before finished is set, since Mark ignores calls after that.
  Mark("first frame");
  t.finished = true;
  return true;
}

std::string StartTimeline::Line() {
  const Timeline& t = TheTimeline();
  if (!t.begun) return "";
  std::string line = "startup:";
  // Marks at 0.4 and 1.6 ms after the start print as 0.4 ms and 1.2 ms, then 1.6 ms from main.
  Steady::time_point before = t.start;
  char figure[48];
  for (size_t i = 0; i < t.marks.size(); ++i) {
    std::snprintf(figure, sizeof figure, " %.1f ms", Ms(before, t.marks[i].second));
    line += (i ? ", " : " ") + t.marks[i].first + figure;
    before = t.marks[i].second;
  }
  std::snprintf(figure, sizeof figure, " (%.1f ms from main)", Ms(t.start, before));
  return line + figure;
}

}  // namespace engine
