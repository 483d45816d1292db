#pragma once
// Shared by the strip and toolbar tests: the toolkit started, the theme at its start, the
// resource folder pointed either at the program's own artwork or at an empty folder, the
// class-wide state of tabs and toolbar entries back at its start, and a fake clock whose
// delayed calls are kept for the test to run.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

#include "core/GlobalsHelpers.h"
#include "tests/support/CrashRing.h"
#include "tests/ui/ThemeTestSupport.h"
#include "ui/Declares.h"
#include "ui/UiClock.h"
#include "ui/tabs/CustomTab.h"
#include "ui/tabs/TabArt.h"
#include "ui/toolbar/tBarItem.h"

namespace kc_test {

inline std::filesystem::path ProgramArtFolder() {
  return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "Interface Graphics";
}

class TabTest : public ThemeGuiTest {
protected:
  void SetUp() override {
    ThemeGuiTest::SetUp();
    savedResources = Globals::App.ResourceFiles;
    UseArt(false);
    CustomTab::ResetBadgeState();
    Declares::ResetDoubleClick();
    tBarItem::ForgetSharedIcons();
    ClearCrashRing();
    ticks = 1000;
    later.clear();
    UiClock::TicksHook = [this] { return ticks; };
    UiClock::SleepUntilTickHook = [this](int64_t t) {
      if (onSleep) onSleep();
      if (ticks < t) ticks = t;
    };
    UiClock::CallLaterHook = [this](int64_t ms, std::function<void()> fn) { later.push_back({ms, std::move(fn)}); };
  }
  void TearDown() override {
    UiClock::Clear();
    TabArt::Forget();
    CustomTab::ResetBadgeState();
    Declares::ResetDoubleClick();
    tBarItem::ForgetSharedIcons();
    Globals::iconCache.clear();
    Globals::App.ResourceFiles = savedResources;
    ThemeGuiTest::TearDown();
  }
  // The program's artwork, or an empty folder (every picture missing).
  void UseArt(bool programArt) {
    TabArt::Forget();
    Globals::App.ResourceFiles = fw::FolderItem(
        programArt ? ProgramArtFolder().string() : FreshFolder("no-art").string());
  }
  // Lines of the crash ring that contain the text.
  static int RingLinesWith(const std::string& text) {
    int n = 0;
    for (const auto& line : Globals::mCrashRing) n += line.find(text) != std::string::npos ? 1 : 0;
    return n;
  }

  struct Later {
    int64_t ms;
    std::function<void()> fn;
  };
  int64_t ticks { 1000 };
  std::vector<Later> later;
  std::function<void()> onSleep;
  fw::FolderItem savedResources;
};

}  // namespace kc_test
