// The animation cache manager in a real X display, over a real index and cache files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "graphics/WebPCache.h"
#include "platform/gui/Application.h"
#include "platform/gui/Label.h"
#include "platform/gui/ListBox.h"
#include "platform/gui/MessageDialog.h"
#include "platform/loop/Loop.h"
#include "tests/support/DisplayClipboardLock.h"
#include "tests/support/ListBarShown.h"
#include "tests/support/ListHeadingDrag.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XObserver.h"
#include "ui/ThemedButton.h"
#include "windows/AnimCacheManagerDialog.h"

namespace {

namespace fs = std::filesystem;

// Each test works in its own fresh folder, which stands in for the user's support folder. The
// usual order is to write the index and cache files first and then open the dialog, because the
// rows are checked straight after opening.
class CacheManager : public ::testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    dir = kc_test::FreshFolder("animcachemgr");
    saved = Globals::App.UserSupport;
    // The folder is switched before the index is reset, so an index read after the reset comes
    // from the test's folder and not from the one saved above.
    Globals::App.UserSupport = fw::FolderItem(dir.string());
    WebPCache::ResetIndexForTests();
  }
  void TearDown() override {
    if (dlg && !dlg->IsClosed()) dlg->Close();
    dlg.reset();
    // Hooks set by a test capture its local variables by reference, so none may outlive the test.
    fw::MessageDialog::TestHook = nullptr;
    fw::DoEvents(1);
    WebPCache::ResetIndexForTests();
    Globals::App.UserSupport = saved;
  }
  // Writes the two header lines, then one "server|bytes|files" line per entry. The temporary
  // stream closes at the end of its statement, so the file is complete before the index is reset.
  void Index(const std::string& lines) {
    std::ofstream(dir / "anim_cache_index.dat") << "KCIDX1\n1\n" << lines;
    WebPCache::ResetIndexForTests();
  }
  // The file holds three bytes whatever the index claims. The sizes a test expects in the list
  // come from the index lines alone, and these files only show what deleting removes.
  void Kcc(const std::string& server, const std::string& name) {
    fs::create_directories(dir / "Media" / server / "Pictures");
    std::ofstream(dir / "Media" / server / "Pictures" / name) << "kcc";
  }
  void Open() {
    dlg = AnimCacheManagerDialog::Instance();
    dlg->Show();
    fw::DoEvents(10);
  }
  // Joins the three columns as the list shows them, for example "A|1.5 KB|3" for server, size and
  // file count.
  std::vector<std::string> Rows() {
    std::vector<std::string> out;
    for (int64_t r = 0; r < dlg->cacheList->RowCount(); ++r)
      out.push_back(dlg->cacheList->CellValueAt(r, 0) + "|" + dlg->cacheList->CellValueAt(r, 1) + "|" +
                    dlg->cacheList->CellValueAt(r, 2));
    return out;
  }

  fs::path dir;
  fw::FolderItem saved;
  std::shared_ptr<AnimCacheManagerDialog> dlg;
};

TEST(AnimCacheManagerText, HumanBytesPicksTheUnitBeforeRounding) {
  struct Case {
    int64_t n;
    // 1048575 is one byte short of 1 MB, so the unit stays KB and 1023.999 then rounds up to "1024
    // KB". 2662 / 1024 is 2.5996, shown as 2.6, and a negative count stays in bytes.
    const char* want;
  } cases[] = {{0, "0 B"},           {1023, "1023 B"},        {-5, "-5 B"},        {1536, "1.5 KB"},
               {1048575, "1024 KB"}, {1048576, "1 MB"},       {1073741824, "1 GB"}, {1342177280, "1.25 GB"},
               {2662, "2.6 KB"}};
  for (const Case& c : cases) EXPECT_EQ(AnimCacheManagerDialog::HumanBytes(c.n), c.want) << c.n;
}

TEST_F(CacheManager, AnEmptyIndexShowsTheHintAndNoDeleting) {
  Open();
  EXPECT_EQ(dlg->Title(), "Animation Cache Manager");
  EXPECT_EQ(dlg->cacheList->RowCount(), 0);
  EXPECT_EQ(dlg->totalLabel->Text(),
            "No cached data yet. The list fills as you visit rooms with animated WebP backgrounds.");
  EXPECT_FALSE(dlg->btnDeleteSelected->Enabled());
  EXPECT_FALSE(dlg->btnDeleteAll->Enabled());
  // Malformed and zero entries only: no rows, a zero total, Delete all still there.
  dlg->Close();
  // The first entry has a size that is not a number and the second a size of zero. An index that
  // yields no rows still gives the total line instead of the hint.
  Index("bad|x|1\nzero|0|3\n");
  Open();
  EXPECT_EQ(dlg->cacheList->RowCount(), 0);
  EXPECT_EQ(dlg->totalLabel->Text(), "Total: 0 B across 0 keldars");
  EXPECT_TRUE(dlg->btnDeleteAll->Enabled());
}

TEST_F(CacheManager, RowsGoLargestFirstAndTheSelectedServersAreDeleted) {
  Index("A|1536|3\nB|2662|1\nC|1536|2\n");
  Kcc("A", "x.kcc");
  Kcc("B", "y.kcc");
  Kcc("C", "z.kcc");
  Open();
  // B is the largest. A and C tie at 1536 bytes and keep the order they have in the index.
  EXPECT_EQ(Rows(), (std::vector<std::string>{"B|2.6 KB|1", "A|1.5 KB|3", "C|1.5 KB|2"}));
  // The bytes add up to 5734, and 5734 / 1024 is 5.5996.
  EXPECT_EQ(dlg->totalLabel->Text(), "Total: 5.6 KB across 3 keldars");
  EXPECT_FALSE(dlg->btnDeleteSelected->Enabled());
  dlg->btnDeleteSelected_Action();  // nothing selected: nothing happens
  EXPECT_EQ(dlg->cacheList->RowCount(), 3);
  // Rows 0 and 2 are B and C, a selection with a gap, so A between them must survive.
  dlg->cacheList->SetSelected(0, true);
  dlg->cacheList->SetSelected(2, true);
  dlg->cacheList_Change();
  EXPECT_TRUE(dlg->btnDeleteSelected->Enabled());
  dlg->btnDeleteSelected_Action();
  EXPECT_EQ(Rows(), (std::vector<std::string>{"A|1.5 KB|3"}));
  EXPECT_FALSE(fs::exists(dir / "Media" / "B" / "Pictures" / "y.kcc"));
  EXPECT_FALSE(fs::exists(dir / "Media" / "C" / "Pictures" / "z.kcc"));
  EXPECT_TRUE(fs::exists(dir / "Media" / "A" / "Pictures" / "x.kcc"));
}

TEST_F(CacheManager, DeleteAllAsksFirstAndEscapeCloses) {
  Index("A|1536|3\nB|2662|1\n");
  Kcc("A", "x.kcc");
  Kcc("B", "y.kcc");
  Open();
  EXPECT_EQ(dlg->totalLabel->Text(), "Total: 4.1 KB across 2 keldars");
  std::string asked;
  // The hook answers in the user's place by returning the button to be taken as pressed. Cancel
  // must leave both rows and files alone.
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    asked = d.Message;
    return &d.CancelButton;
  };
  dlg->btnDeleteAll_Action();
  EXPECT_EQ(asked, "Delete all cached frames?");
  EXPECT_EQ(dlg->cacheList->RowCount(), 2);
  EXPECT_TRUE(fs::exists(dir / "Media" / "A" / "Pictures" / "x.kcc"));
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) { return &d.ActionButton; };
  dlg->btnDeleteAll_Action();
  EXPECT_EQ(dlg->cacheList->RowCount(), 0);
  EXPECT_FALSE(fs::exists(dir / "Media" / "A" / "Pictures" / "x.kcc"));
  EXPECT_FALSE(fs::exists(dir / "Media" / "B" / "Pictures" / "y.kcc"));
  EXPECT_TRUE(dlg->Event_KeyDown(std::string(1, char(27))));
  fw::DoEvents(10);
  EXPECT_TRUE(dlg->IsClosed());
  // The test still holds the closed dialog, so a new one cannot reuse its address and the
  // comparison is sound.
  EXPECT_NE(AnimCacheManagerDialog::Instance(), dlg);  // a fresh window next time
}

// The edge between two headings dragged by the pointer shares their width anew.
TEST_F(CacheManager, ADragOnAHeadingEdgeResizesTheColumns) {
  Index("A|1536|3\n");
  Open();
  kc_test::DisplayPointerLock pointerLock;
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  std::optional<kc_test::XObserver::WindowId> id;
  // Waits until the window can be grabbed and the first column is laid out. Above 300 pixels it
  // has room to lose the 120 of the drag.
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    return (id = x.MappedWindowTitled(getpid(), "Animation Cache Manager")) && x.Grab(*id) &&
           dlg->cacheList->ColumnWidth(0) > 300;
  }, 10000));
  const auto& list = *dlg->cacheList;
  const int64_t keldar = list.ColumnWidth(0), size = list.ColumnWidth(1), files = list.ColumnWidth(2);
  ASSERT_TRUE(x.Raise(*id));
  ASSERT_TRUE(kc_test::DragHeadingEdge(pointer, *id, list, 0, -120));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return list.ColumnWidth(0) == keldar - 120; }, 5000))
      << "Keldar is " << list.ColumnWidth(0) << " wide, was " << keldar;
  // The neighbour gains exactly what the first column lost and the third keeps its width, so the
  // sum is unchanged.
  EXPECT_EQ(list.ColumnWidth(1), size + 120);
  EXPECT_EQ(list.ColumnWidth(2), files);
  EXPECT_EQ(list.SortedColumn(), -1) << "a drag on an edge sorts nothing";
}

// The list shows its scroll bar only while its rows do not all fit: none beside an empty
// list, one beside twenty servers in a list of eleven rows.
TEST_F(CacheManager, TheListShowsItsScrollBarOnlyWhileItsRowsDoNotFit) {
  struct Case {
    int servers;
    bool bar;
  } cases[] = {{0, false}, {20, true}};
  kc_test::XObserver x;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.servers);
    // The window is looked up by title, so the previous case's dialog has to go before the next
    // one opens.
    if (dlg && !dlg->IsClosed()) dlg->Close();
    std::string lines;
    for (int i = 0; i < c.servers; ++i) lines += "S" + std::to_string(i) + "|" + std::to_string(1000 + i) + "|1\n";
    Index(lines);
    Open();
    ASSERT_EQ(dlg->cacheList->RowCount(), c.servers);
    std::optional<bool> shown;
    // The bar is shown or hidden from the loop, after the rows change.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] {
      const auto id = x.MappedWindowTitled(getpid(), "Animation Cache Manager");
      const auto image = id ? x.Grab(*id) : std::nullopt;
      // Read once the rows are drawn (white), not from a window not painted yet.
      if (image && kc_test::ListRowPixel(*image, *dlg->cacheList) == 0xFFFFFFu)
        shown = kc_test::ListBarShown(*image, *dlg->cacheList);
      // An empty optional equals neither true nor false, so the case without a bar cannot pass
      // before the drawn list has been read.
      return shown == c.bar;
    }, 10000)) << (shown ? *shown ? "the bar shows" : "no bar shows" : "the list is not drawn");
  }
}

}  // namespace
