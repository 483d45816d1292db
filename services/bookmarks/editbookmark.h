#pragma once
// The bookmarks editor: the bookmarks file as a three-column list (server name, address,
// status) to rename, re-address, add, delete, reorder and sort, and to connect from. It
// reads the file when it opens and writes it back when it closes; the Bookmarks menu is
// then rebuilt from the file. One window, through Instance.
//
// Edges: a read that was cut short never writes (the file stays as it was, with a logged
// line); the file is replaced in one rename, so a failed write keeps the old one; a server
// bookmarked from the main window while the editor is open lands in its list (AddBookmark),
// not in the file that the close would overwrite.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/gui/Window.h"

class SuperListBox;
class ThemedBevelButton;
namespace fw {
class Picture;
}

class editbookmark : public fw::Window {
public:
  static std::shared_ptr<editbookmark> Instance();  // shown
  static std::shared_ptr<editbookmark> IfOpen();

  editbookmark();

  std::shared_ptr<SuperListBox> book;
  std::shared_ptr<ThemedBevelButton> BevelButton4, BevelButton2, BevelButton1;  // Go to, Delete, Add
  bool bookmarksLoadedOK { false };

  void openbookmarks();
  void savebookmarks();
  void deleteselected();
  void gotobookmark();
  // A bookmark line for the list instead of the file (Add to Bookmarks while open).
  void AddBookmark(const std::string& name, const std::string& address);
  // The addresses its rows hold now, edited, added or deleted as they may have been.
  std::vector<std::string> Addresses() const;

  void BevelButton1_Action();
  void BevelButton4_Action() { gotobookmark(); }
  void BevelButton2_Action() { deleteselected(); }
  bool book_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t column);
  void book_CellAction(int64_t row, int64_t column);
  void book_DoubleClick();
  bool book_CompareRows(int64_t row1, int64_t row2, int64_t column, int64_t& result);
  void Event_Open() override;
  void Event_Close() override;

  // ---- without a display
  // Whether a status text reads as a count: a number, a blank and the users word.
  static bool StatusIsCount(const std::string& text);
  // The number a status text starts with, cut toward zero; 0 without one.
  static int64_t StatusNumber(const std::string& text);
  // The row picture of a bookmark: its server's room favicon at 16 x 16, else the default.
  static std::shared_ptr<fw::Picture> RowPicture(const std::string& name);

  // What the editor asks of the menus: the Edit Bookmarks check mark and the menu's
  // rebuild from the file. The application installs them.
  static std::function<void(bool)> SetEditItemChecked;
  static std::function<void()> RebuildMenu;

private:
  int64_t mPressX { -1 }, mPressY { -1 };
};
