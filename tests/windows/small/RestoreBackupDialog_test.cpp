// The prop bag restore dialog: its date and size texts, and in a real X display its list
// over a temporary backups folder and the confirmed choice stored for the next start.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "platform/gui/Application.h"
#include "platform/gui/LabelMeasure.h"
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
#include "windows/small/RestoreBackupDialog.h"

namespace {

namespace fs = std::filesystem;

TEST(RestoreBackupText, StampsAndSizes) {
  struct Stamp {
    const char* name;
    const char* shown;
  } stamps[] = {
      {"PropBag.bundle-20240131-235959", "2024-01-31  23:59:59"},
      {"PropBag.bundle-20240131-235959-1", "2024-01-31  23:59:59"},
      {"PropBag.bundle-x", "PropBag.bundle-x"},
      {"PropBag.bundle-\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9",  // 8 characters
       "PropBag.bundle-\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9"},
      {"PropBag.bundle-2024\xC3\xA9" "131-235959", "2024-\xC3\xA9" "1-31  23:59:59"},
      {"auto-pre-restore-PropBag.bundle-20240131-235959", "auto-pre-restore-PropBag.bundle-20240131-235959"},
  };
  for (const auto& s : stamps) EXPECT_EQ(RestoreBackupDialog::PrettyStampFromFolderName(s.name), s.shown) << s.name;
  struct Size {
    int64_t bytes;
    const char* shown;
  } sizes[] = {{0, "0 B"}, {1023, "1023 B"}, {1536, "1.5 KB"}, {1572864, "1.5 MB"}, {2415919104LL, "2.25 GB"}};
  for (const auto& s : sizes) EXPECT_EQ(RestoreBackupDialog::HumanBytes(s.bytes), s.shown) << s.bytes;
}

class RestoreDialog : public ::testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    dir = kc_test::FreshFolder("restorebackup");
    saved = Globals::App.UserSupport;
    Globals::App.UserSupport = fw::FolderItem(dir.string());
    const fs::path b = dir / "PropBagBackups";
    put(b / "PropBag.bundle-20240101-100000" / "KeldarChat.props", 1536);
    put(b / "PropBag.bundle-20240101-100000" / "KeldarChat.pids", 10);
    put(b / "PropBag.bundle-20240101-100000" / "inner" / "deep.bin", 5000);  // one level deep only
    put(b / "PropBag.bundle-20240301-080000" / "KeldarChat.props", 100);
    put(b / "auto-pre-restore-PropBag.bundle-20240201-000000" / "KeldarChat.props", 7);
    put(b / "PropBag.bundle-20240401-000000", 3);  // a plain file, no backup
  }
  void TearDown() override {
    if (auto d = RestoreBackupDialog::IfOpen()) d->Close();
    fw::MessageDialog::TestHook = nullptr;
    RestoreBackupDialog::QuitForTests = nullptr;
    Pref::pendingRestoreBackup.clear();
    fw::DoEvents(1);
    Globals::App.UserSupport = saved;
  }
  void put(const fs::path& p, size_t bytes) {
    fs::create_directories(p.parent_path());
    std::ofstream(p) << std::string(bytes, 'x');
  }
  std::vector<std::string> Rows(fw::ListBox& list) {
    std::vector<std::string> out;
    for (int64_t r = 0; r < list.RowCount(); ++r)
      out.push_back(list.CellValueAt(r, 0) + "|" + list.CellValueAt(r, 1) + "|" + list.CellValueAt(r, 2));
    return out;
  }
  fs::path dir;
  fw::FolderItem saved;
};

TEST_F(RestoreDialog, ListsTheBackupsNewestFirstAndStoresTheConfirmedOne) {
  auto d = RestoreBackupDialog::Instance();
  d->Show();
  fw::DoEvents(10);
  EXPECT_EQ(Rows(*d->backupsList), (std::vector<std::string> {"2024-03-01  08:00:00|100 B|1",
                                                              "2024-01-01  10:00:00|1.5 KB|2"}));
  EXPECT_FALSE(d->btnRestore->Enabled());
  EXPECT_FALSE(d->Event_KeyDown("\r")) << "Return with no row chosen does nothing";

  // Refused: nothing stored, the dialog stays.
  std::string asked;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& m) {
    asked = m.Explanation;
    return &m.CancelButton;
  };
  d->backupsList->SetSelectedRowIndex(1);
  EXPECT_TRUE(d->btnRestore->Enabled());
  d->Event_KeyDown("\r");
  EXPECT_NE(asked.find("  2024-01-01  10:00:00\n"), std::string::npos) << asked;
  EXPECT_TRUE(Pref::pendingRestoreBackup.empty());
  EXPECT_FALSE(d->IsClosed());

  // Confirmed: the name is on disk for the next start, the dialog closes, the program quits.
  bool quit = false;
  RestoreBackupDialog::QuitForTests = [&] { quit = true; };
  fw::MessageDialog::TestHook = [](fw::MessageDialog& m) { return &m.ActionButton; };
  d->btnRestore->Push();
  EXPECT_TRUE(quit);
  EXPECT_TRUE(d->IsClosed());
  Pref::pendingRestoreBackup.clear();
  Pref::LoadSavePrefs(true);
  EXPECT_EQ(Pref::pendingRestoreBackup, "PropBag.bundle-20240101-100000");
}

// The hint's every line shows above the list's heading, in whatever font the desktop gives:
// the list gives up the height it grows by from its top, and the buttons keep their places.
TEST_F(RestoreDialog, TheHintShowsAllItsLinesAboveTheList) {
  auto d = RestoreBackupDialog::Instance();
  d->Show();
  ASSERT_TRUE(kc_test::RunLoopUntil([&] { return d->OnScreen(); }, 20000));
  auto& hint = *d->hintLabel;
  EXPECT_EQ(hint.Text(),
            "KeldarChat will save a snapshot of your current bag before restoring (so you can roll back). The restore "
            "runs at the next launch, so KeldarChat will close after you confirm.");
  EXPECT_LE(fw::LabelNeededHeight(hint, hint.Width()), hint.Height()) << "the hint's lines are cut";
  EXPECT_GE(d->backupsList->Top(), hint.Top() + hint.Height() + 6) << "the list's heading covers the hint";
  EXPECT_EQ(d->backupsList->Top() + d->backupsList->Height(), 274) << "the list's bottom stays";
  EXPECT_EQ(d->btnRestore->Top(), 320);
}

TEST_F(RestoreDialog, EscapeClosesAndAMissingFolderListsNothing) {
  fs::remove_all(dir / "PropBagBackups");
  auto d = RestoreBackupDialog::Instance();
  d->Show();
  fw::DoEvents(10);
  EXPECT_EQ(d->backupsList->RowCount(), 0);
  std::string told;
  fw::MessageBoxTestHook = [&](const std::string& text) {
    told = text;
    return true;
  };
  d->btnOpenFolder->Push();
  fw::MessageBoxTestHook = nullptr;
  EXPECT_EQ(told, "No backups folder yet (no backups have run).");
  EXPECT_TRUE(d->Event_KeyDown("\x1b"));
  EXPECT_TRUE(d->IsClosed());
  EXPECT_TRUE(Pref::pendingRestoreBackup.empty());
}

// The user widens the date column by dragging the edge after it in the heading row.
TEST_F(RestoreDialog, ADragOnAHeadingEdgeResizesTheColumns) {
  auto d = RestoreBackupDialog::Instance();
  d->Show();
  kc_test::DisplayPointerLock pointerLock;
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(kc_test::RunLoopUntil([&] {
    return (id = x.MappedWindowTitled(getpid(), d->Title())) && x.Grab(*id) && d->backupsList->ColumnWidth(0) > 200;
  }, 10000));
  const auto& list = *d->backupsList;
  const int64_t date = list.ColumnWidth(0), size = list.ColumnWidth(1);
  ASSERT_TRUE(x.Raise(*id));
  ASSERT_TRUE(kc_test::DragHeadingEdge(pointer, *id, list, 0, 60));
  EXPECT_TRUE(kc_test::RunLoopUntil([&] { return list.ColumnWidth(0) == date + 60; }, 5000))
      << "Date is " << list.ColumnWidth(0) << " wide, was " << date;
  EXPECT_EQ(list.ColumnWidth(1), size - 60);
}

// The list shows its scroll bar only while its rows do not all fit: none beside the two
// backups, one beside fourteen in a list of nine rows.
TEST_F(RestoreDialog, TheListShowsItsScrollBarOnlyWhileItsRowsDoNotFit) {
  struct Case {
    int more;
    bool bar;
  } cases[] = {{0, false}, {12, true}};
  kc_test::XObserver x;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.more);
    if (auto d = RestoreBackupDialog::IfOpen()) d->Close();
    for (int i = 0; i < c.more; ++i)
      put(dir / "PropBagBackups" / ("PropBag.bundle-202305" + std::to_string(10 + i) + "-120000") / "KeldarChat.props",
          5);
    auto d = RestoreBackupDialog::Instance();
    d->Show();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return d->backupsList->RowCount() == 2 + c.more; }, 10000));
    std::optional<bool> shown;
    // The bar is shown or hidden from the loop, after the rows change.
    EXPECT_TRUE(kc_test::RunLoopUntil([&] {
      const auto id = x.MappedWindowTitled(getpid(), d->Title());
      const auto image = id ? x.Grab(*id) : std::nullopt;
      // Read once the rows are drawn (white), not from a window not painted yet.
      if (image && kc_test::ListRowPixel(*image, *d->backupsList) == 0xFFFFFFu)
        shown = kc_test::ListBarShown(*image, *d->backupsList);
      return shown == c.bar;
    }, 10000)) << (shown ? *shown ? "the bar shows" : "no bar shows" : "the list is not drawn");
  }
}

}  // namespace
