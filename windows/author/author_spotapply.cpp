// The spot page's OK: the page written back into the edited spot, its pictures and states
// rebuilt from the picture list, its corners adjusted, and the whole room sent; and the
// page's Cancel and Delete.
#include <algorithm>
#include <cmath>

#include "core/Strings.h"
#include "platform/base/String.h"
#include "platform/gui/MessageDialog.h"
#include "platform/gui/Screen.h"
#include "platform/gui/TextField.h"
#include "room/authoring/AuthoringSupport.h"
#include "room/TheRoom.h"
#include "core/StringUtils.h"
#include "room/model/DoorInfo.h"
#include "room/model/DoorStateInfo.h"
#include "room/model/PictureInfo.h"
#include "ui/ThemedCheckBox.h"
#include "ui/ThemedPopupMenu.h"
#include "ui/controls/SuperTextArea.h"
#include "ui/themedlist/ThemedList.h"
#include "windows/author/AuthorEdit.h"
#include "windows/author/author.h"

namespace AuthorEdit {

// Writes the spot page back into the edited spot and sends the room. PushButton3_Action finds the
// spot, refuses a locked room or a number out of range, and only then changes anything. The
// picture rows pass through three steps in a fixed order: addpicture makes sure the room has an
// entry for each row, addremovestate turns the rows into the spot's states, and removepicture
// drops the entries that no spot uses. Corner count and flags are worked out by small functions on
// plain values, and the save follows once the spot is complete.
int64_t SpotFlags(int64_t layerRow, const std::array<bool, 7>& options) {
  int64_t flags = 0;
  if (layerRow == 2) flags |= 4;
  if (layerRow == 1) flags |= 64;
  if (layerRow == 3) flags |= 1;
  for (size_t i = 0; i < 7; ++i)
    if (options[i]) flags |= kOptionFlags[i];
  return flags;
}

// The tests run in order, so 4 wins over 64 and 64 over 1 when several bits are set. Popup row 2
// gives flag 4 and layer 1, row 1 gives 64 and layer 2, and row 3 gives 1 and layer 3.
uint8_t DrawLayerOf(int64_t flags) {
  if (flags & 4) return 1;
  if (flags & 64) return 2;
  if (flags & 1) return 3;
  return 0;
}

// The count is held to 0 to 32, and the second value is the corrected text for the field, empty
// when no correction is needed: "40" gives 32 and "32", "5" gives 5 and an empty text.
Corners CornersFrom(std::string_view text) {
  const int64_t n = DestinationNumber(text);
  if (n > 32) return {32, "32"};
  if (n < 0) return {0, "0"};
  return {n, {}};
}

// Element 0 is not part of a corner; the x, y pairs start at element 1, so 5 elements hold 2
// corners. Going from 2 to 4 appends two points at the first corner's x, 14 and then 7 below its
// y. Shrinking cuts pairs off the end and leaves element 0.
void SetCornerCount(std::vector<int64_t>& points, int64_t n) {
  if (points.empty()) points.push_back(0);
  const int64_t c = (int64_t(points.size()) - 1) / 2;
  if (n > c) {
    const bool hasFirst = points.size() - 1 > 1;
    const int64_t x1 = hasFirst ? points[1] : 0, y1 = hasFirst ? points[2] : 0;
    for (int64_t k = n - c; k >= 1; --k) {
      points.push_back(x1);
      points.push_back(y1 + 7 * k);
    }
  } else {
    for (int64_t k = 0; k < c - n && points.size() - 1 >= 1; ++k) points.resize(points.size() - 2);
  }
}

void addpicture(Pictures& pictures, const std::vector<PicRow>& rows) {
  // Rows are taken from last to first, so when two rows name the same picture the upper row's
  // transparency is the one that stays.
  for (auto r = rows.rbegin(); r != rows.rend(); ++r) {
    auto match = std::find_if(pictures.begin(), pictures.end(),
                              [&](const auto& p) { return p && SameName(p->fullname, r->name); });
    if (match != pictures.end()) {
      (*match)->transparency = r->transparency;
      continue;
    }
    auto pic = std::make_shared<PictureInfo>();
    pic->fullname = r->name;
    pic->name = StringUtils::urlfilename(r->name);
    pic->transparency = r->transparency;
    // The smallest id from 1 up that no picture of the room has.
    while (std::any_of(pictures.begin(), pictures.end(), [&](const auto& p) { return p && p->id == pic->id; }))
      ++pic->id;
    pictures.push_back(pic);
  }
}

void addremovestate(const Pictures& pictures, DoorInfo& spot, const std::vector<PicRow>& rows) {
  // States are rebuilt from nothing in row order, so removed or reordered rows take effect. A row
  // without a picture still needs the entry addpicture made for its name, because a state is added
  // only on a match; it then gets picture id 0.
  spot.stateInfos.clear();
  for (const auto& r : rows)
    for (const auto& p : pictures)
      if (p && SameName(p->fullname, r.name))
        spot.AddStatePic(r.name.empty() || IsNoPicture(r.name) ? 0 : p->id, r.x, r.y, false);
}

bool picInUse(const Spots& spots, int64_t pictureId) {
  for (const auto& s : spots)
    if (s)
      for (const auto& st : s->stateInfos)
        if (st && st->picId == pictureId) return true;
  return false;
}

void removepicture(Pictures& pictures, const Spots& spots) {
  // Walking backwards keeps the indexes still to be visited valid after an erase. Null entries are
  // dropped as well.
  for (auto i = int64_t(pictures.size()) - 1; i >= 0; --i)
    if (!pictures[size_t(i)] || !picInUse(spots, pictures[size_t(i)]->id)) pictures.erase(pictures.begin() + i);
}

}  // namespace AuthorEdit

void author::PushButton3_Action() {
  auto spot = EditedSpot();
  if (!spot) {
    // Spot gone (deleted, or the room left): nothing is written.
    Close();
    return;
  }
  TheRoom& room = *parentroom;
  if (room.ROOMINFOflags & 1) {
    fw::Beep();
    fw::MessageBox(Strings::youmustunlockroomfirst());
    return;
  }
  // Ids, destination and state travel in 16 bits: a number that does not fit is refused.
  const auto id = AuthorEdit::FieldNumber(doorid()->Text(), AuthorEdit::kWireMin, AuthorEdit::kWireMax);
  const auto dest = AuthorEdit::FieldNumber(doordest()->Text(), AuthorEdit::kWireMin, AuthorEdit::kWireMax);
  const auto shown = AuthorEdit::FieldNumber(state()->Text(), AuthorEdit::kWireMin, AuthorEdit::kWireMax);
  // All three numbers are checked before the first assignment, so a refusal leaves the spot as it
  // was.
  if (!id || !dest || !shown) {
    fw::Beep();
    return;
  }
  spot->id = *id;
  spot->dest = *dest;
  spot->name = doorname()->Text();
  spot->type = doorType()->ListIndex();
  spot->state = *shown;
  // The option numbers skip 2 and 6. Their order must match kOptionFlags and the same list in
  // ShowSpotInfo, or a box would set another option's flag.
  static constexpr int64_t kBoxes[7] = {1, 3, 4, 5, 7, 8, 9};
  std::array<bool, 7> boxes {};
  for (size_t i = 0; i < 7; ++i) boxes[i] = option(kBoxes[i])->Value();
  spot->flags = AuthorEdit::SpotFlags(doorimagelayer()->ListIndex(), boxes);
  spot->drawlayer = AuthorEdit::DrawLayerOf(spot->flags);

  std::vector<AuthorEdit::PicRow> rows;
  auto list = picList();
  for (int64_t i = 0; i < list->RowCount(); ++i)
    if (auto r = list->RowAt(i)) {
      AuthorEdit::PicRow row {r->Cell(0), r->Number, 0, 0};
      PicRowXY(r.get(), row.x, row.y);
      rows.push_back(row);
    }
  AuthorEdit::addpicture(room.PICTURES, rows);
  AuthorEdit::addremovestate(room.PICTURES, *spot, rows);
  AuthorEdit::removepicture(room.PICTURES, room.door);
  spot->script = EditField1()->Text();

  const auto corners = AuthorEdit::CornersFrom(points()->Text());
  // The field is rewritten only when the count was out of range.
  if (!corners.shown.empty()) points()->SetText(corners.shown);
  AuthorEdit::SetCornerCount(spot->Points, corners.count);
  spot->doorPrep();

  const std::string save = room.roomdataSEND(false, true);
  if (!save.empty()) Authoring::WriteSave(room, save);  // says so when it cannot go out
  Close();
}

void author::PushButton1_Action() { Close(); }

void author::PushButton2_Action() {
  // This shared pointer keeps the spot alive through Delete, so its address can still be compared
  // afterwards.
  auto spot = EditedSpot();
  if (!spot) return;
  const TheRoom* room = parentroom.get();
  // The question runs the loop; the window closes only if it still shows that spot.
  if (spot->Delete() && StillOn(room, spot.get())) Close();
}
