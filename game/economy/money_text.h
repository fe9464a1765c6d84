#pragma once
#include <string>

namespace game {

/// Money as every label of the game shows it: a dollar sign before the digits ("$5", "$999"),
/// large sums shortened to one decimal, cut rather than rounded so that no sum shows more than
/// it is ("$1K", "$12.3K", "$123K", "$1.2M", "$2.1B"), and "-$5" below zero.
std::string FormatMoney(long long amount);
/// A rate of money per hour: "$1/hr", "$12.3K/hr".
std::string FormatMoneyPerHour(long long amount);

}  // namespace game
