// The press on spots and on empty room: the walk and the spot's events outside authoring;
// the selected spot's handles, selection, its page and the spot menus while authoring.
#include <algorithm>

#include "core/Declares.h"
#include "core/Strings.h"
#include "platform/gui/MenuItem.h"
#include "platform/gui/Mouse.h"
#include "room/TheRoom.h"
#include "room/input/RoomInputSupport.h"

using namespace RoomInput;

namespace {
// The program's one double-click timer, on the press's own time.
bool DoubleClicked() { return Declares::DoubleClickedAt(fw::Mouse::EventTime(), int64_t(NowUs() * 60 / 1e6)); }

bool authoringOn() { return View().authoring && View().operatorOn; }
}  // namespace

bool TheRoom::MouseDownDoor(int64_t x, int64_t y) {
  auto& h = Hooks();
  // Stage 1: the handles of the selected spot.
  if (authoringOn()) {
    const int64_t sel = View().authoringSpot;
    if (sel >= 0 && sel < int64_t(door.size()) && door[size_t(sel)]) {
      auto s = door[size_t(sel)];
      const int64_t last = int64_t(s->Points.size()) - 1;
      for (int64_t j = 1; j + 1 <= last; j += 2) {
        const int64_t vx = s->x + s->Points[size_t(j)], vy = s->y + s->Points[size_t(j + 1)];
        if (vx - 4 < x && x < vx + 4 && vy - 4 < y && y < vy + 4) {
          MouseDownDoorXY[2] = j;
          h.SetAuthoringSpot(sel);
          return true;
        }
      }
      if (s->x - 4 < x && x < s->x + 4 && s->y - 4 < y && y < s->y + 4) {
        if (DoubleClicked()) {
          s->ReCenterDoor();
          SENDTOSERVER(roomdataSEND(false, true));
          h.UpdateEnvironment();
          return false;
        }
        MouseDownDoorXY[0] = x;
        MouseDownDoorXY[1] = y;
        MouseDownDoorXY[2] = -2;
        return true;
      }
    }
  }

  // Stage 2: the spot under the press.
  auto spot = MouseOverDoorLayer(x, y);
  if (spot) {
    if (authoringOn()) {
      if ((ROOMINFOflags & 1) && !ROOMINFOpassword.empty()) {
        h.Beep();
        logmsg(Strings::theroomislocked(), fw::Color::RGB(0, 0, 255));
        return true;
      }
      const int64_t d = int64_t(std::find(door.begin(), door.end(), spot) - door.begin());
      h.SetAuthoringSpot(d);
      MouseDownDoorXY = {spot->x - x, spot->y - y, 0, x, y};
      ClearPaintRects();
      PAINTROOM();
      if (h.IsContextualClick()) {
        ContextualMenuDoorAuthor(spot);
        return false;
      }
      if (DoubleClicked() && d == doubleclickdoor) {
        opendoorinfo(d, false, false);
      } else {
        ClearPaintRects();
        PAINTROOM();
      }
      doubleclickdoor = d;
      return true;
    }
    currentSpot = spot;
    if (!(spot->flags & DoorInfo::kDontMoveHere)) setpos(x, y, true, false, false);
    selectspot(spot);
    return true;
  }

  // Stage 3: empty room.
  if (!authoringOn()) {
    setpos(x, y, true, false, false);
    return false;
  }
  if (!h.IsContextualClick()) {
    h.SetAuthoringSpot(-1);
    doubleclickdoor = -1;
    ClearPaintRects();
    PAINTROOM();
    return false;
  }
  auto root = fw::MenuItem::Create("");
  // Entries without a handler of their own name are enabled by hand.
  auto entry = [&](const std::string& caption) {
    auto m = fw::MenuItem::Create("", caption);
    m->SetAutoEnable(false);
    root->Append(m);
    return m;
  };
  entry(Strings::newdoor());
  entry(Strings::newdoorshape());
  entry(Strings::layoutHelperMenu());
  entry("-");
  entry(Strings::pastedoor())->SetEnabled(DoorInfo::DoorCopy() != nullptr);
  const auto keep = h.Hold(*this);  // the pop-up runs a nested loop
  auto chosen = root->PopUp();
  if (!chosen || mDestroyed) return false;
  const std::string c = chosen->Caption();
  if (c == Strings::newdoor()) AuthorNewSpot();
  else if (c == Strings::newdoorshape()) OpenDoorShapeWindow();
  else if (c == Strings::layoutHelperMenu()) h.LayoutHelperShow();
  else if (c == Strings::pastedoor()) PasteDoor();
  return false;
}
