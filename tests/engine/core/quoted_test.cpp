/*
 * Checks how text is made fit for a single log line: Quoted and Debug::Log both turn control
 * characters into visible escapes and cut a long text, ending it with its full size in bytes.
 */
#include "engine/core/quoted.h"

#include <gtest/gtest.h>

#include "engine/core/debug.h"

namespace engine {
namespace {

TEST(Quoted, EscapesControlCharactersAndCutsLongTexts) {
  const struct {
    std::string text;
    std::string quoted;
  } cases[] = {
      {"Money", "\"Money\""},
      {"", "\"\""},
      {"two\nlines\r\tand \x1b[31mred", "\"two\\nlines\\r\\tand \\x1b[31mred\""},
      {"say \"hi\" \\ bye", "\"say \\\"hi\\\" \\\\ bye\""},
      {std::string(100, 'a'), "\"" + std::string(80, 'a') + "\"... (100 bytes)"},
      // Never cut inside a character: the 80th byte starts a two-byte "é".
      {std::string(79, 'a') + "\xc3\xa9" + "zz", "\"" + std::string(79, 'a') + "\"... (83 bytes)"},
  };
  for (const auto& c : cases) EXPECT_EQ(Quoted(c.text), c.quoted) << c.text.substr(0, 20);
}

TEST(Quoted, ALogLineStaysOneReadableLine) {
  // The captured lines are static state, so anything logged earlier would upset the count of 2
  // below.
  Debug::ClearCaptured();
  Debug::Log("forged\nstorage: the settings file was damaged");
  Debug::Log(std::string(1 << 20, 'x'));
  ASSERT_EQ(Debug::Captured().size(), 2u);
  EXPECT_EQ(Debug::Captured()[0], "forged\\nstorage: the settings file was damaged");
  EXPECT_EQ(Debug::Captured()[1], std::string(kLineBytes, 'x') + "... (1048576 bytes)");
}

}  // namespace
}  // namespace engine
