/*
 * Checks how a ThemedList contains failures: throwing handlers, repaints and timer ticks are set
 * off through the list's own events, and the log lines they leave are read back with
 * RingLinesWith. A std::exception is caught and logged, while another thrown type travels on to
 * the caller. After a list's first logged failure Failed answers true and its later failures add
 * no line. The last test calls FailLine directly to check the layout and length of such a line.
 */
#include <stdexcept>

#include "platform/base/Exceptions.h"
#include "platform/base/String.h"
#include "platform/base/StringSearch.h"
#include "platform/draw/Picture.h"
#include "tests/ui/themedlist/ThemedListTestSupport.h"

namespace {
using kc_test::ListTest;
using kc_test::RingLinesWith;

// A list whose repaints fail on demand, to make the timer's tick throw.
struct FailingList : kc_test::ProbeList {
  using ProbeList::ProbeList;
  // Off at first, so that the list can be filled and the drag started before repaints begin to
  // throw.
  bool fail = false;

protected:
  void RepaintAll() override {
    if (fail) throw fw::IOException("no surface");
  }
};

TEST_F(ListTest, OnlyTheFirstFailureOfAListIsLoggedAndHandlersAnswerAsIfDone) {
  list->SetColumns({"a"}, {0});
  AddNumbered(3);
  list->CellClick = [](ThemedList&, int64_t, int64_t, int64_t, int64_t) -> bool {
    throw fw::IOException("cell broke");
  };
  list->RowAction = [](ThemedList&, int64_t) { throw std::runtime_error("action broke"); };
  // y 30 lies in row 0, just below the 24-pixel header. The press answers true although CellClick
  // threw, and the second one fails the same way without a second line.
  EXPECT_TRUE(list->Event_MouseDown(10, 30));
  EXPECT_TRUE(list->Event_MouseDown(10, 30));
  list->SelectOnly(0);
  EXPECT_FALSE(list->Event_KeyDown("\r")) << "a failed key counts as not handled";
  auto lines = RingLinesWith("[TLIST] ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("[TLIST]  failed in MouseDown: IOException cell broke | "), std::string::npos) << lines[0];
  EXPECT_TRUE(list->Failed());
  // The list keeps working.
  list->CellClick = nullptr;
  // 24 pixels of header, 24 of row 0 and 5 more: y 53 lies in row 1.
  list->Event_MouseDown(10, 24 + 24 + 5);
  EXPECT_EQ(list->SelectedIndex(), 1);
}

// A failure of the framework's own kind is logged with the frames where it was raised, not
// with those of the handler that caught it.
TEST_F(ListTest, AFrameworkFailureIsLoggedWithTheFramesWhereItWasRaised) {
  list->SetColumns({"a"}, {0});
  AddNumbered(3);
  std::string stack;
  list->CellClick = [&](ThemedList&, int64_t, int64_t, int64_t, int64_t) -> bool {
    fw::IOException e("cell broke");
    // Taken before the throw, so that the logged frames can be compared with those of the place
    // that raised the exception.
    stack = e.Stack();
    throw e;
  };
  list->Event_MouseDown(10, 30);
  ASSERT_FALSE(stack.empty());
  std::string joined = fw::String::Join(fw::String::Split(stack, "\n"), " < ");
  // The frames are held to 1500 characters, not bytes; CharOffset turns that count into the byte
  // offset substr needs.
  joined = joined.substr(0, fw::String::detail::CharOffset(joined, 1500));
  const auto lines = RingLinesWith("failed in MouseDown: IOException cell broke | ");
  ASSERT_EQ(lines.size(), 1u);
  const std::string& line = lines[0];
  EXPECT_EQ(line.substr(line.find(" | ") + 3), joined);
}

TEST_F(ListTest, WhatIsNoStdExceptionPassesThroughTheHandlers) {
  AddNumbered(3);
  list->SetColumns({"a"}, {0});
  // Not derived from std::exception, so a handler that catches that type lets it through.
  struct ProgramEnd {};
  list->CellClick = [](ThemedList&, int64_t, int64_t, int64_t, int64_t) -> bool { throw ProgramEnd {}; };
  EXPECT_THROW(list->Event_MouseDown(10, 30), ProgramEnd);
  EXPECT_FALSE(list->Failed());
  EXPECT_TRUE(RingLinesWith("[TLIST] ").empty());
}

TEST_F(ListTest, APaintFailureIsLoggedAndThePaintOutMarkStillSet) {
  AddNumbered(3);
  list->SetColumns({"a"}, {0});
  list->PaintCell = [](ThemedList&, fw::Graphics&, int64_t, int64_t, ThemedListRow&, bool, bool) -> bool {
    throw std::runtime_error("paint broke");
  };
  auto pic = fw::Picture::New(300, 100);
  list->Event_Paint(*pic->Graphics(), {});
  list->Event_Paint(*pic->Graphics(), {});
  auto lines = RingLinesWith("[TLIST] ");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("failed in Paint: std::runtime_error paint broke"), std::string::npos) << lines[0];
  EXPECT_EQ(Globals::mStallMark, "list  paint out");
}

TEST_F(ListTest, ATimerTickFailureStopsTheTimer) {
  auto failing = std::make_shared<FailingList>(platform);
  failing->SetBounds(0, 0, 300, 264);
  for (int i = 0; i < 40; ++i) failing->AddRow("r");
  failing->SetAllowDragReorder(true);
  failing->Event_MouseDown(50, 40);
  // 40 rows need 960 pixels and the view has 240, so a drag held at the bottom edge leaves timer
  // job 3 running. The failure is switched on after this, so that the tick meets it and not the
  // drag.
  failing->Event_MouseDrag(50, 263);
  ASSERT_EQ(failing->TimerJob(), 3);
  failing->fail = true;
  platform->AdvanceMs(40);
  EXPECT_FALSE(failing->TimerRunning());
  EXPECT_EQ(failing->TimerJob(), 0);
  ASSERT_EQ(RingLinesWith("failed in TimerTick: IOException no surface").size(), 1u);
}

TEST_F(ListTest, TheFailureLineCutsItsFramesOnACharacterBoundary) {
  std::vector<std::string> frames(400, "\xC3\xA4\xC3\xB6");  // two two-byte characters each
  // A frame and its separator make 2 + 3 = 5 characters but 4 + 3 = 7 bytes. 1500 characters are
  // therefore 300 frames and 2100 bytes; a cut at 1500 bytes would leave 1071 characters and fail
  // the length check below.
  const std::string line = ThemedList::FailLine("List1", "MouseUp", "IOException", "gone", frames);
  const std::string head = "[TLIST] List1 failed in MouseUp: IOException gone | ";
  ASSERT_EQ(line.substr(0, head.size()), head);
  const std::string tail = line.substr(head.size());
  EXPECT_EQ(fw::String::Len(tail), 1500);
  EXPECT_EQ(tail.substr(0, 7), "\xC3\xA4\xC3\xB6 < ");
  EXPECT_NE(static_cast<unsigned char>(tail.back()) & 0xC0, 0xC0) << "no lead byte left without its follower";
  EXPECT_EQ(ThemedList::FailLine("L", "Paint", "T", "m", {"a", "b"}), "[TLIST] L failed in Paint: T m | a < b");
}

}  // namespace
