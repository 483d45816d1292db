// The bookmarks editor in a real window: the file read into the list and written back, the
// rules that keep a bookmark from being lost, the status column's colours and order, and
// the delete question.
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/draw/Picture.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Application.h"
#include "platform/loop/Loop.h"
#include "services/bookmarks/editbookmark.h"
#include "tests/support/CrashRing.h"
#include "tests/support/TestEnv.h"
#include "tests/support/XObserver.h"
#include "tests/support/XPointer.h"
#include "ui/controls/SuperListBox.h"

namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool ringHas(const std::string& text) {
  for (const std::string& line : Globals::mCrashRing)
    if (line.find(text) != std::string::npos) return true;
  return false;
}

class EditBookmarkTest : public testing::Test {
protected:
  void SetUp() override {
    fw::Application::StartForTests();
    data_ = kc_test::FreshFolder("editbookmark");
    kept_ = Globals::App.UserSupport;
    Globals::App.UserSupport = fw::FolderItem(data_.string());
    editbookmark::SetEditItemChecked = [this](bool on) { checked_ = on; };
    editbookmark::RebuildMenu = [this] { ++rebuilds_; };
    kc_test::ClearCrashRing();
    keptPicture_ = Globals::bookmark;
    Globals::bookmark = fw::Picture::New(16, 16, 32);
  }
  void TearDown() override {
    if (auto e = editbookmark::IfOpen()) e->Close();
    editbookmark::SetEditItemChecked = nullptr;
    editbookmark::RebuildMenu = nullptr;
    fw::MessageDialog::TestHook = nullptr;
    Globals::App.UserSupport = kept_;
    Globals::bookmark = keptPicture_;
  }
  fs::path file() const { return data_ / "Keldar Bookmarks"; }
  void write(const std::string& text) { std::ofstream(file(), std::ios::binary) << text; }
  std::shared_ptr<editbookmark> open() {
    auto e = editbookmark::Instance();
    EXPECT_TRUE(checked_) << "Edit Bookmarks carries its check mark while open";
    return e;
  }
  void close(const std::shared_ptr<editbookmark>& e) {
    e->Close();
    EXPECT_FALSE(checked_);
  }
  static std::vector<std::string> rows(const editbookmark& e) {
    std::vector<std::string> out;
    for (int64_t r = 0; r < e.book->RowCount(); ++r) out.push_back(e.book->CellValueAt(r, 0) + "|" + e.book->CellValueAt(r, 1));
    return out;
  }
  fs::path data_;
  fw::FolderItem kept_;
  std::shared_ptr<fw::Picture> keptPicture_;
  bool checked_ { false };
  int rebuilds_ { 0 };
};

TEST_F(EditBookmarkTest, TheFileComesBackByteForByteWithLineFeeds) {
  write("Home\tkeldar://host:9998\r\n-\rGames\tkeldar://games:9999/Lobby\n-- old -- list\nJust a caption\n\n");
  auto e = open();
  EXPECT_EQ(rows(*e), (std::vector<std::string>{"Home|host:9998", "-|", "Games|games:9999/Lobby", "-- old -- list|",
                                                "Just a caption|"}));
  EXPECT_EQ(e->book->RowPictureAt(0), Globals::bookmark) << "no room favicon: the default picture";
  EXPECT_FALSE(e->book->RowPictureAt(1)) << "a separator has none";
  close(e);
  EXPECT_EQ(readFile(file()),
            "Home\tkeldar://host:9998\n-\nGames\tkeldar://games:9999/Lobby\n-- old -- list\nJust a caption\n");
  EXPECT_EQ(rebuilds_, 1) << "the menu is rebuilt from the file";
}

// Every line the Bookmarks menu takes comes back from an open and a close as it was.
TEST_F(EditBookmarkTest, EveryLineKindTheMenuTakesSurvivesAnOpenAndAClose) {
  const std::string kinds[] = {
      "Home\tkeldar://host:9998",            // the canonical form
      "keldar://bare.example:9998",          // no TAB: the whole line names it
      "see keldar://words.example/Lobby",    // words before the scheme, no TAB
      "Sun\tKELDAR://sun.example",           // the scheme in capitals
      "Moon\tgo to keldar://moon.example",   // text between the TAB and the scheme
      "keldar://a.example\tkeldar://b.example",  // the scheme inside the name
      "Odd\tkeldar://odd.example\textra",     // a TAB in the address
      "-",
      "-- old -- list",
      "Just a caption",
  };
  for (const std::string& line : kinds) {
    write(line + "\n");
    close(open());
    EXPECT_EQ(readFile(file()), line + "\n") << line;
  }
  // A row the user changed is written in the canonical form.
  write("keldar://bare.example:9998\n");
  auto e = open();
  e->book->SetCellValueAt(0, 0, "Bare");
  close(e);
  EXPECT_EQ(readFile(file()), "Bare\tkeldar://bare.example:9998\n");
}

// Whatever the user leaves in a row's name and address reads back so from the file, for
// every form a bookmark line can have: the name never takes over the address. A null cell is
// left as the editor showed it.
TEST_F(EditBookmarkTest, EveryEditOfEveryRowReadsBackAsTheUserLeftIt) {
  const struct {
    const char* line;
    const char* name;
    const char* address;
  } cases[] = {
      {"Home\tkeldar://host:9998", nullptr, "new.example:7000/5"},
      {"keldar://bare.example:9998", nullptr, "new.example:7000"},
      {"see keldar://words.example/Lobby", nullptr, "other.example/Hall"},
      {"see keldar://words.example/Lobby", "Words", nullptr},
      {"keldar://a.example\tkeldar://b.example", nullptr, "c.example"},
      {"keldar://a.example\tkeldar://b.example", "A", nullptr},
      {"Moon\tgo to keldar://moon.example", nullptr, "sun.example:1"},
      {"Odd\tkeldar://odd.example\textra", "Even", nullptr},
  };
  for (const auto& c : cases) {
    write(std::string(c.line) + "\n");
    auto e = open();
    ASSERT_EQ(e->book->RowCount(), 1) << c.line;
    if (c.name) e->book->SetCellValueAt(0, 0, c.name);
    if (c.address) e->book->SetCellValueAt(0, 1, c.address);
    const std::vector<std::string> left = rows(*e);
    close(e);
    e = open();
    EXPECT_EQ(rows(*e), left) << c.line;
    close(e);
  }
  // A scheme typed into a name is left out rather than taking the address over.
  write("Home\tkeldar://host:9998\n");
  auto e = open();
  e->book->SetCellValueAt(0, 0, "go keldar://x");
  close(e);
  e = open();
  EXPECT_EQ(rows(*e), (std::vector<std::string> {"go x|host:9998"}));
  close(e);
}

TEST_F(EditBookmarkTest, NoFileGivesAnEmptyListAndAnAddedRowCreatesIt) {
  auto e = open();
  EXPECT_EQ(e->book->RowCount(), 0);
  e->BevelButton1_Action();
  ASSERT_EQ(e->book->RowCount(), 1);
  EXPECT_TRUE(e->book->RowSelected(0));
  // What a user types into the cells, tabs and line breaks included.
  e->book->SetCellValueAt(0, 1, "new.example:9998");
  e->book->SetCellValueAt(0, 0, "My\tServer\n");
  close(e);
  EXPECT_EQ(readFile(file()), "My Server \tkeldar://new.example:9998\n");
}

TEST_F(EditBookmarkTest, AReadCutShortOrAFailedWriteLosesNoBookmark) {
  // The bookmarks file is a folder: the read fails, and the close must not write.
  fs::create_directories(file());
  auto e = open();
  EXPECT_FALSE(e->bookmarksLoadedOK);
  EXPECT_TRUE(ringHas("openbookmarks aborted: "));
  close(e);
  EXPECT_TRUE(fs::is_directory(file())) << "left as it was";
  EXPECT_TRUE(ringHas("savebookmarks SKIPPED: openbookmarks did not complete cleanly, leaving file untouched to avoid "
                      "data loss"));
  fs::remove(file());

  // The new file cannot be put beside the old one: the old one stays whole.
  write("Keep\tkeldar://keep.example\n");
  fs::create_directories(data_ / "Keldar Bookmarks.tmp" / "blocked");
  e = open();
  e->book->RemoveAllRows();
  close(e);
  EXPECT_EQ(readFile(file()), "Keep\tkeldar://keep.example\n");
  EXPECT_TRUE(ringHas("savebookmarks failed: errno="));
}

TEST_F(EditBookmarkTest, ABookmarkAddedWhileTheEditorIsOpenSurvivesItsClose) {
  write("Old\tkeldar://old.example\n");
  auto e = open();
  editbookmark::IfOpen()->AddBookmark("Fresh", "fresh.example:9998");
  close(e);
  EXPECT_EQ(readFile(file()), "Old\tkeldar://old.example\nFresh\tkeldar://fresh.example:9998\n");
}

TEST_F(EditBookmarkTest, StatusIsPaintedAndSortedAsACount) {
  const std::string users = " " + Strings::users();
  struct Paint {
    std::string text;
    uint32_t colour;  // 0: nothing painted
  } paints[] = {{"12" + users, 0xDDFFDD}, {Strings::connecting(), 0}, {"", 0}, {"down", 0xFFDDDD},
                {"12" + users + "!", 0xFFDDDD}, {"12" + fw::String::Lowercase(users), 0xDDFFDD},
                {fw::String::Uppercase(Strings::connecting()), 0}};
  write("");
  auto e = open();
  for (const auto& p : paints) {
    e->book->RemoveAllRows();
    e->book->AddRow(std::vector<std::string> {"n", "a", p.text});
    auto pic = fw::Picture::New(8, 8, 32);
    uint32_t* px = pic->PixelsForOverwrite();
    for (int i = 0; i < 64; ++i) px[i] = 0xFF000000u;
    EXPECT_FALSE(e->book_CellBackgroundPaint(*pic->Graphics(), 0, 2)) << "the list paints the rest";
    EXPECT_EQ(pic->Pixels()[27] & 0xFFFFFFu, p.colour ? p.colour : 0u) << p.text;
  }
  e->book->RemoveAllRows();
  for (const char* s : {"10 Users", "2 Users", "", "Connecting"}) e->book->AddRow(std::vector<std::string> {s, "a", s});
  int64_t result = 0;
  EXPECT_TRUE(e->book_CompareRows(1, 0, 2, result));
  EXPECT_EQ(result, -1) << "2 before 10";
  EXPECT_TRUE(e->book_CompareRows(2, 3, 2, result));
  EXPECT_EQ(result, 0) << "no number counts as 0";
  EXPECT_FALSE(e->book_CompareRows(0, 1, 0, result)) << "other columns compare as text";
}

// The shown list, worked with the pointer and keys: the Status column, which starts with
// no width, is widened by dragging its heading's left edge; a double click on a status cell
// edits it; a click on its heading sorts by the count.
TEST_F(EditBookmarkTest, TheStatusColumnIsWidenedEditedAndSortedInTheShownList) {
  kc_test::XObserver x;
  kc_test::XPointer pointer;
  ASSERT_TRUE(x.Ok() && pointer.Ok()) << "no X display with XTest";
  write("");
  auto e = open();
  for (const char* s : {"10 Users", "", "2 Users"}) e->book->AddRow(std::vector<std::string> {"n", "a", s});
  std::optional<kc_test::XObserver::WindowId> id;
  ASSERT_TRUE(fw::RunLoopUntil([&] {
    id = x.MappedWindowTitled(getpid(), Strings::editbookmarks());
    auto img = id ? x.Grab(*id) : std::nullopt;
    return img && img->width == e->Width() && !img->Uniform(0, 0, img->width, 18);
  }, 10000)) << "the editor is not shown";
  ASSERT_EQ(e->book->ColumnWidth(2), 0) << "Status starts with no width";
  const int edge = int(e->book->ColumnWidth(0) + e->book->ColumnWidth(1));
  ASSERT_TRUE(pointer.Drag(*id, edge - 2, 9, edge - 122, 9));
  EXPECT_TRUE(fw::RunLoopUntil([&] { return e->book->ColumnWidth(2) >= 100; }, 5000))
      << "the drag left Status " << e->book->ColumnWidth(2) << " wide";
  const int statusX = edge - 60, secondRowY = 18 + 18 + 9;

  // The second row's status, edited by a double click and typed into, the users word in
  // lower case as a user may type it.
  const std::string typed = "5 " + fw::String::Lowercase(Strings::users());
  bool editing = false;
  for (int attempt = 0; attempt < 4 && !editing; ++attempt) {
    ASSERT_TRUE(pointer.Click(*id, statusX, secondRowY));
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    ASSERT_TRUE(pointer.Click(*id, statusX, secondRowY));
    editing = fw::RunLoopUntil([&] { return e->book->EditingRow() == 1; }, 2000);
  }
  ASSERT_TRUE(editing) << "no edit of the status cell";
  ASSERT_TRUE(x.TypeText(typed));
  ASSERT_TRUE(x.PressKey("Return"));
  ASSERT_TRUE(fw::RunLoopUntil([&] { return e->book->CellValueAt(1, 2) == typed; }, 5000))
      << e->book->CellValueAt(1, 2);
  // With the first row chosen instead, the typed count shows on light green beside its text.
  ASSERT_TRUE(pointer.Click(*id, statusX, 18 + 9));
  ASSERT_TRUE(fw::RunLoopUntil([&] { return e->book->ListIndex() == 0; }, 5000));
  const int64_t statusLeft = e->book->ColumnWidth(0) + e->book->ColumnWidth(1);
  uint32_t shown = 0;
  EXPECT_TRUE(fw::RunLoopUntil([&] {
    auto img = x.Grab(*id);
    shown = img ? img->At(int(statusLeft + 80), secondRowY) : 0;
    return shown == 0xDDFFDDu;
  }, 5000)) << std::hex << shown;

  // A click on the Status heading sorts by the count: 2, 5, 10.
  ASSERT_TRUE(pointer.Click(*id, statusX, 9));
  EXPECT_TRUE(fw::RunLoopUntil([&] {
    return e->book->CellValueAt(0, 2) == "2 Users" && e->book->CellValueAt(1, 2) == typed &&
           e->book->CellValueAt(2, 2) == "10 Users";
  }, 5000)) << e->book->CellValueAt(0, 2) << " | " << e->book->CellValueAt(1, 2) << " | " << e->book->CellValueAt(2, 2);
}

TEST_F(EditBookmarkTest, DeleteAsksFirstAndRemovesOnlyTheSelectedRows) {
  write("A\tkeldar://a\n-\nB\tkeldar://b\n");
  auto e = open();
  std::string asked;
  bool yes = false;
  fw::MessageDialog::TestHook = [&](fw::MessageDialog& d) {
    asked = d.Message;
    return yes ? &d.ActionButton : &d.CancelButton;
  };
  e->book->SetSelectedRowIndex(1);
  e->BevelButton2_Action();
  EXPECT_EQ(asked, Strings::areyousuredeletebookmark());
  EXPECT_EQ(e->book->RowCount(), 3) << "No keeps every row";
  yes = true;
  e->BevelButton2_Action();
  EXPECT_EQ(rows(*e), (std::vector<std::string>{"A|a", "B|b"}));
  close(e);
  EXPECT_EQ(readFile(file()), "A\tkeldar://a\nB\tkeldar://b\n");
}

}  // namespace
