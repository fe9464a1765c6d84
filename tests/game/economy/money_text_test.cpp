// How money reads on every label.
#include "game/economy/money_text.h"

#include <gtest/gtest.h>

#include <climits>

namespace game::test {
namespace {

// One decimal is kept below a hundred units and a zero decimal is dropped: 99999 reads $99.9K,
// 999999 reads $999K and 1050 reads $1K. LLONG_MIN is the edge case, as its magnitude does not fit
// in a long long; T is the largest suffix expected here.
TEST(MoneyText, SumsReadWithTheDollarFirstAndLargeOnesShortenedWithoutOverstating) {
  const struct {
    long long amount;
    const char* text;
  } cases[] = {
      {0, "$0"},          {5, "$5"},         {10, "$10"},         {999, "$999"},
      {1000, "$1K"},      {1050, "$1K"},  // cut, not rounded: never more than the balance
      {1099, "$1K"},      {1100, "$1.1K"},   {12345, "$12.3K"},   {99999, "$99.9K"},
      {100000, "$100K"},  {999999, "$999K"}, {1000000, "$1M"},    {1234567, "$1.2M"},
      {INT_MAX, "$2.1B"}, {-5, "-$5"},       {-12345, "-$12.3K"}, {LLONG_MIN, "-$9223372T"}};
  for (const auto& c : cases) EXPECT_EQ(FormatMoney(c.amount), c.text) << c.amount;
  EXPECT_EQ(FormatMoneyPerHour(1), "$1/hr");
  EXPECT_EQ(FormatMoneyPerHour(12300), "$12.3K/hr");
}

}  // namespace
}  // namespace game::test
