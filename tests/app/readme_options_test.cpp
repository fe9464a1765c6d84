// The README's table of options and the program's own usage text name the same options.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/support/program_run.h"
#include "tests/support/test_world.h"

namespace engine::test {
namespace {

// The options a text names, but --help: the README names it under the table, as the way to the
// same list.
std::set<std::string> OptionsIn(const std::string& text) {
  const auto lower = [](char c) { return c >= 'a' && c <= 'z'; };
  std::set<std::string> found;
  for (size_t at = text.find("--"); at != std::string::npos; at = text.find("--", at + 2)) {
    if (at + 2 >= text.size() || !lower(text[at + 2])) continue;
    size_t end = at + 3;
    while (end < text.size() && (lower(text[end]) || text[end] == '-')) ++end;
    const std::string name = text.substr(at, end - at);
    if (name != "--help") found.insert(name);
    at = end - 2;
  }
  return found;
}

// The first column of each row of the table under "## Command line".
std::string ReadmeOptionColumn(const std::string& readme) {
  const size_t section = readme.find("\n## Command line");
  if (section == std::string::npos) return "";
  const size_t end = readme.find("\n## ", section + 1);
  std::string column;
  size_t at = section;
  while ((at = readme.find("\n| `", at)) != std::string::npos && at < end) {
    const size_t cellEnd = readme.find(" |", at + 3);
    column += readme.substr(at + 3, cellEnd - at - 3) + "\n";
    at = cellEnd;
  }
  return column;
}

// The synopsis: the usage's lines before the first that explains an option.
std::string UsageSynopsis(const std::string& output) {
  const size_t start = output.find("usage: overheat");
  if (start == std::string::npos) return "";
  const size_t end = output.find("\n  --", start);
  return output.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

std::string Listed(const std::set<std::string>& options) {
  std::string text;
  for (const std::string& o : options) text += " " + o;
  return text;
}

TEST(Readme, TheOptionTableNamesEveryOptionOfTheUsageAndNoOther) {
  const ProgramRun run = RunOverheat("--help");
  const std::set<std::string> usage = OptionsIn(UsageSynopsis(run.output));
  ASSERT_GT(usage.size(), 10u) << "no usage text in:\n" << run.output;
  const std::set<std::string> readme =
      OptionsIn(ReadmeOptionColumn(ReadTextFile(SourcePath("README.md"))));
  ASSERT_FALSE(readme.empty()) << "no option table under \"## Command line\" in README.md";

  std::set<std::string> missing, extra;
  for (const std::string& o : usage)
    if (!readme.count(o)) missing.insert(o);
  for (const std::string& o : readme)
    if (!usage.count(o)) extra.insert(o);
  EXPECT_TRUE(missing.empty()) << "README.md's option table lacks" << Listed(missing);
  EXPECT_TRUE(extra.empty()) << "README.md's option table has options the program lacks"
                             << Listed(extra);
}

}  // namespace
}  // namespace engine::test
