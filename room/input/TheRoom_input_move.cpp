// The pointer moving over the room with no button held: the layout helper's position,
// the coordinates in the Operator menu's title, the paint tools' cursors and previews, and
// otherwise the roll-over tests with the cursor and the door's status text they choose.
#include <cstdlib>

#include "room/TheRoom.h"
#include "room/input/RoomInputSupport.h"
#include "room/session/SessionHooks.h"

using namespace RoomInput;

namespace {
int64_t leadingNumber(const std::string& s) { return std::strtoll(s.c_str(), nullptr, 10); }
}  // namespace

void TheRoom::PassPointerOverRoom() {
  int64_t x = 0, y = 0;
  if (SessionHooks::Get<SessionHooks::Tabs>().IsCurrentRoom(*this) && Hooks().RoomPointer(x, y)) BGmousemove(x, y);
}

void TheRoom::BGmousemove(int64_t x, int64_t y) {
  using C = RoomInputHooks::Cursor;
  auto& h = Hooks();
  Globals::LayoutMouseX = x;
  Globals::LayoutMouseY = y;
  if (error) {
    h.SetCursor(C::Finger);
    return;
  }
  if (View().showCoords) {
    const std::string caption = h.MenuCaption("oper");
    const auto comma = caption.find(',');
    // A caption without numbers (the menu's own title) reads as 0, 0.
    const int64_t cx = leadingNumber(caption), cy = leadingNumber(comma == std::string::npos ? caption : caption.substr(comma + 1));
    if (cx != x || cy != y) h.SetMenuCaption("oper", std::to_string(x) + "," + std::to_string(y));
  }
  if (View().drawing) {
    if (ControlHeld() || h.PickerArmed()) {
      h.SetCursor(C::Eyedropper);
      return;
    }
    const bool text = h.TextToolOn();
    if (text || h.StampToolOn()) {
      h.SetCursor(text ? C::IBeam : C::Pencil);
      h.HoverAt(x, y);
      const double now = NowUs();
      if (now - mTrailPaintUs >= 33000) {
        mTrailPaintUs = now;
        if (bufferDbl && now - lastFullRebuildUs < 5000000) bufferFreshForPaint = true;
        h.InvalidateCanvas();
      }
      return;
    }
    h.SetCursor(C::Pencil);
    return;
  }

  auto spot = MouseOverDoor(x, y);
  auto worn = MouseOverProp(x, y);
  const bool overUser = MouseOverUser(x, y);
  const int64_t loose = MouseOverLooseProp(x, y, false);
  mouseoverDoor = spot;

  if (h.LayoutHelperOpen()) {
    h.SetCursor(C::Layout);
  } else if (overUser && !worn) {
    h.SetCursor(C::Finger);
  } else if (!worn && loose == 0 && (!spot || spot->type == 0)) {
    h.SetCursor(C::Arrow);
  } else if (spot && !worn && loose == 0 && spot->type >= 1) {
    h.SetCursor(C::Finger);
    if (spot != highlitedoor && spot->dest >= 1) {
      highlitedoor = spot;
      // A hint of the roll-over kind; the label keeps the colour it has.
      const std::string text = ReturnRoomName(spot);
      if (auto& hint = RoomModelHooks::Current().SetStatusHint; hint && !text.empty()) hint(*this, text);
    }
  } else if ((loose >= 1 && !overUser) || worn) {
    h.SetCursor(C::OpenHand);
    EraseDoorHighlite();
  }
}
