#pragma once
#include <string>

namespace engine {

/// A local date and time to the second (wall clock, no time zone), as the device shows it.
/// Its text form is the locale's general one: the short date, a blank, and the long time with
/// seconds ("12/22/2026 03:04:05 PM" in en_US, "22.12.2026 15:04:05" in de_DE), from the locale
/// of LC_ALL / LC_TIME / LANG; in the "C" or POSIX locale (or one not installed) the fixed form
/// "2026-12-22 15:04:05".
struct LocalDateTime {
  int year = 1970;
  int month = 1;   ///< 1-12
  int day = 1;     ///< 1-31
  int hour = 0;    ///< 0-23
  int minute = 0;  ///< 0-59
  int second = 0;  ///< 0-59

  static LocalDateTime Now();
  /// False (and `out` untouched) when the fields name no real date and time.
  static bool FromFields(int year, int month, int day, int hour, int minute, int second,
                         LocalDateTime& out);

  /// The general text form in the current locale, or in `locale` ("de_DE.UTF-8", "C", ...).
  std::string ToGeneralString() const;
  std::string ToGeneralString(const std::string& locale) const;
  /// Reads the general text form of the current locale (or of `locale`). Returns false, with
  /// `out` untouched, for a text that is not a whole valid date and time in that form.
  static bool TryParseGeneral(const std::string& text, LocalDateTime& out);
  static bool TryParseGeneral(const std::string& text, LocalDateTime& out,
                              const std::string& locale);

  /// Seconds from this time to `later` (negative when `later` is earlier), wall clock.
  long long SecondsUntil(const LocalDateTime& later) const;
  double HoursUntil(const LocalDateTime& later) const { return SecondsUntil(later) / 3600.0; }
  /// Seconds since 1970-01-01 00:00:00 of the wall clock.
  long long ToSerialSeconds() const;
  static LocalDateTime FromSerialSeconds(long long seconds);

  bool operator==(const LocalDateTime& o) const;
  bool operator!=(const LocalDateTime& o) const { return !(*this == o); }
};

/// Seconds from `earlier` to `later`.
inline long long SecondsBetween(const LocalDateTime& earlier, const LocalDateTime& later) {
  return earlier.SecondsUntil(later);
}
inline double HoursBetween(const LocalDateTime& earlier, const LocalDateTime& later) {
  return earlier.HoursUntil(later);
}

}  // namespace engine
