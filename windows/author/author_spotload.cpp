// The spot page filled from one spot: its fields, its picture states and script, and the
// destination popup with the room's spots (a Dead Bolt) or the server's rooms.
#include <cmath>

#include "core/Pref.h"
#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/gui/PagePanel.h"
#include "platform/gui/TextField.h"
#include "room/TheRoom.h"
#include "room/chat/TheRoomChatText.h"
#include "room/model/DoorInfo.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "room/model/SpotInfoPage.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/controls/SuperTextArea.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/author/AuthorEdit.h"
#include "windows/author/author.h"

namespace AuthorEdit {

namespace {
// The text as a number: a sign, digits and a fraction; anything else reads 0.
double numberOf(std::string_view text) {
  const std::string t = fw::String::Trim(std::string(text));
  if (t.empty()) return 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  return end == t.c_str() ? 0 : v;
}
}  // namespace

std::optional<int64_t> FieldNumber(std::string_view text, int64_t lo, int64_t hi) {
  const double v = std::trunc(numberOf(text));
  if (std::isnan(v) || v < double(lo) || v > double(hi)) return std::nullopt;
  return int64_t(v);
}

int64_t DestinationNumber(std::string_view text) {
  const double v = std::trunc(numberOf(text));
  if (std::isnan(v)) return 0;
  if (v >= 9.2e18) return INT64_MAX;
  if (v <= -9.2e18) return INT64_MIN;
  return int64_t(v);
}

int64_t LastRowTagged(const std::vector<int64_t>& tags, int64_t number) {
  int64_t found = -1;
  for (size_t i = 0; i < tags.size(); ++i)
    if (tags[i] == number) found = int64_t(i);
  return found;
}

int64_t FirstRowTagged(const std::vector<int64_t>& tags, int64_t number) {
  for (size_t i = 0; i < tags.size(); ++i)
    if (tags[i] == number) return int64_t(i);
  return -1;
}

std::vector<RoomEntry> ReadRoomList(const fw::MemoryBlock& m, const std::string& encoding) {
  std::vector<RoomEntry> out;
  const int64_t size = m.Size();
  if (size < 12) return out;
  const int64_t count = m.Int32Value(8);
  // Read in the server's own encoding, as chat is: Latin-1 only when it names none.
  const auto enc = TheRoomChatText::Encoding(encoding);
  int64_t p = 12;
  for (int64_t i = 0; i < count && p + 9 <= size; ++i) {
    const int64_t n = m.UInt8Value(p + 8);
    if (p + 9 + n > size) break;  // a name running past the message is not read
    out.push_back({m.Int32Value(p), Pref::DefineUTF8(m.StringValue(p + 9, n), enc)});
    p += 12 + n - (n % 4);
  }
  return out;
}

}  // namespace AuthorEdit

namespace {
std::vector<int64_t> tagsOf(const ThemedPopupMenu& menu) {
  std::vector<int64_t> tags;
  for (int64_t i = 0; i < menu.RowCount(); ++i) tags.push_back(menu.RowTagAt(i).IntegerValue());
  return tags;
}
}  // namespace

void author::ShowSpotInfo(TheRoom& room, const SpotInfoPage& page) {
  if (page.doorindex < 0 || page.doorindex >= int64_t(room.door.size())) return;
  Hide();
  auto held = room.weak_from_this().lock();
  parentroom = held ? std::static_pointer_cast<TheRoom>(held) : nullptr;
  doorindex = page.doorindex;
  doorspot = room.door[size_t(page.doorindex)];
  doorid()->SetText(page.doorid);
  doordest()->SetText(page.doordest);
  doorname()->SetText(page.doorname);
  doorname()->SetSelection(0, 0);
  doorType()->SetListIndex(page.doorType);
  state()->SetText(page.state);
  points()->SetText(page.points);
  if (page.imageLayerRow >= 0) doorimagelayer()->SetListIndex(page.imageLayerRow);
  static constexpr int64_t kBoxes[7] = {1, 3, 4, 5, 7, 8, 9};
  for (size_t i = 0; i < 7; ++i) option(kBoxes[i])->SetValue(page.options[i]);
  loadsomeinfo();
  if (page.deadBolt) loaddoorlist();
  else loadroomlist();
  doorname()->SetFocus();
  // Taking the focus selects a field's text: the name keeps its caret at the start instead.
  doorname()->SetSelection(0, 0);
  if (page.page == 3) {
    // The switch stores the form's own size first; the script page then takes its stored
    // size, or 700 x 500.
    const bool switched = PagePanel1()->Value() != 3;
    PagePanel1()->SetValue(3);
    if (!switched || !scriptPageSizeRestored) ResizeTo(700, 500);
    EditField1()->SetFocus();
  } else if (page.page == 2) {
    PagePanel1()->SetValue(2);
    picList()->SetFocus();
  } else {
    // The spot page also when the window was open on another page; a window already on it
    // keeps its place.
    if (PagePanel1()->Value() != 0) PagePanel1()->SetValue(0);
    ResizeTo(page.width, page.height);
    // The form is shown at this size and the user cannot change it.
    SetMinimumSize(W(), H());
    SetMaximumSize(W(), H());
  }
  Show();
}

void author::loadsomeinfo() {
  auto spot = EditedSpot();
  if (!spot || !parentroom) return;
  spot->removeTempStates();
  picList()->RemoveAllRows();
  picList()->SetScrollTop(0);
  picThumbs.clear();
  picThumbsMade = false;
  for (const auto& st : spot->stateInfos) {
    if (!st) continue;
    std::string name = st->picId == 0 ? AuthorEdit::NoPictureName() : std::string();
    int64_t transparency = -1;
    // The last picture of the id wins, as the room's list is read.
    for (const auto& p : parentroom->PICTURES)
      if (p && p->id == st->picId) {
        name = p->fullname;
        transparency = p->transparency;
      }
    PicAddRow(name, transparency, st->picX, st->picY);
  }
  EditField1()->SetText(spot->script);
}

void author::loaddoorlist() {
  auto menu = roomlist();
  menu->DeleteAllRows();
  if (!parentroom) return;
  const int64_t dest = AuthorEdit::DestinationNumber(doordest()->Text());
  for (size_t i = 0; i < parentroom->door.size(); ++i) {
    const auto& d = parentroom->door[i];
    if (!d) continue;
    menu->AddRow("DOOR ID: " + std::to_string(d->id));
    menu->SetRowTagAt(menu->RowCount() - 1, fw::Variant(d->id));
    if (d->id == dest) menu->SetListIndex(menu->RowCount() - 1);
  }
}

void author::loadroomlist() {
  if (doorType()->ListIndex() == DoorInfo::kDeadBolt || !parentroom) return;
  if (!parentroom->RoomlistDATA || parentroom->RoomlistDATA->Size() == 0) {
    parentroom->sendRoomListRequest();
    parentroom->sendUserListRequest();
    return;
  }
  auto menu = roomlist();
  menu->DeleteAllRows();
  const int64_t dest = AuthorEdit::DestinationNumber(doordest()->Text());
  dontchange = true;
  for (const auto& e : AuthorEdit::ReadRoomList(*parentroom->RoomlistDATA, parentroom->serverTextEncoding)) {
    menu->AddRow(e.name);
    menu->SetRowTagAt(menu->RowCount() - 1, fw::Variant(e.id));
    if (e.id == dest) menu->SetListIndex(menu->RowCount() - 1);
  }
  dontchange = false;
}

void author::doorType_Open() {
  for (const auto& t : {Strings::normal(), Strings::passage(), Strings::shutabledoor(), Strings::lockabledoor(),
                        Strings::deadbolt(), Strings::navarea()})
    doorType()->AddRow(t);
}

void author::doorType_Change() {
  if (dontchange) return;
  dontchange = true;
  if (doorType()->ListIndex() == DoorInfo::kDeadBolt) loaddoorlist();
  else loadroomlist();
  dontchange = false;
}

void author::roomlist_Change() {
  auto menu = roomlist();
  if (dontchange || menu->ListIndex() < 0) return;
  dontchange = true;
  doordest()->SetText(std::to_string(menu->RowTagAt(menu->ListIndex()).IntegerValue()));
  dontchange = false;
}

void author::doordest_TextChange() {
  if (dontchange) return;
  const int64_t dest = AuthorEdit::DestinationNumber(doordest()->Text());
  dontchange = true;
  roomlist()->SetListIndex(AuthorEdit::FirstRowTagged(tagsOf(*roomlist()), dest));
  dontchange = false;
}

void author::doorimagelayer_Open() {
  for (const auto& t : {Strings::nothing(), Strings::nametags(), Strings::props(), Strings::all()})
    doorimagelayer()->AddRow(t);
}

std::shared_ptr<DoorInfo> author::EditedSpot() {
  auto spot = doorspot.lock();
  if (!spot || !parentroom) return nullptr;
  const auto& list = parentroom->door;
  if (doorindex >= 0 && doorindex < int64_t(list.size()) && list[size_t(doorindex)] == spot) return spot;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == spot) {
      doorindex = int64_t(i);
      return spot;
    }
  return nullptr;
}

bool author::StillOn(const TheRoom* room, const DoorInfo* spot) const {
  return !IsClosed() && parentroom.get() == room && doorspot.lock().get() == spot;
}
