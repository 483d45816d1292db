/*
 * Turns the server's user and room list messages into the rows of two lists, and turns clicks on
 * those rows into room changes, whispers and queued operator commands. ListRooms and ListUsers
 * hold on to the message they were given, so a list can be filled again without a new one, and
 * remember the room it came from to decide whether the selection and scroll position survive.
 * Painting, hit tests and hover share one button geometry and one hover state. Moving rooms relies
 * on the id order that the last ListRooms recorded, so that list has to arrive first.
 */
#pragma once
// The users-and-rooms window: two tabs (users, rooms) over one filter field with a clear
// button, two owner-drawn lists at the same place, a Refresh button and, for operators, a
// Show Hidden box. One for the program; it always works on the main window's current room.
// UsersPanel makes it, shows it and hands it the server's list messages.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/PrefWatch.h"
#include "platform/base/Color.h"
#include "platform/base/MemoryBlock.h"
#include "platform/gui/Window.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/users/UsersIcons.h"

class TheRoom;
class ThemedTabHeader;
class ThemedButton;
class ThemedCheckBox;
class ToolTip2;
namespace fw {
class Canvas;
class Graphics;
class Picture;
class TextField;
}  // namespace fw

class UsersRooms : public fw::Window, public UsersIcons::Set {
public:
  UsersRooms();
  ~UsersRooms() override;

  // Controls.
  std::shared_ptr<ThemedTabHeader> TabHeader() const { return mTabHeader; }
  std::shared_ptr<fw::TextField> filter() const { return mFilter; }
  std::shared_ptr<fw::Canvas> clearFilter() const { return mClearFilter; }
  std::shared_ptr<ThemedList> userList() const { return mUserList; }
  std::shared_ptr<ThemedList> roomList() const { return mRoomList; }
  std::shared_ptr<ThemedButton> refreshButton() const { return mRefresh; }
  std::shared_ptr<ThemedCheckBox> showhidden() const { return mShowHidden; }

  // Handlers.
  void TabHeader_SelectionChanged(int64_t tab);
  void filter_TextChange();
  bool filter_KeyDown(const std::string& key);
  void clearFilter_Paint(fw::Graphics& g);
  bool clearFilter_MouseDown();
  bool userList_PaintCell(fw::Graphics& g, int64_t row, int64_t column, ThemedListRow& r, bool selected, bool hovered);
  bool userList_CompareRows(ThemedListRow& a, ThemedListRow& b, int64_t column, int64_t& result);
  bool userList_CellClick(int64_t row, int64_t column, int64_t x);
  void userList_RowAction(int64_t row);
  void userList_ContextClick(int64_t row);
  void userList_MouseOverCell(int64_t row, int64_t column, int64_t x);
  bool roomList_PaintCell(fw::Graphics& g, int64_t row, int64_t column, ThemedListRow& r, bool selected, bool hovered);
  bool roomList_CompareRows(ThemedListRow& a, ThemedListRow& b, int64_t column, int64_t& result);
  bool roomList_CellClick(int64_t row, int64_t column, int64_t x);
  void roomList_RowAction(int64_t row);
  void roomList_ContextClick(int64_t row);
  void roomList_DragReorder(const ThemedList::Rows& rows, int64_t index);
  void roomList_DragRefused(bool sorted);
  void roomList_MouseOverCell(int64_t row, int64_t column, int64_t x);
  void refreshButton_Action();
  void showhidden_Action();
  // The box as the store has it for the shown tab, the list filled again when it changes.
  void ShowHiddenSetting();

  void Event_Activate() override;
  void Event_Close() override;
  bool Event_KeyDown(const std::string& key) override;
  // The opening steps: pictures, columns, saved place, open mark, theme, clock, held lists.
  void Opening();

  // Operations of the panel.
  void CheckWaiting();
  int64_t CurrentTab() const { return mTab; }
  void FocusList();
  void ApplyFontSize();
  void ClearLists();
  bool HasData() const { return mUsersData.has_value() || mRoomsData.has_value(); }
  void ListRooms(const fw::MemoryBlock& rooms);
  void ListUsers(const fw::MemoryBlock& users, const std::optional<fw::MemoryBlock>& rooms);
  void SelectTab(int64_t tab);
  void SetProgress(const std::string& text);
  void SetWaiting(bool on);
  void SyncOperator();
  bool Waiting() const;

  std::string RoomName(int64_t id) const;
  // beforeId names the room the block should land in front of. Two negative values are special: -1
  // asks for the bottom and -2 for the top.
  void MoveRooms(const ThemedList::Rows& rows, int64_t beforeId);
  void RoomMenu(int64_t row);
  void ConfirmDelete(const ThemedList::Rows& rows);
  void GoToUser(ThemedListRow* row);
  void GoToRoom(ThemedListRow* row);
  void Whisper(ThemedListRow* row);

  // Left edge of the go-to button in a cell of this width. The button is 19 wide, which leaves 4
  // free at the right: width 200 gives 177, so it covers 177 to 195. The whisper button takes the
  // 19 before it, 158 to 176. Painting and hit tests both start from this value, so a change here
  // moves them together.
  static int64_t GoButtonX(int64_t width) { return width - 23; }
  static fw::Color Blend(fw::Color a, fw::Color b, double t);
  static std::string CountText(int64_t shown, int64_t total);
  std::string HiddenRoomText() const;

  // State read by tests.
  const std::vector<int64_t>& AllRoomIds() const { return mAllRoomIds; }
  int64_t UserTotal() const { return mUserTotal; }
  int64_t RoomTotal() const { return mRoomTotal; }
  int64_t OverRow() const { return mOverRow; }
  int64_t OverBtn() const { return mOverBtn; }
  const std::vector<std::string>& TabCaptions() const { return mCaptions; }
  std::shared_ptr<ToolTip2> TipU() const { return mTipU; }
  std::shared_ptr<ToolTip2> TipR() const { return mTipR; }

private:
  PrefWatch::Token mWatch;
  void LoadIcons();
  void UpdateCounts();
  bool IsOp() const;
  void DrawButton(fw::Graphics& g, const std::shared_ptr<fw::Picture>& pic, int64_t x);
  void DrawRank(fw::Graphics& g, int64_t flags);
  void DrawRoomIcon(fw::Graphics& g, int64_t flags);
  void BusyLine();
  int64_t UserButtonAt(int64_t column, int64_t x);
  // Tab 1 is the room list; any other value falls back to the user list.
  std::shared_ptr<ThemedList> ShownList() const { return mTab == 1 ? mRoomList : mUserList; }

  std::shared_ptr<ThemedTabHeader> mTabHeader;
  std::shared_ptr<fw::TextField> mFilter;
  std::shared_ptr<fw::Canvas> mClearFilter;
  std::shared_ptr<ThemedList> mUserList, mRoomList;
  std::shared_ptr<ThemedButton> mRefresh;
  std::shared_ptr<ThemedCheckBox> mShowHidden;

  // Ids in the order of the server's message, hidden rooms included even when their rows are left
  // out. MoveRooms plans against this order, since the visible rows alone may have gaps.
  std::vector<int64_t> mAllRoomIds;
  bool mClearHover { false };
  // 0 for no button, 1 for whisper, 2 for go-to. Both lists write this and mOverRow; the room list
  // uses only 0 and 2.
  int64_t mOverBtn { 0 };
  int64_t mOverRow { -1 };
  std::map<int64_t, std::string> mRoomNames;
  // The last messages as received, empty until one arrives. mUsersRooms is the room list that came
  // with the users; it may be absent, and ListUsers uses it only to name their rooms.
  std::optional<fw::MemoryBlock> mRoomsData, mUsersData, mUsersRooms;
  // Weak, so a held list does not keep its room alive. An expired pointer never equals the current
  // room, and the next fill then starts without the old selection and scroll position.
  std::weak_ptr<TheRoom> mRoomsOf, mUsersOf;
  // Totals as the messages declare them, not a count of the rows, which leave hidden entries out
  // when those are not shown.
  int64_t mRoomTotal { 0 }, mUserTotal { 0 };
  bool mSwapping { false };
  int64_t mTab { 0 };
  std::shared_ptr<ToolTip2> mTipR, mTipU;
  bool mWaiting { false };
  double mWaitSinceUS { 0 };
  std::vector<std::string> mCaptions;
};
