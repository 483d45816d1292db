// A window built from a control table gives each label the room its text needs: into free
// room first, else the columns to its right move over and the window grows; a wrapping
// label grows downwards and pushes the rows below it down, within a page panel as far as
// it holds them unless the page is laid out past it.
#include "platform/gui/LabelFit.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Controls.h"
#include "platform/gui/Label.h"
#include "platform/gui/LabelMeasure.h"
#include "platform/gui/LayoutTable.h"
#include "platform/gui/PagePanel.h"
#include "tests/platform/GuiTestSupport.h"

namespace {
using kc_test::GuiTest;

struct LabelFitTest : GuiTest {
  std::shared_ptr<fw::Window> w;
  void TearDown() override {
    if (w) w->Close();
  }
  fw::ControlSpec row(const char* name, const char* kind, int64_t l, int64_t t, int64_t width, int64_t h,
                      std::vector<std::pair<std::string, std::string>> settings = {}) {
    fw::ControlSpec r;
    r.name = name, r.kind = kind, r.left = l, r.top = t, r.width = width, r.height = h;
    r.settings = std::move(settings);
    return r;
  }
  fw::Control& c(const char* name) { return *w->ControlByName(name); }
  int64_t right(const char* name) { return c(name).Left() + c(name).Width(); }
};

TEST_F(LabelFitTest, ALabelTakesFreeRoomThenMovesItsColumnOverAndTheWindowGrows) {
  const std::string longText = "A caption far longer than its box";
  w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 200, 120);
  fw::LayoutTable::Apply(*w, {row("roomy", "Label", 10, 10, 20, 20, {{"Text", "Roomy"}}),
                              row("cramped", "Label", 10, 40, 40, 20, {{"Text", longText}}),
                              row("field", "TextField", 55, 40, 100, 22),
                              row("below", "TextField", 55, 70, 100, 22),
                              row("left", "TextField", 0, 95, 8, 22), row("tail", "TextField", 160, 40, 30, 22)});
  // The last one keeps to the window's right edge.
  c("tail").SetLocks(false, true, true, false);
  kc_test::ShowAndSettle(*w);
  auto& roomy = static_cast<fw::Label&>(c("roomy"));
  auto& cramped = static_cast<fw::Label&>(c("cramped"));
  EXPECT_EQ(roomy.Width(), fw::LabelNeededWidth(roomy)) << "free room to the window's edge";
  EXPECT_EQ(cramped.Width(), fw::LabelNeededWidth(cramped));
  // The field beside it and the one under it (the same column) move over by as much.
  const int64_t moved = c("field").Left() - 55;
  EXPECT_EQ(right("cramped"), c("field").Left());
  EXPECT_EQ(c("below").Left(), c("field").Left()) << "the column stays one column";
  EXPECT_EQ(c("left").Left(), 0) << "what lies left of the column stays";
  EXPECT_GT(moved, 0);
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return w->Width() >= right("tail"); }, 10000)) << w->Width();
  // Moved once, with its column, not a second time by its anchor as the window grew.
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return c("tail").Left() == 160 + moved; }, 10000)) << c("tail").Left();
  EXPECT_EQ(w->Width(), right("tail") + 10) << "its margin to the right edge stays";
}

TEST_F(LabelFitTest, AWrappingLabelPushesTheRowsBelowDown) {
  const std::string text = "Several words that wrap onto a few lines in a narrow label box here";
  w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 200);
  fw::LayoutTable::Apply(*w, {row("note", "Label", 10, 10, 120, 20, {{"Text", text}, {"Multiline", "true"}}),
                              row("next", "TextField", 10, 35, 120, 22),
                              row("beside", "TextField", 140, 10, 100, 22)});
  kc_test::ShowAndSettle(*w);
  auto& note = static_cast<fw::Label&>(c("note"));
  EXPECT_EQ(note.Width(), 120) << "the field beside it leaves no room for one line";
  EXPECT_GE(note.Height(), fw::LabelNeededHeight(note, note.Width()));
  EXPECT_EQ(c("next").Top(), note.Top() + note.Height() + 5) << "the row below follows the grown label at its gap";
  EXPECT_EQ(c("beside").Top(), 10);
}

// On a page that fits its panel the rows move only as far as the panel holds them; on one
// laid out past its panel (its window is sized to the page later) they follow the label.
TEST_F(LabelFitTest, AWrappingLabelOnAPagePushesItsRowsAsFarAsThePanelBoundsThePage) {
  const std::string text = "Several words that wrap onto a few lines in a narrow label box here";
  struct Case {
    int64_t lastTop;  // the page's lowest row
    bool heldByPanel;
  };
  for (const Case& k : {Case {60, true}, Case {130, false}}) {
    SCOPED_TRACE(k.lastTop);
    w = std::make_shared<fw::Window>(fw::Window::Kind::Document, 300, 120);
    auto on = [&](fw::ControlSpec r, int64_t page) {
      r.parent = "pages";
      r.page = page;
      return r;
    };
    fw::LayoutTable::Apply(*w, {row("pages", "PagePanel", 0, 0, 300, 100, {{"PageCount", "2"}, {"Value", "0"}}),
                                on(row("note", "Label", 10, 10, 120, 20, {{"Text", text}, {"Multiline", "true"}}), 0),
                                on(row("next", "TextField", 10, 35, 120, 22), 0),
                                on(row("last", "TextField", 10, k.lastTop, 120, 22), 0),
                                on(row("other", "TextField", 10, 35, 120, 22), 1)});
    kc_test::ShowAndSettle(*w);
    auto& note = static_cast<fw::Label&>(c("note"));
    const int64_t need = fw::LabelNeededHeight(note, note.Width());
    ASSERT_GT(need, 30) << "the text wraps";
    const int64_t moved = c("next").Top() - 35;
    EXPECT_EQ(c("last").Top(), k.lastTop + moved) << "the rows below move together";
    EXPECT_EQ(c("other").Top(), 35) << "another page's rows stay";
    EXPECT_EQ(c("pages").Height(), 100);
    if (k.heldByPanel) {
      EXPECT_EQ(c("last").Top() + c("last").Height(), 100) << "moved as far as the panel holds them";
    } else {
      EXPECT_EQ(note.Height(), need);
      EXPECT_EQ(c("next").Top(), note.Top() + note.Height() + 5) << "the row below follows the label at its gap";
    }
    w->Close();
    w.reset();
  }
}

}  // namespace
