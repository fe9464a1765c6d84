#include "game/economy/money_text.h"

namespace game {

std::string FormatMoney(long long amount) {
  // In unsigned arithmetic, so that the most negative sum has a size too.
  const bool negative = amount < 0;
  const unsigned long long size = negative ? 0ull - static_cast<unsigned long long>(amount)
                                           : static_cast<unsigned long long>(amount);
  std::string digits;
  if (size < 1000) {
    digits = std::to_string(size);
  } else {
    static const struct {
      unsigned long long unit;
      const char* suffix;
    } kUnits[] = {{1000000000000ull, "T"}, {1000000000ull, "B"}, {1000000ull, "M"}, {1000ull, "K"}};
    for (const auto& u : kUnits) {
      if (size < u.unit) continue;
      const unsigned long long tenths = size / (u.unit / 10);
      // Three whole digits are wide enough: "$123K", not "$123.4K".
      if (tenths >= 1000 || tenths % 10 == 0)
        digits = std::to_string(tenths / 10);
      else
        digits = std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
      digits += u.suffix;
      break;
    }
  }
  return (negative ? "-$" : "$") + digits;
}

std::string FormatMoneyPerHour(long long amount) { return FormatMoney(amount) + "/hr"; }

}  // namespace game
