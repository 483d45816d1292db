// The program's start-up registers the class of every Zirnscript keyword: none is left to
// the stand-in that refuses to run.
#include <gtest/gtest.h>

#include "host/ScriptHostInstall.h"
#include "script/commands/ZirnCommands.h"

namespace {

TEST(KeywordsRegistered, AfterTheScriptHostInstallEveryKeywordHasItsClass) {
  // What the program's start-up does for the script host (app/main.cpp).
  InstallScriptHost();
  std::string missing;
  for (const auto& word : ZirnCommands::StandInKeywords()) missing += " " + word;
  EXPECT_TRUE(missing.empty()) << "still stand-ins:" << missing;
}

}  // namespace
