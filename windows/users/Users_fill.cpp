// The classic users window's two lists filled from the server's list messages: hidden
// entries, the filter of the shown tab, room names of the users and the title's counts.
#include <any>
#include <unordered_map>

#include "core/Pref.h"
#include "core/Strings.h"
#include "mainwindow/Main.h"
#include "platform/base/String.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "ui/ThemedButton.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedTabHeader.h"
#include "ui/controls/SuperListBox.h"
#include "windows/users/Users.h"
#include "windows/users/UsersLists.h"
#include "windows/users/UsersPanel.h"

namespace {

// An empty filter lets every name through. Only the name is lowered here, so the caller has to
// pass a filter already in lowercase: "Bob" matches "bo" but would not match "Bo".
bool passes(const std::string& name, const std::string& filterLower) {
  return filterLower.empty() || fw::String::Lowercase(name).find(filterLower) != std::string::npos;
}

std::string encodingOf(TheRoom* room) { return room ? room->serverTextEncoding : std::string(); }

// Rows are rebuilt with the scroll bar's place kept; the list draws and sorts once at the end.
struct Refill {
  SuperListBox& list;
  int64_t top;
  // The initialisers run before the body, so top is read while the old rows are still in the list.
  explicit Refill(SuperListBox& l) : list(l), top(l.ScrollPosition()) {
    list.RemoveAllRows();
    list.BeginUpdate();
  }
  // A fill that throws leaves the rows it added, drawn.
  ~Refill() {
    if (!done) list.EndUpdate();
  }
  // done is set first so that the destructor doesn't call EndUpdate a second time, even if the
  // sort throws. The scroll place goes back last, once the rows are in their final order.
  void Done() {
    done = true;
    list.EndUpdate();
    list.Sort();
    list.SetScrollPosition(top);
  }
  bool done = false;
};

}  // namespace

// The cast succeeds only for a tag stored as exactly int32_t, which is why the fills convert each
// value before storing it. A missing tag or one of another type gives 0, the same as a stored 0.
int64_t Users::TagOf(const fw::ListBox& list, int64_t row, int64_t column) {
  const std::any tag = list.CellTagAt(row, column);
  const int32_t* v = std::any_cast<int32_t>(&tag);
  return v ? *v : 0;
}

// This text is also what gotoUser compares a row's room column with, so both have to come from
// here.
std::string Users::HiddenName() { return "(" + Strings::hidden() + ")"; }

void Users::ClearLists() {
  userlist()->RemoveAllRows();
  roomlistbox()->RemoveAllRows();
}

void Users::listrooms(const fw::MemoryBlock& rooms) {
  SetShowHiddenVisible();
  // The whole message is kept, with the rooms the filter drops: showhidden_Action refills from it
  // and a drag takes the full room order from it.
  lastRoomListData = rooms;
  const bool showHidden = Pref::showHiddenRooms;
  auto list = roomlistbox();
  Refill refill(*list);
  setDraggableRooms();
  TheRoom* room = UsersPanel::CurrentRoom();
  // On tab 0 the filter box belongs to the users, so the rooms are listed unfiltered. listusers
  // does the reverse on tab 1.
  const std::string wanted =
      TabHeader()->SelectedTabIndex() == 0 ? std::string() : fw::String::Lowercase(filter()->Text());
  const std::string enc = encodingOf(room);
  UsersLists::ForEach(rooms, [&](const UsersLists::Record& rec) {
    const std::string name = UsersLists::DecodeName(rec.name, enc);
    if (!passes(name, wanted) || ((rec.flags & 0x20) && !showHidden)) return;
    list->AddRow(std::vector<std::string>{"", name, std::to_string(rec.number)});
    const int64_t at = list->LastIndex();
    // The tags carry what the cells don't show: flags in 0, id in 1, number in 2. Painting,
    // sorting and the go-to actions read them by these positions.
    list->SetCellTagAt(at, 0, int32_t(rec.flags));
    list->SetCellTagAt(at, 1, int32_t(rec.id));
    list->SetCellTagAt(at, 2, int32_t(rec.number));
  });
  refill.Done();
  refreshButton()->SetEnabled(true);
  setTitle(UsersLists::DeclaredCount(rooms));
}

// Without a user message the old rows stay. A missing room message is allowed: the room total is
// then 0 and the names come from the fallbacks.
void Users::listusers(const std::optional<fw::MemoryBlock>& users, const std::optional<fw::MemoryBlock>& rooms) {
  if (!users) return;
  SetShowHiddenVisible();
  lastUserListData = users;
  lastUserListData2 = rooms;
  const bool showHidden = Pref::showHiddenUsers;
  auto list = userlist();
  Refill refill(*list);
  const int64_t roomTotal = rooms ? UsersLists::DeclaredCount(*rooms) : 0;
  const int64_t userCount = UsersLists::DeclaredCount(*users);
  const std::string wanted =
      TabHeader()->SelectedTabIndex() == 1 ? std::string() : fw::String::Lowercase(filter()->Text());
  TheRoom* room = UsersPanel::CurrentRoom();
  const std::string enc = encodingOf(room);
  // One walk of the room message names every room; the first record of an id wins, as a
  // walk from the start would find it.
  std::unordered_map<int64_t, std::string> names;
  if (rooms)
    UsersLists::ForEach(*rooms, [&](const UsersLists::Record& rec) {
      // The id is widened without its sign, so -1 becomes 4294967295 and no key is negative.
      names.try_emplace(int64_t(uint32_t(rec.id)), UsersLists::DecodeName(rec.name, enc));
    });
  std::string fallback;
  int64_t fallbackId = -1;
  if (room && !room->ROOMINFOname.empty()) {
    fallbackId = room->ROOMINFOid;
    fallback = room->ROOMINFOname;
  }
  const std::string hidden = HiddenName();
  UsersLists::ForEach(*users, [&](const UsersLists::Record& rec) {
    const std::string name = UsersLists::DecodeName(rec.name, enc);
    if (!passes(name, wanted) || ((rec.flags & 0x200) && !showHidden)) return;
    auto it = names.find(rec.number);
    // The room message's name comes first, then the current room's own name, then the hidden text.
    list->AddRow(std::vector<std::string>{
        "", name, it != names.end() ? it->second : rec.number == fallbackId ? fallback : hidden});
    const int64_t at = list->LastIndex();
    list->SetCellTagAt(at, 0, int32_t(rec.flags));
    list->SetCellTagAt(at, 1, int32_t(rec.id));
    list->SetCellTagAt(at, 2, int32_t(rec.number));
  });
  refill.Done();
  refreshButton()->SetEnabled(true);
  // setTitle reads nbrUsers, so it is set before the call. A later listrooms reuses it for the
  // user half of the title.
  nbrUsers = userCount;
  setTitle(roomTotal);
}

// Finds one room's name in the same order as listusers: message, current room, hidden text. The
// walk runs to its end, and the test of found keeps the first match.
std::string Users::giveroomname(int64_t id, const std::optional<fw::MemoryBlock>& rooms,
                                const std::string& encoding) const {
  std::optional<std::string> found;
  if (rooms)
    UsersLists::ForEach(*rooms, [&](const UsersLists::Record& rec) {
      if (!found && int64_t(uint32_t(rec.id)) == id) found = UsersLists::DecodeName(rec.name, encoding);
    });
  if (found) return *found;
  TheRoom* room = UsersPanel::CurrentRoom();
  if (room && room->ROOMINFOid == id && !room->ROOMINFOname.empty()) return room->ROOMINFOname;
  return HiddenName();
}

// With 12 rows of 40 a part reads "12 of 40"; when the rows are not fewer than the total, the
// total stands alone.
void Users::setTitle(int64_t roomTotal) {
  auto part = [](int64_t rows, int64_t total) {
    return rows < total ? std::to_string(rows) + " of " + std::to_string(total) : std::to_string(total);
  };
  SetTitle(Strings::users() + ": " + part(userlist()->RowCount(), nbrUsers) + "    " + Strings::rooms() + ": " +
           part(roomlistbox()->RowCount(), roomTotal));
}

// Refills from the current room's data, not from the last messages kept here. The typed text is
// stored separately for each tab.
void Users::filter_TextChange() {
  const std::string text = filter()->Text();
  auto room = UsersPanel::CurrentRoomShared();
  if (TabHeader()->SelectedTabIndex() == 0) {
    searchusers = text;
    if (room && room->UserlistDATA && room->RoomlistDATA) listusers(room->UserlistDATA, room->RoomlistDATA);
  } else {
    searchrooms = text;
    if (room && room->RoomlistDATA) listrooms(*room->RoomlistDATA);
  }
}

void Users::ShowHiddenSetting() {
  const bool stored = TabHeader()->SelectedTabIndex() != 0 ? Pref::showHiddenRooms : Pref::showHiddenUsers;
  // An unchanged box returns early, which saves a refill. Otherwise showhidden_Action writes the
  // same value back and fills the list again.
  if (showhidden()->Value() == stored) return;
  showhidden()->SetValue(stored);
  showhidden_Action();
}

void Users::showhidden_Action() {
  if (TabHeader()->SelectedTabIndex() != 0) {
    // The preference is written before the refill because listrooms reads it.
    Pref::showHiddenRooms = showhidden()->Value();
    if (lastRoomListData) listrooms(*lastRoomListData);
  } else {
    Pref::showHiddenUsers = showhidden()->Value();
    if (lastUserListData) listusers(lastUserListData, lastUserListData2);
  }
}
