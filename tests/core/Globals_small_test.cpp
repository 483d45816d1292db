/*
 * Checks small helpers of Globals: swapping bytes in place, the reported pump mode, debug logging,
 * clearing a help tag and exchanging two dialog buttons. Globals keeps its settings and hooks as
 * process-wide statics, so a test that changes one puts it back before it ends, and the check of
 * the defaults depends on that.
 */
#include <gtest/gtest.h>

#include "core/Globals.h"
#include "platform/gui/Application.h"
#include "platform/base/Exceptions.h"
#include "platform/gui/PushButton.h"

TEST(GlobalsSmall, EndianSwap16) {
  struct Case {
    // The offset is in bytes and the count in two-byte values: {2, 1} leaves bytes 0 and 1 alone
    // and swaps 2 and 3. A count of zero or below changes nothing.
    int64_t offset, count;
    const char* result;
  } cases[] = {
      {0, 2, "\x02\x01\x04\x03"},
      {0, 1, "\x02\x01\x03\x04"},
      {2, 1, "\x01\x02\x04\x03"},
      {0, 0, "\x01\x02\x03\x04"},
      {0, -1, "\x01\x02\x03\x04"},
  };
  for (const Case& c : cases) {
    auto block = fw::MemoryBlock::FromString("\x01\x02\x03\x04");
    block.SetLittleEndian(true);
    fw::MemoryBlock back = Globals::EndianSwap16(block, c.offset, c.count);
    EXPECT_TRUE(back.SameBlock(block));
    EXPECT_EQ(block.ToString(), c.result) << c.offset << " " << c.count;
    EXPECT_TRUE(block.LittleEndian());
  }
  // Three bytes hold one whole value and half of another, so the second swap runs past the end.
  auto block = fw::MemoryBlock::FromString("\x01\x02\x03");
  EXPECT_THROW(Globals::EndianSwap16(block, 0, 2), fw::OutOfBoundsException);
  EXPECT_EQ(block.ToString(), "\x02\x01\x03") << "values before the failing one are swapped";
}

TEST(GlobalsSmall, PlatformAnswers) {
  EXPECT_EQ(Globals::MacPumpModeName(), "auto");
  Globals::macPumpAuto = false;
  EXPECT_EQ(Globals::MacPumpModeName(), "20 ms");
  // Defaults expects this to be true, and it reads the same static.
  Globals::macPumpAuto = true;
  EXPECT_EQ(Globals::iTunesSong(), "");
}

TEST(GlobalsState, Defaults) {
  EXPECT_TRUE(Globals::LayoutShowNumbers && Globals::LayoutShowNames && Globals::glideNetMoves &&
              Globals::macPumpAuto);
  EXPECT_FALSE(Globals::appIsQuitting || Globals::DragGrabSet || Globals::LayoutPinMode || Globals::updateTestOnce);
  EXPECT_EQ(Globals::lastSpotMoveDoorID, -1);
  EXPECT_EQ(Globals::macPumpSleepMs, 20);
  EXPECT_EQ(Globals::LayoutGridStep, 0);
  EXPECT_FALSE(Globals::blockList);
}

TEST(GlobalsSmall, DebugLogWithoutCategory) {
  std::vector<std::string> console;
  Globals::DebugConsoleLog = [&](const std::string& text, fw::Color) { console.push_back(text); };
  // Without MainDebugEnabled a line skips the console but is still kept for the crash log.
  Globals::DebugLog("quiet line", fw::Color::RGB(1, 2, 3));
  EXPECT_TRUE(console.empty());
  EXPECT_NE(Globals::DumpCrashLog().find("[LOG] quiet line"), std::string::npos);
  Globals::MainDebugEnabled = [] { return true; };
  Globals::DebugLog("shown line", fw::Color::RGB(1, 2, 3));
  EXPECT_EQ(console, std::vector<std::string>{"shown line"});
  EXPECT_NE(Globals::DumpCrashLog().find("[LOG] shown line"), std::string::npos);
  Globals::MainDebugEnabled = nullptr;
  // The hook holds a reference to the local console and must not outlive it.
  Globals::DebugConsoleLog = nullptr;
}

class ToolTip2 {
public:
  std::string title = "t", text = "x";
};

TEST(GlobalsSmall, CloseHelpTagBeforeAndAfterTheTipExists) {
  int cleared = 0;
  Globals::ClearToolTip = [&](ToolTip2& tip) {
    tip.title.clear();
    tip.text.clear();
    ++cleared;
  };
  // With no tip set, the hook must not be called at all.
  Globals::CloseHelpTag();
  EXPECT_EQ(cleared, 0);
  auto tip = std::make_shared<ToolTip2>();
  Globals::AuthorSpotTip = tip;
  Globals::CloseHelpTag();
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(tip->text, "");
  Globals::AuthorSpotTip.reset();
  Globals::ClearToolTip = nullptr;
}

TEST(GlobalsSmall, CancelAndOkChangePlaces) {
  fw::Application::StartForTests();
  fw::PushButton cancel, ok;
  cancel.SetBounds(100, 10, 80, 22);
  ok.SetBounds(200, 12, 90, 24);
  // Only the left edges are exchanged; each button keeps its own top and width, and both get a
  // height of 30.
  Globals::flipcancelbuttonwithokbutton(cancel, ok);
  EXPECT_EQ(cancel.Left(), 200);
  EXPECT_EQ(ok.Left(), 100);
  EXPECT_EQ(cancel.Height(), 30);
  EXPECT_EQ(ok.Height(), 30);
  EXPECT_EQ(cancel.Top(), 10);
  EXPECT_EQ(ok.Width(), 90);
}
