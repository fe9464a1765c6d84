/*
 * Converts between calendar fields, text in a locale's form and a count of wall-clock seconds.
 * Text goes through strftime and strptime while a LocaleScope holds the chosen locale, and parsed
 * fields must pass FromFields before they reach the caller. Arithmetic goes through DaysFromCivil
 * and its inverse CivilFromDays, so no time zone enters into it.
 */
#include "engine/services/local_date_time.h"

#include <locale.h>
#include <time.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/core/debug.h"
#include "engine/core/run_state.h"

namespace engine {
namespace {
constexpr const char* kFixedForm = "%Y-%m-%d %H:%M:%S";
constexpr const char* kGeneralForm = "%x %X";

// Locales already said to be missing in this run.
struct MissingLocales {
  std::set<std::string> warned;
};

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, since it indexes the table directly.
int DaysInMonth(int y, int m) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Days since 1970-01-01 of a proleptic Gregorian date.
long long DaysFromCivil(long long y, unsigned m, unsigned d) {
  // January and February count as the end of the previous year, which puts the leap day last in
  // the shifted year.
  y -= m <= 2;
  // Division truncates toward zero, so negative years are shifted first to round down: year -1
  // belongs to era -1, not 0.
  const long long era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = static_cast<unsigned>(y - era * 400);
  // Months run from March = 0 to February = 11, and the 153 spreads their lengths over five-month
  // groups. For 1970-01-01 this is (153 * 10 + 2) / 5 + 0 = 306.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days, and 719468 moves day 0 from 0000-03-01 to 1970-01-01.
  return era * 146097 + static_cast<long long>(doe) - 719468;
}

// Undoes DaysFromCivil: finds the era, the year within it, then the month and day counted from
// March.
void CivilFromDays(long long z, int& y, int& m, int& d) {
  z += 719468;
  const long long era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = static_cast<unsigned>(z - era * 146097);
  // The corrections take out the leap days, so that dividing by 365 gives the right year even on
  // the last day of a leap year.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const unsigned mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  // January and February go back to the following calendar year.
  y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// The locale named by `name`, or by LC_ALL / LC_TIME / LANG when it is empty; null for "C" and
// POSIX, and for a locale this machine does not have (said once per name).
locale_t OpenTimeLocale(const std::string& name) {
  std::string resolved = name;
  if (resolved.empty()) {
    for (const char* var : {"LC_ALL", "LC_TIME", "LANG"}) {
      const char* v = std::getenv(var);
      if (v && *v) {
        resolved = v;
        break;
      }
    }
  }
  if (resolved.empty() || resolved == "C" || resolved == "POSIX" ||
      resolved.compare(0, 2, "C.") == 0)
    return nullptr;
  locale_t loc = newlocale(LC_TIME_MASK, resolved.c_str(), static_cast<locale_t>(nullptr));
  if (!loc) {
    // insert reports true only for a name not yet in the set, which limits the warning to one per
    // name.
    if (RunState<MissingLocales>().warned.insert(resolved).second)
      Debug::Warn("services", "the locale " + resolved +
                                  " is not installed; dates and times use the form YYYY-MM-DD "
                                  "hh:mm:ss");
  }
  return loc;
}

// Formats or parses with `loc` as this thread's locale for the call.
class LocaleScope {
 public:
  // Takes over `loc` and frees it at the end. With null the thread's locale is left alone and the
  // fixed form is used.
  explicit LocaleScope(locale_t loc) : loc_(loc), previous_(loc ? uselocale(loc) : nullptr) {}
  ~LocaleScope() {
    if (loc_) {
      // The previous locale must be back in place before this one is freed, as a locale in use may
      // not be freed.
      uselocale(previous_);
      freelocale(loc_);
    }
  }
  // A copy would restore and free the same locale twice.
  LocaleScope(const LocaleScope&) = delete;
  LocaleScope& operator=(const LocaleScope&) = delete;
  const char* form() const { return loc_ ? kGeneralForm : kFixedForm; }

 private:
  locale_t loc_;
  locale_t previous_;
};

struct tm ToTm(const LocalDateTime& t) {
  struct tm out {};
  out.tm_year = t.year - 1900;
  out.tm_mon = t.month - 1;
  out.tm_mday = t.day;
  out.tm_hour = t.hour;
  out.tm_min = t.minute;
  out.tm_sec = t.second;
  out.tm_isdst = -1;
  // Weekday and day of the year, which some locales' forms show.
  const long long days =
      DaysFromCivil(t.year, static_cast<unsigned>(t.month), static_cast<unsigned>(t.day));
  // The remainder lies in -6 to 6, so adding 11 keeps it positive: day 0 gives 4 (Thursday), day
  // -1 gives 10 % 7 = 3 (Wednesday).
  out.tm_wday = static_cast<int>(((days % 7) + 11) % 7);  // 1970-01-01 was a Thursday
  out.tm_yday = static_cast<int>(days - DaysFromCivil(t.year, 1, 1));
  return out;
}
}  // namespace

LocalDateTime LocalDateTime::Now() {
  const time_t now = time(nullptr);
  struct tm local {};
  localtime_r(&now, &local);
  LocalDateTime t;
  t.year = local.tm_year + 1900;
  t.month = local.tm_mon + 1;
  t.day = local.tm_mday;
  t.hour = local.tm_hour;
  t.minute = local.tm_min;
  t.second = local.tm_sec > 59 ? 59 : local.tm_sec;  // a leap second reads as :59
  return t;
}

bool LocalDateTime::FromFields(int year, int month, int day, int hour, int minute, int second,
                               LocalDateTime& out) {
  // The month is tested before DaysInMonth uses it as an index.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
      day > DaysInMonth(year, month) || hour < 0 || hour > 23 || minute < 0 || minute > 59 ||
      second < 0 || second > 59)
    return false;
  out = LocalDateTime{year, month, day, hour, minute, second};
  return true;
}

std::string LocalDateTime::ToGeneralString() const { return ToGeneralString(""); }

std::string LocalDateTime::ToGeneralString(const std::string& locale) const {
  LocaleScope scope(OpenTimeLocale(locale));
  const struct tm t = ToTm(*this);
  char buffer[128];
  // strftime returns 0 when the text does not fit, which makes the result an empty string.
  const size_t n = strftime(buffer, sizeof buffer, scope.form(), &t);
  return std::string(buffer, n);
}

bool LocalDateTime::TryParseGeneral(const std::string& text, LocalDateTime& out) {
  return TryParseGeneral(text, out, "");
}

bool LocalDateTime::TryParseGeneral(const std::string& text, LocalDateTime& out,
                                    const std::string& locale) {
  // strptime stops at a zero byte, so a text with one inside would otherwise pass with its tail
  // unread.
  if (text.empty() || std::strlen(text.c_str()) != text.size()) return false;
  LocaleScope scope(OpenTimeLocale(locale));
  struct tm t {};
  // Neither this 0 nor the hour's -1 is a valid value, so the check after parsing can tell a
  // missing field from a real one.
  t.tm_mday = 0;  // stays 0 unless the text gives a day
  t.tm_hour = -1;
  const char* rest = strptime(text.c_str(), scope.form(), &t);
  if (!rest) return false;
  while (*rest && std::isspace(static_cast<unsigned char>(*rest))) ++rest;
  if (*rest) return false;
  if (t.tm_mday == 0 || t.tm_hour < 0) return false;
  // strptime checks fields one by one and can accept 31 February; FromFields refuses it and leaves
  // `out` untouched.
  return FromFields(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, out);
}

long long LocalDateTime::ToSerialSeconds() const {
  return DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) * 86400 +
         hour * 3600 + minute * 60 + second;
}

LocalDateTime LocalDateTime::FromSerialSeconds(long long seconds) {
  long long days = seconds / 86400;
  long long rem = seconds % 86400;
  // Rounds down for times before 1970: -1 gives day 0 and remainder -1, which become day -1 and
  // 86399, or 1969-12-31 23:59:59.
  if (rem < 0) {
    rem += 86400;
    --days;
  }
  LocalDateTime t;
  CivilFromDays(days, t.year, t.month, t.day);
  t.hour = static_cast<int>(rem / 3600);
  t.minute = static_cast<int>(rem / 60 % 60);
  t.second = static_cast<int>(rem % 60);
  return t;
}

// This is the difference between two clock readings; a change to or from summer time in between is
// not accounted for.
long long LocalDateTime::SecondsUntil(const LocalDateTime& later) const {
  return later.ToSerialSeconds() - ToSerialSeconds();
}

bool LocalDateTime::operator==(const LocalDateTime& o) const {
  return year == o.year && month == o.month && day == o.day && hour == o.hour &&
         minute == o.minute && second == o.second;
}

}  // namespace engine
