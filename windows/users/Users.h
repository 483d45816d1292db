#pragma once
// The classic users window: a users tab and a rooms tab over one filter field, a Refresh
// button and, for operators, a Show Hidden box. One for the program; it always works on
// the main window's current room. UsersPanel hands it the server's list messages while
// the classic kind is chosen (InstallClassicUsers fills the panel's slots).
//
// Edges: a room drop never waits inside its handler: it hands the moves to the room
// command queue, bound to the connection the drop was made on. The operator menu and the
// delete question are modal; after them the current room and the rows are read again.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/PrefWatch.h"
#include "platform/base/MemoryBlock.h"
#include "platform/gui/Window.h"
#include "platform/loop/Loop.h"
#include "windows/users/UsersIcons.h"

class SuperListBox;
class ThemedButton;
class ThemedCheckBox;
class ThemedTabHeader;
class ToolTip2;
class TheRoom;
namespace fw {
class Graphics;
class ListBox;
class PagePanel;
class Picture;
class TextField;
}  // namespace fw

struct UsersState : UsersIcons::Set {
  // Hover state of the three buttons: lit (true) or dim; all lit once the window opened.
  bool talkLit { true }, gotoLit { true }, goto2Lit { true };
  std::optional<fw::MemoryBlock> lastRoomListData, lastUserListData, lastUserListData2;
  int8_t mDownGo { 0 }, mDownTalk { 0 };
  uint32_t mOverIndex { 0 };
  int64_t nbrUsers { 0 };
  bool roomlistsorted { false };
  std::unique_ptr<fw::Timer> mRoomDragScroll;
  double mRoomDragScrollUs { 0 };
  std::vector<int64_t> rowdrags { 0 };
  std::string searchrooms, searchusers;
  std::shared_ptr<ToolTip2> Tip, Tip2, Tip3;
};

class Users : public fw::Window, public UsersState {
public:
  // The open window, made and opened when there is none.
  static std::shared_ptr<Users> Instance();
  // The open window, or none; never makes one.
  static std::shared_ptr<Users> IfOpen();

  Users();
  ~Users() override;

  std::shared_ptr<ThemedButton> refreshButton() const;
  std::shared_ptr<ThemedTabHeader> TabHeader() const;
  std::shared_ptr<fw::PagePanel> TabPanel1() const;
  std::shared_ptr<SuperListBox> userlist() const;
  std::shared_ptr<SuperListBox> roomlistbox() const;
  std::shared_ptr<fw::TextField> filter() const;
  std::shared_ptr<ThemedCheckBox> showhidden() const;

  void Event_Open() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;
  void Event_Activate() override {}
  void ApplyFontSize();
  void ClearLists();
  void listrooms(const fw::MemoryBlock& rooms);
  void listusers(const std::optional<fw::MemoryBlock>& users, const std::optional<fw::MemoryBlock>& rooms);
  void setDraggableRooms();
  void SetShowHiddenVisible();
  // The tab a list command wants, with its page and the focus; raises no tab change.
  void ShowTab(int64_t tab);

  void refreshButton_Action();
  void TabHeader_SelectionChanged(int64_t index);
  void filter_TextChange();
  void showhidden_Action();
  // The box as the store has it for the shown tab, the list filled again when it changes.
  void ShowHiddenSetting();

  // User list.
  bool userlist_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t column);
  bool userlist_CellTextPaint(fw::Graphics& g, int64_t row, int64_t column, int64_t x, int64_t y);
  bool userlist_CompareRows(int64_t row1, int64_t row2, int64_t column, int64_t& result);
  bool userlist_CellClick(int64_t row, int64_t column);
  void userlist_MouseMove(int64_t x, int64_t y);
  bool userlist_MouseDown(int64_t x, int64_t y);
  void userlist_MouseUp(int64_t x, int64_t y);
  void gotoUser();
  bool InTalkZone(int64_t x) const;
  bool InUserGoZone(int64_t x) const;

  // Room list.
  bool roomlistbox_CellBackgroundPaint(fw::Graphics& g, int64_t row, int64_t column);
  bool roomlistbox_CellTextPaint(fw::Graphics& g, int64_t row, int64_t column);
  bool roomlistbox_CompareRows(int64_t row1, int64_t row2, int64_t column, int64_t& result);
  void roomlistbox_MouseMove(int64_t x);
  bool roomlistbox_MouseDown(int64_t x, int64_t y);
  void roomlistbox_MouseUp();
  bool roomlistbox_CellClick(int64_t row, int64_t column);
  void gotoRoom();
  bool InRoomGoZone(int64_t x) const;

  // Reordering rooms by drag.
  void roomlistbox_DragRow();
  // P: the index the first dragged row takes once the rows are moved. True: the list
  // keeps its rows as they are.
  bool roomlistbox_DragReorderRows(int64_t P);
  void StartRoomDragScroll();
  void RoomDragScrollTick();
  void RoomDragScrollStep();
  // The scroll step for a pointer at (x, y) of a list W x H with rows of R pixels: -3 or +3
  // beyond an edge, -1 or +1 in the zones along it, else 0; none far from the list.
  static int64_t DragScrollDelta(int64_t x, int64_t y, int64_t W, int64_t H, int64_t R);

  // A cell's tag as the fills set it (a 32-bit number), 0 for none.
  static int64_t TagOf(const fw::ListBox& list, int64_t row, int64_t column);
  // "(hidden)" in the interface language.
  static std::string HiddenName();
  std::string giveroomname(int64_t id, const std::optional<fw::MemoryBlock>& rooms, const std::string& encoding) const;
  void setTitle(int64_t roomTotal);

private:
  void CreateControls();
  bool IsOperator() const;
  PrefWatch::Token watch_;
  int64_t ColumnLeftOf(SuperListBox& list, int64_t column) const;
};

// Fills the users panel's classic slots with this window.
void InstallClassicUsers();
