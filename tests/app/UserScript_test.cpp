// The user's own script as the program reads it: parsed on a tab's script host and kept
// for every tab's events, whether start-up or the main window's reload reads it.
#include <gtest/gtest.h>

#include "app/MainWindowSide.h"
#include "host/HostHooks.h"
#include "host/ScriptHostInstall.h"
#include "mainwindow/Main.h"
#include "mainwindow/MainWindowServices.h"
#include "room/TheRoom.h"

namespace {

TEST(UserScript, TheReloadParsesOnTheTabsHostAndKeepsTheHandlers) {
  InstallScriptHost();
  InstallUserScriptParser();
  TheRoom room;
  auto& parse = MainWindowServices::Current().ParseUserScript;
  ASSERT_TRUE(parse);
  parse(room, "ON SIGNON { \"hello\" SAY }\nON INCHAT { }");
  auto kept = HostHooks::Get().CyborgZirn();
  ASSERT_TRUE(kept);
  EXPECT_TRUE(kept->HasKey("SIGNON"));
  EXPECT_TRUE(kept->HasKey("inchat"));  // handler names ignore case
  // Without a shown tab, start-up's reading leaves what was kept. No main window, then: one
  // an earlier test left open would be a shown tab.
  ForgetMainWindow();
  ASSERT_FALSE(MainIfOpen());
  ScriptEngineSide().ParseUserScript("ON LEAVE { }");
  EXPECT_EQ(HostHooks::Get().CyborgZirn(), kept);

  room.Destroy();
  HostHooks::Get().SetCyborgZirn(nullptr);
  MainWindowServices::Current() = MainWindowServices {};
  UninstallScriptHost();
}

}  // namespace
