/*
 * Runs a table of script file names through ValidateScriptFilename and compares each verdict with
 * the expected one.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/ScriptFilename.h"

TEST(ValidateScriptFilename, RefusesEveryWayOutOfTheFolderAndDeviceNames) {
  struct Case {
    std::string name;
    bool ok;
  } cases[] = {
      {"song.wav", true},          {"pics/a.png", true},      {"pics\\a.png", true},
      {"CONSOLE.wav", true},       {"COM0.wav", true},        {std::string(128, 'a'), true},
      {"", false},                 {std::string(129, 'a'), false},
      {"a:b.wav", false},          {"/etc/passwd", false},    {"\\x.wav", false},
      {".hidden", false},          {"a/../b.wav", false},     {"a/.b", false},
      {"a//b.wav", false},         {"a/", false},             {"CON.wav", false},
      {"con", false},              {"lpt9.txt", false},       {"x/COM1.wav", false},
      {"tab\there", false},        {"nul.tar.gz", false},
  };
  // Names may be 128 bytes long, not 129. Device names match in any letter case up to the first
  // dot, so "nul.tar.gz" fails while "CONSOLE.wav" passes.
  for (const auto& c : cases) EXPECT_EQ(Globals::ValidateScriptFilename(c.name), c.ok) << c.name;
}
