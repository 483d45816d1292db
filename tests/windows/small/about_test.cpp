// The about box in a real X display: its title, version line, header and linked credits.
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include <unistd.h>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "platform/draw/Picture.h"
#include "platform/files/SpecialFolder.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/chatlog/ChatLog.h"
#include "windows/small/about.h"

namespace {

TEST(AboutBox, VersionLineJoinsTheThirdAndNonReleaseNumbers) {
  const std::string line = about::VersionLine();
  EXPECT_EQ(line.rfind("Version: 5.0.3114 (", 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - 7), ") - x64");
}

TEST(AboutBox, OneBoxWithTheHeaderAndTheCreditsLinked) {
  fw::Application::StartForTests();
  auto saved = Globals::App.ResourceFiles;
  Globals::App.ResourceFiles = fw::SpecialFolder::ProgramFolder().Child("Interface Graphics");
  auto box = about::Instance();
  fw::DoEvents(10);
  EXPECT_EQ(box->Title(), "About KeldarChat");
  EXPECT_EQ(about::Instance(), box) << "a second About brings the same box";
  const std::string text = box->ChatLog1->Text();
  EXPECT_EQ(text, about::Credits());
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 13);
  EXPECT_EQ(text.front(), '\n') << "the credits begin with an empty line";
  EXPECT_EQ(box->ChatLog1->URLstart.size(), 2u) << "both web addresses are links";
  ASSERT_TRUE(box->bg);
  // The logo sits at the header's right: some of its pixels are opaque, none below it.
  int logo = 0;
  for (int64_t y = 0; y < 128; y += 4)
    for (int64_t x = box->bg->Width() - 138; x < box->bg->Width() - 10; x += 4)
      logo += (box->bg->Pixels()[y * box->bg->Width() + x] >> 24) == 255 ? 1 : 0;
  EXPECT_GT(logo, 200);
  EXPECT_EQ(box->bg->Pixels()[200 * box->bg->Width() + 5] >> 24, 0u) << "below the band the picture stays clear";
  // The version line is drawn without smoothing: its pixels are the band's colour or the
  // text's, nothing between.
  std::set<uint32_t> colours;
  for (int64_t y = 60; y < 76; ++y)
    for (int64_t x = 20; x < 240; ++x) colours.insert(box->bg->Pixels()[y * box->bg->Width() + x]);
  EXPECT_EQ(colours.size(), 2u) << "the version line is smoothed";
  box->Close();
  fw::DoEvents(1);
  EXPECT_NE(about::Instance(), box) << "after a close the box is built again";
  about::Instance()->Close();
  fw::DoEvents(1);
  Globals::App.ResourceFiles = saved;
}

// No control keeps the focus once the box is shown, so the credits show no caret; a click
// in the credits gives them the focus and a click on the header takes it away again.
TEST(AboutBox, OpensWithoutAFocusAndAClickOnTheHeaderClearsIt) {
  fw::Application::StartForTests();
  auto box = about::Instance();
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(fw::RunLoopUntil([&] { return (id = x.MappedWindowTitled(getpid(), "About KeldarChat")).has_value(); },
                               10000));
  x.Focus(*id);
  ASSERT_TRUE(fw::RunLoopUntil([&] { return x.HasFocus(*id); }, 10000));
  fw::DoEvents(50);
  EXPECT_EQ(box->Focus(), nullptr) << "a control has the focus after opening";
  const auto& c = *box->ChatLog1;
  pointer.Click(*id, int(c.Left() + c.Width() / 2), int(c.Top() + c.Height() - 10));
  EXPECT_TRUE(fw::RunLoopUntil([&] { return box->Focus() == box->ChatLog1.get(); }, 5000)) << "the credits take a click";
  pointer.Click(*id, 100, 100);
  EXPECT_TRUE(fw::RunLoopUntil([&] { return box->Focus() == nullptr; }, 5000)) << "the header keeps the focus away";
  box->Close();
  fw::DoEvents(1);
}

}  // namespace
