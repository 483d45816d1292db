/*
 * Runs the bookmarks editor, a window whose list is the working copy of the bookmarks file.
 * Event_Open fills the list through openbookmarks; the buttons, cell edits and AddBookmark then
 * change rows alone, and nothing reaches the disk until Event_Close calls savebookmarks. The flag
 * bookmarksLoadedOK links the two ends: a save is refused unless the read ran to its end. Rows
 * read from bookmark lines carry the parsed line as their tag, which lets the save tell an
 * untouched row from an edited one.
 */
#include "services/bookmarks/editbookmark.h"

#include <any>

#include <cerrno>
#include <fstream>
#include <iterator>

#include "core/Globals.h"
#include "core/GlobalsHelpers.h"
#include "core/Pref.h"
#include "core/StringUtils.h"
#include "core/Strings.h"
#include "graphics/MyPicture.h"
#include "platform/base/String.h"
#include "platform/draw/Graphics.h"
#include "platform/files/AtomicSave.h"
#include "room/media/MediaFolders.h"
#include "services/bookmarks/BookmarkStatus.h"
#include "services/bookmarks/BookmarksFile.h"
#include "services/directory/DirectoryEntry.h"
#include "ui/Theme.h"
#include "ui/ThemedBevelButton.h"
#include "ui/controls/SuperListBox.h"

std::function<void(bool)> editbookmark::SetEditItemChecked;
std::function<void()> editbookmark::RebuildMenu;

namespace {
constexpr const char* kLog = "BOOKMARKS";

// The strong reference here keeps the window object alive even after it closes, so users of the
// slot must test IsClosed as well as null.
std::shared_ptr<editbookmark>& slot() {
  static std::shared_ptr<editbookmark> instance;
  return instance;
}

void setEditChecked(bool on) {
  // The hook may not be installed, and calling an empty std::function throws.
  if (editbookmark::SetEditItemChecked) editbookmark::SetEditItemChecked(on);
}

std::string failureText(const std::exception* e) { return e ? e->what() : "(nil)"; }
}  // namespace

// A closed window is not shown again: a new object takes its place, with an empty list and a flag
// that is false until the file has been read.
std::shared_ptr<editbookmark> editbookmark::Instance() {
  auto& s = slot();
  if (!s || s->IsClosed()) {
    s = std::make_shared<editbookmark>();
    s->Show();
  } else {
    s->Show();
  }
  return s;
}

std::shared_ptr<editbookmark> editbookmark::IfOpen() {
  auto& s = slot();
  return s && !s->IsClosed() ? s : nullptr;
}

editbookmark::editbookmark() : fw::Window(Kind::Floating, Placement::ParentScreen, 376, 296) {
  SetTitle(Strings::editbookmarks());
  SetMaximumSize(32000, 32000);
  SetResizeable(true);
  SetTitleBarBoxes(true, true, true);

  book = std::make_shared<SuperListBox>();
  book->SetBounds(0, 0, 376, 254);
  book->SetLocks(true, true, true, true);
  book->SetColumnCount(3);
  book->SetHasHeading(true);
  book->SetHeading(0, Strings::servername());
  book->SetHeading(1, Strings::address());
  book->SetHeading(2, Strings::status());
  book->SetColumnWidths("45%,55%");
  book->SetColumnsResizable(true);  // Status has no width until the user gives it some
  book->SetRowHeight(18);
  book->SetAllowDragReorder(true);
  book->OnCellBackgroundPaint = [this](fw::ListBox&, fw::Graphics& g, int64_t row, int64_t col) {
    return book_CellBackgroundPaint(g, row, col);
  };
  book->OnCellAction = [this](fw::ListBox&, int64_t row, int64_t col) { book_CellAction(row, col); };
  book->OnDoubleClick = [this](fw::ListBox&) { book_DoubleClick(); };
  // The column of a double click is the one under the pointer at its press.
  book->OnMouseDown = [this](fw::ListBox&, int64_t x, int64_t y) {
    mPressX = x;
    mPressY = y;
    return false;
  };
  book->OnCompareRows = [this](fw::ListBox&, int64_t a, int64_t b, int64_t col, int64_t& result) {
    return book_CompareRows(a, b, col, result);
  };
  AddControl(book, "book");

  // Places a button in the bottom row. With right set it keeps its distance to the right edge as
  // the window widens, otherwise to the left; all of them follow the bottom edge.
  auto button = [this](std::shared_ptr<ThemedBevelButton>& b, const char* name, const std::string& caption, int64_t left,
                       bool right, void (editbookmark::*action)()) {
    b = std::make_shared<ThemedBevelButton>();
    b->SetCaption(caption);
    b->SetBounds(left, 266, 75, 22);
    b->SetLocks(!right, false, right, true);
    b->SetTabStop(false);
    b->OnAction = [this, action](ThemedBevelButton&) { (this->*action)(); };
    AddControl(b, name);
  };
  button(BevelButton4, "BevelButton4", Strings::gotoo(), 281, true, &editbookmark::BevelButton4_Action);
  button(BevelButton2, "BevelButton2", Strings::delete_(), 107, false, &editbookmark::BevelButton2_Action);
  button(BevelButton1, "BevelButton1", Strings::add(), 20, false, &editbookmark::BevelButton1_Action);
  // The list grows with the window: at its lowest it still shows its headings over a row.
  SetMinimumSize(376, Height() - book->Height() + book->HeightForRows(1));
}

// ---------------------------------------------------------------- file

std::shared_ptr<fw::Picture> editbookmark::RowPicture(const std::string& name) {
  const fw::FolderItem& data = Globals::App.UserSupport;
  // The media folder is looked up by the filtered name, and a name that filters to nothing goes
  // straight to the default picture.
  const std::string media = StringUtils::filterMediaName(name);
  if (data && !media.empty()) {
    fw::FolderItem icon = data.Child("Media").Child(media).Child("Pictures").Child("favicon.ico");
    if (icon && icon.Exists()) {
      try {
        auto picture = MediaFolders::LoadMyPictureSmart(icon);
        // A picture without width is not scaled. A null at any of these steps leads to the default
        // picture, just as an exception does.
        auto small = picture && picture->Width > 0 ? picture->Resize(16, 16, 7, false) : nullptr;
        if (auto native = small ? small->RBPicture() : nullptr) return native;
      } catch (...) {
        // The default picture, without a word.
      }
    }
  }
  return Globals::bookmark;
}

void editbookmark::openbookmarks() {
  // Cleared first, so that every early way out below leaves saving switched off unless it sets the
  // flag itself.
  bookmarksLoadedOK = false;
  fw::FolderItem file = BookmarksFile::File();
  if (!file || !file.Exists()) {
    // No file yet is a complete read of nothing. Without this the first bookmarks added in the
    // editor could not be saved.
    bookmarksLoadedOK = true;
    return;
  }
  std::string bytes;
  try {
    // Cleared so that an error number left by an earlier call is not reported as the reason for
    // this failure.
    errno = 0;
    // POSIX systems let a folder be opened for reading like a file, so a successful open would not
    // tell the two apart.
    if (file.IsFolder()) throw fw::IOException(file.NativePath() + " is a folder", EISDIR);
    std::ifstream in(file.NativePath(), std::ios::binary);
    if (!in) throw fw::IOException("cannot open " + file.NativePath(), errno);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    if (in.bad()) throw fw::IOException("cannot read " + file.NativePath(), errno);
  } catch (const std::exception& e) {
    Globals::AppendCrashLog(kLog, "openbookmarks aborted: " + failureText(&e));
    return;
  }
  // Empty lines match neither branch below and get no row, so they are absent from the next save.
  for (const BookmarksFile::Line& line : BookmarksFile::Parse(bytes)) {
    // Remembered so that a row added before an exception can be taken off again; one bad line then
    // leaves no half-filled row and does not end the read.
    const int64_t rows = book->RowCount();
    try {
      // Separators, and caption lines the menu shows as entries, are kept as they stand.
      if (line.kind == BookmarksFile::Kind::Separator || line.kind == BookmarksFile::Kind::Caption) {
        // The whole line stands in the name column. Its address stays empty, which is how
        // savebookmarks knows to write the name alone.
        book->AddRow(std::vector<std::string> {line.text, "", ""});
      } else if (line.kind == BookmarksFile::Kind::Bookmark) {
        const std::string name = BookmarksFile::RowName(line);
        book->AddRow(std::vector<std::string> {name, "", ""});
        book->SetRowPictureAt(book->LastIndex(), RowPicture(name));
        book->SetCellValueAt(book->LastIndex(), 1, line.address);
        // A line the menu reads as it is (no TAB, a capital scheme, text between the TAB
        // and the scheme) goes back unchanged while its row is.
        book->SetRowTagAt(book->LastIndex(), line);
      }
    } catch (const std::exception& e) {
      while (book->RowCount() > rows) book->RemoveRowAt(book->LastIndex());
      Globals::AppendCrashLog(kLog, "openbookmarks line skipped: " + failureText(&e));
    }
  }
  bookmarksLoadedOK = true;
}

void editbookmark::savebookmarks() {
  if (!bookmarksLoadedOK) {
    Globals::AppendCrashLog(kLog,
                            "savebookmarks SKIPPED: openbookmarks did not complete cleanly, leaving file untouched to "
                            "avoid data loss");
    return;
  }
  fw::FolderItem file = BookmarksFile::File();
  if (!file) return;
  std::string text;
  // Rows are written in their present order, so dragging or sorting the list also reorders the
  // file. A row left blank by Add becomes an empty line, which the next open passes over.
  for (int64_t r = 0; r < book->RowCount(); ++r) {
    const std::string name = book->CellValueAt(r, 0), address = book->CellValueAt(r, 1);
    // A local copy, because read points into it and must stay valid through the comparison and the
    // append.
    const std::any tag = book->RowTagAt(r);
    const auto* read = std::any_cast<BookmarksFile::Line>(&tag);
    if (read && BookmarksFile::RowName(*read) == name && read->address == address) text += read->text + "\n";
    else text += (address.empty() ? BookmarksFile::LineSafe(name) : BookmarksFile::BookmarkLine(name, address)) + "\n";
  }
  // One rename replaces the file, so a failed write leaves every bookmark where it was.
  try {
    fw::SaveAtomically(file, text);
  } catch (const fw::RuntimeException& e) {
    Globals::AppendCrashLog(kLog, "savebookmarks failed: errno=" + std::to_string(e.ErrorNumber()) + " " + e.TypeName() +
                                      " msg='" + e.Message() + "'");
  } catch (...) {
    Globals::AppendCrashLog(kLog, "savebookmarks failed");
  }
}

// One element per row, in row order; separators and captions contribute an empty string.
std::vector<std::string> editbookmark::Addresses() const {
  std::vector<std::string> out;
  for (int64_t r = 0; r < book->RowCount(); ++r) out.push_back(book->CellValueAt(r, 1));
  return out;
}

// The row gets no tag, so savebookmarks builds its line with BookmarkLine.
void editbookmark::AddBookmark(const std::string& name, const std::string& address) {
  book->AddRow(std::vector<std::string> {name, address, ""});
  book->SetRowPictureAt(book->LastIndex(), RowPicture(name));
}

// ---------------------------------------------------------------- list and buttons

void editbookmark::BevelButton1_Action() {
  // Older selections are dropped so that the new row is the only one Delete or Go to would act on.
  // Editing starts in column 1, the address.
  book->EraseSelections();
  book->AddRow(std::vector<std::string> {"", "", ""});
  const int64_t row = book->LastIndex();
  book->SelectRow(row);
  book->EditCellAt(row, 1);
  book->SetRowPictureAt(row, Globals::bookmark);
  book->SetScrollPosition(99999999);
}

void editbookmark::book_DoubleClick() {
  const int64_t row = book->ListIndex();
  // The double click event brings no coordinates, so the column comes from the press stored by
  // OnMouseDown. The range test covers a click that hits no row or column.
  const int64_t col = book->ColumnFromXY(mPressX, mPressY);
  if (row >= 0 && row < book->RowCount() && col >= 0 && col < book->ColumnCount()) book->EditCellAt(row, col);
}

void editbookmark::book_CellAction(int64_t, int64_t) {
  // The typed text stays in the cell; the file is written at close.
}

// "12 Users" passes when the users word is "Users": two digits, then a blank and the word. "12"
// alone fails for want of the word, and "Users" for want of a digit.
bool editbookmark::StatusIsCount(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
  // The users word matches in any letter case, as the user may type it.
  return i > 0 && fw::String::Equals(std::string_view(text).substr(i), " " + Strings::users());
}

int64_t editbookmark::StatusNumber(const std::string& text) { return DirectoryEntry::WholeNumber(text); }

bool editbookmark::book_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t column) {
  // Only the status column is tinted. An empty or connecting status keeps the plain background; of
  // the rest, counts turn pale green and other texts pale red.
  if (column != 2 || row < 0 || row >= book->RowCount()) return false;
  const std::string text = book->CellValueAt(row, 2);
  if (text.empty() || fw::String::Equals(text, Strings::connecting())) return false;
  g.SetForeColor(StatusIsCount(text) ? fw::Color::RGB(0xDD, 0xFF, 0xDD) : fw::Color::RGB(0xFF, 0xDD, 0xDD));
  g.FillRect(0, 0, g.Width(), g.Height());
  return false;
}

// Sorts the status column by number: "9 Users" against "12 Users" gives -1, where text order would
// put 12 first. The values are compared, not subtracted, as a difference of 64-bit numbers could
// overflow. Other columns return false and leave result untouched.
bool editbookmark::book_CompareRows(int64_t row1, int64_t row2, int64_t column, int64_t& result) {
  if (column != 2) return false;
  const int64_t a = StatusNumber(book->CellValueAt(row1, 2)), b = StatusNumber(book->CellValueAt(row2, 2));
  result = a == b ? 0 : (a > b ? 1 : -1);
  return true;
}

void editbookmark::deleteselected() {
  const int64_t answer = Globals::ShowStandardAlert(this, 1, Strings::areyousuredeletebookmark(), "", Strings::yes(),
                                                    Strings::no(), "");
  if (answer != 1 || book->RowCount() == 0) return;
  // From the last row up, because a removal shifts the rows after it. Going down with rows 1 and 2
  // selected, row 2 would move to 1 and be skipped.
  for (int64_t r = book->RowCount() - 1; r >= 0; --r)
    if (book->RowSelected(r)) book->RemoveRowAt(r);
}

// Connects to the first selected row that has an address. Selected separators and captions are
// passed over, and with no address in the selection nothing happens.
void editbookmark::gotobookmark() {
  for (int64_t r = 0; r < book->RowCount(); ++r) {
    if (!book->RowSelected(r)) continue;
    const std::string address = book->CellValueAt(r, 1);
    if (address.empty()) continue;
    Globals::newconnection(false, true, address, "");
    return;
  }
}

// ---------------------------------------------------------------- open and close

void editbookmark::Event_Open() {
  setEditChecked(true);
  // shared_from_this needs a shared_ptr that already owns the window, so this cannot move into the
  // constructor.
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::loadwindowposition(*placed, Pref::bookmarksXY);
  openbookmarks();
  try {
    Theme::Apply(this);
  } catch (...) {
    // The window opens with the colours it has.
  }
  Theme::AttachScrollSkin(book.get(), true, false);
  fw::Window::Event_Open();
}

void editbookmark::Event_Close() {
  // The save must come before the rebuild, which reads the file. The status fetch comes later
  // still, so that its counts are meant for the rebuilt entries.
  savebookmarks();
  if (RebuildMenu) RebuildMenu();
  setEditChecked(false);
  auto placed = std::make_shared<Pref::FrameworkWindow>(std::static_pointer_cast<fw::Window>(shared_from_this()));
  Pref::savewindowposition(*placed, Pref::bookmarksXY);
  if (Bookmarks::AutoUpdateOn && Bookmarks::AutoUpdateOn()) Bookmarks::ExecuteStatusUpdater();
  fw::Window::Event_Close();
}
