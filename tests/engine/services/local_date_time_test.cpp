#include "engine/services/local_date_time.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace engine::test {
namespace {
namespace fs = std::filesystem;

LocalDateTime At(int y, int mo, int d, int h, int mi, int s) {
  LocalDateTime t;
  EXPECT_TRUE(LocalDateTime::FromFields(y, mo, d, h, mi, s, t));
  return t;
}

// The machine may have only the C locale. The locales the tests need are compiled from the
// system's locale sources into the build folder once (with localedef, no root needed) and
// found through LOCPATH; without the sources the cases that need them are skipped. All are made
// before the first look-up: the C library remembers a locale it once failed to find.
const std::vector<std::string> kTestLocales = {"en_US.UTF-8", "de_DE.UTF-8"};

void PrepareTestLocales() {
  static bool prepared = false;
  if (prepared) return;
  prepared = true;
  const fs::path folder = fs::path(OVERHEAT_BINARY_DIR) / "test-locales";
  bool all = true;
  for (const std::string& name : kTestLocales) {
    const std::string source = name.substr(0, name.find('.'));
    if (!fs::exists(folder / name / "LC_TIME") && fs::exists("/usr/share/i18n/locales/" + source)) {
      // Made aside and renamed into place, so tests running side by side never see half a one.
      const std::string scratch = MakeTempDir("locale");
      const std::string cmd =
          "localedef -c -i " + source + " -f UTF-8 " + scratch + "/" + name + " >/dev/null 2>&1";
      if (std::system(cmd.c_str()) >= 0 && fs::exists(fs::path(scratch) / name / "LC_TIME")) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        fs::rename(fs::path(scratch) / name, folder / name, ec);
      }
      std::error_code ec;
      fs::remove_all(scratch, ec);
    }
    all = all && fs::exists(folder / name / "LC_TIME");
  }
  // LOCPATH hides the system's own locales, so it is set only when it holds every one.
  if (all) ::setenv("LOCPATH", folder.c_str(), 1);
}

bool HaveLocale(const std::string& name) {
  PrepareTestLocales();
  locale_t l = newlocale(LC_TIME_MASK, name.c_str(), static_cast<locale_t>(nullptr));
  if (l) freelocale(l);
  return l != nullptr;
}

TEST(LocalDateTime, TheGeneralFormRoundTripsInTwoLocales) {
  struct Case {
    std::string locale;
    std::string text;
  };
  const LocalDateTime t = At(2026, 12, 22, 15, 4, 5);
  const LocalDateTime morning = At(2027, 1, 5, 9, 30, 0);
  std::string missing;
  for (const Case& c : {Case{"en_US.UTF-8", "12/22/2026 03:04:05 PM"},
                        Case{"de_DE.UTF-8", "22.12.2026 15:04:05"}}) {
    if (!HaveLocale(c.locale)) {
      missing += " " + c.locale;
      continue;
    }
    EXPECT_EQ(t.ToGeneralString(c.locale), c.text);
    LocalDateTime back;
    ASSERT_TRUE(LocalDateTime::TryParseGeneral(c.text, back, c.locale)) << c.text;
    EXPECT_EQ(back, t) << c.locale;
    ASSERT_TRUE(LocalDateTime::TryParseGeneral(morning.ToGeneralString(c.locale), back, c.locale));
    EXPECT_EQ(back, morning) << c.locale;
  }
  // Hours written without their leading zero, as other programs write them, read the same.
  LocalDateTime back;
  if (HaveLocale("en_US.UTF-8")) {
    ASSERT_TRUE(LocalDateTime::TryParseGeneral("12/22/2026 3:04:05 PM", back, "en_US.UTF-8"));
    EXPECT_EQ(back, t);
  }
  if (!missing.empty())
    GTEST_SKIP() << "these locales are not installed and cannot be made here:" << missing
                 << " (the package locales provides their sources)";
}

TEST(LocalDateTime, TheCLocaleUsesTheFixedForm) {
  const LocalDateTime t = At(2026, 2, 3, 4, 5, 6);
  for (const std::string locale : {"C", "POSIX", "C.UTF-8"}) {
    EXPECT_EQ(t.ToGeneralString(locale), "2026-02-03 04:05:06") << locale;
    LocalDateTime back;
    ASSERT_TRUE(LocalDateTime::TryParseGeneral("2026-02-03 04:05:06", back, locale));
    EXPECT_EQ(back, t);
  }
}

TEST(LocalDateTime, ATextThatDoesNotParseIsNeverReadAsSomeTime) {
  const LocalDateTime untouched = At(2000, 1, 1, 0, 0, 0);
  std::vector<std::pair<std::string, std::string>> cases = {
      {"C", ""},
      {"C", "yesterday"},
      {"C", "2026-02-30 10:00:00"},  // no such day
      {"C", "2026-13-01 10:00:00"},  // no such month
      {"C", "2026-02-03 25:00:00"},  // no such hour
      {"C", "2026-02-03"},           // no time
      {"C", "2026-02-03 04:05:06 and more"},
      {"C", "12/22/2026 03:04:05 PM"},  // another locale's form
  };
  if (HaveLocale("de_DE.UTF-8")) {
    cases.push_back({"de_DE.UTF-8", "12/22/2026 03:04:05 PM"});
    cases.push_back({"de_DE.UTF-8", "31.04.2026 10:00:00"});
  }
  for (const auto& [locale, text] : cases) {
    LocalDateTime out = untouched;
    EXPECT_FALSE(LocalDateTime::TryParseGeneral(text, out, locale)) << locale << ": " << text;
    EXPECT_EQ(out, untouched);
  }
}

TEST(LocalDateTime, DifferencesCountWallClockSecondsAcrossMonthsYearsAndLeapDays) {
  EXPECT_EQ(SecondsBetween(At(2026, 12, 31, 23, 0, 0), At(2027, 1, 1, 1, 0, 0)), 7200);
  EXPECT_EQ(SecondsBetween(At(2028, 2, 28, 12, 0, 0), At(2028, 3, 1, 12, 0, 0)), 2 * 86400);
  EXPECT_DOUBLE_EQ(HoursBetween(At(2026, 5, 1, 10, 0, 0), At(2026, 5, 3, 22, 30, 0)), 60.5);
  EXPECT_LT(HoursBetween(At(2026, 5, 3, 0, 0, 0), At(2026, 5, 1, 0, 0, 0)), 0.0);
  const LocalDateTime t = At(1999, 12, 31, 23, 59, 59);
  EXPECT_EQ(LocalDateTime::FromSerialSeconds(t.ToSerialSeconds()), t);
}

TEST(LocalDateTime, NowIsAValidTimeThatRoundTripsInTheCurrentLocale) {
  const LocalDateTime now = LocalDateTime::Now();
  LocalDateTime check;
  EXPECT_TRUE(LocalDateTime::FromFields(now.year, now.month, now.day, now.hour, now.minute,
                                        now.second, check));
  LocalDateTime back;
  ASSERT_TRUE(LocalDateTime::TryParseGeneral(now.ToGeneralString(), back)) << now.ToGeneralString();
  EXPECT_EQ(back, now);
}

}  // namespace
}  // namespace engine::test
