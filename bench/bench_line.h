#pragma once
// One figure of a benchmark: "bench NAME VALUE UNIT", and for a figure with a goal the goal and
// whether this run met it ("goal <= 1.05 met" or "goal <= 1.05 MISSED"). make bench lists the
// lines that missed at its end.
#include <cmath>
#include <cstdio>
#include <string>

namespace bench {

/// Prints the figure; false when it has a goal (`atMost`, NAN for none) and misses it.
inline bool Line(const std::string& name, double value, const std::string& unit,
                 double atMost = NAN) {
  if (std::isnan(atMost)) {
    std::printf("bench %s %.4f %s\n", name.c_str(), value, unit.c_str());
  } else {
    const bool met = value <= atMost;
    std::printf("bench %s %.4f %s goal <= %g %s\n", name.c_str(), value, unit.c_str(), atMost,
                met ? "met" : "MISSED");
  }
  std::fflush(stdout);
  return std::isnan(atMost) || value <= atMost;
}

}  // namespace bench
