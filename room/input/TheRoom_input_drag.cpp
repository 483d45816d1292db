// The drag and the release of a press the room took: a dragged user, the paint tools and
// the pen stroke with its budget, a spot picture, the spot being authored, and otherwise
// the pressed spot's events and the right-button move of the own avatar.
#include <cmath>
#include <cstdlib>

#include "core/Pref.h"
#include "core/StringUtils.h"
#include "room/TheRoom.h"
#include "room/input/RoomInputSupport.h"
#include "room/authoring/LayoutShared.h"

using namespace RoomInput;

namespace {
// The last own-avatar point sent during a drag, for every room.
int64_t gSentX = -2147483647, gSentY = -2147483647;

int64_t snap(int64_t v, int64_t g) { return Globals::LayoutSnap(v, g); }

// Half the pen size, rounded down, is taken off both coordinates: a paintsize of 5 shifts the
// point by 2. With painttool set there is no shift.
int64_t penOffset() { return Pref::painttool ? 0 : int64_t(std::floor(double(Pref::paintsize) / 2.0)); }

// The picture grab record: spot index, state, dx, dy, spot id; false when it is not whole.
struct Grab {
  int64_t index { -1 }, dx { 0 }, dy { 0 }, id { 0 };
};
bool readGrab(const std::string& rec, Grab& g) {
  // Five fields of two bytes make ten. The state in bytes 2 and 3 is passed over, and a shorter
  // record leaves g as it was, with index -1.
  if (rec.size() < 10) return false;
  g.index = StringUtils::Ascii2Short(std::string_view(rec).substr(0, 2), false);
  g.dx = StringUtils::Ascii2Short(std::string_view(rec).substr(4, 2), false);
  g.dy = StringUtils::Ascii2Short(std::string_view(rec).substr(6, 2), false);
  g.id = StringUtils::Ascii2Short(std::string_view(rec).substr(rec.size() - 2, 2), false);
  return true;
}

// Asks for a repaint at most every 33000 microseconds, about 30 a second, on the same clock mark
// BGmousemove uses. A skipped call loses no pen point, since the point is stored before it.
void trailRepaint(TheRoom& room) {
  const double now = NowUs();
  if (now - room.mTrailPaintUs < 33000) return;
  room.mTrailPaintUs = now;
  if (room.bufferDbl && now - room.lastFullRebuildUs < 5000000) room.bufferFreshForPaint = true;
  Hooks().InvalidateCanvas();
}
}  // namespace

// The modes are tried in order of precedence and the first that applies takes the whole drag. Only
// the spot's event and the avatar's move can both run in one call.
void TheRoom::bgmousedrag(int64_t x, int64_t y) {
  auto& h = Hooks();
  const int64_t X = ToRoom(x, zoom), Y = ToRoom(y, zoom);
  // The room's size is its background's; until one is loaded, the classic 512 by 384.
  const int64_t W = CurrentBG && CurrentBG->Width() > 0 ? CurrentBG->Width() : 512;
  const int64_t H = CurrentBG && CurrentBG->Height() > 0 ? CurrentBG->Height() : 384;

  if (mUserDragId != 0) {
    auto u = getUser(mUserDragId);
    if (!u) {
      mUserDragId = 0;
      return;
    }
    if (!mUserDragActive) {
      // Travel across plus travel down must reach 4: (2, 1) makes 3 and is still a click, (2, 2)
      // makes 4 and starts the drag. bgmouseup reads mUserDragActive to tell the two apart.
      if (std::llabs(X - mUserDragDownX) + std::llabs(Y - mUserDragDownY) < 4) return;
      mUserDragActive = true;
    }
    // The pointer's travel is added to the user's starting place, so the grip does not jump. From
    // 500, pressed at 505 and now at 530, gives 525, which a room 512 wide holds to 512.
    const int64_t nx = std::max<int64_t>(std::min(X + mUserDragFromX - mUserDragDownX, W), 0);
    const int64_t ny = std::max<int64_t>(std::min(Y + mUserDragFromY - mUserDragDownY, H), 0);
    if (nx == u->x && ny == u->y) return;
    u->PrepDrawEntity();
    u->x = nx;
    u->y = ny;
    u->PrepDrawEntity();
    StartPaintFlushTimer();
    return;
  }

  if (View().drawing) {
    if (h.TextPressActive() || h.StampActive()) {
      if (h.TextPressActive()) h.HoverAt(X, Y);
      else h.StampDragTo(X, Y);
      trailRepaint(*this);
      return;
    }
    static double dragdrawtime = 0;
    const double now = NowUs();
    if (!(now > dragdrawtime + 50)) return;
    auto& points = h.paintpoints();
    const int64_t n = int64_t(points.size()) - 1;
    // n is the index of the last number, so an empty list gives -1: no press began a stroke, and
    // the drag must not start one.
    if (n < 0) return;
    const int64_t o = penOffset();
    const int64_t px = X - o, py = Y - o;
    // With fewer than two points stored the new one counts as fresh even when it repeats the
    // first; later repeats are dropped.
    bool fresh = n < 3 || px != points[size_t(n - 1)] || py != points[size_t(n)];
    if (fresh) {
      const int64_t budget = mPaintBudget > 0 ? mPaintBudget : 15900;
      // n + 3 numbers would be stored after this point, at two bytes each plus 40. A budget of 200
      // thus allows 80 numbers, or 40 points. Past that the stroke stops growing, with one beep,
      // but the release still draws it.
      if (budget < (n + 3) * 2 + 40) {
        fresh = false;
        if (!mPaintBudgetBeeped) {
          mPaintBudgetBeeped = true;
          h.Beep();
        }
      }
    }
    if (fresh) {
      points.push_back(px);
      points.push_back(py);
      trailRepaint(*this);
    }
    dragdrawtime = now;
    return;
  }

  if (View().dragImages) {
    const int64_t T = h.RoomViewTop(), L = h.RoomViewLeft();
    if (!(X > 0 && Y > 0 && Y < T + H && X < L + W)) return;
    Grab g;
    // A press that took no picture leaves no record: then the drag moves nothing.
    if (!readGrab(View().pictureGrab, g) || g.index < 0 || g.index >= int64_t(door.size())) return;
    auto s = door[size_t(g.index)];
    if (!s) return;
    // g.dx is the picture's centre less the pointer at the press. For a spot at 100 with picX 20,
    // pressed at 125, it is -5; dragging to 135 gives 135 - 100 - 5 = 30, the same 10 pixels of
    // travel.
    const int64_t hx = X - s->x + g.dx, vy = Y - s->y + g.dy;
    setpicloc(ROOMINFOid, s->id, s->state, vy, hx, false);
    h.SetChatField(std::to_string(hx) + " " + std::to_string(vy) + " PICLOC");
    return;
  }

  if (View().authoring) {
    const int64_t i = View().authoringSpot;
    if (i < 0 || i >= int64_t(door.size()) || !door[size_t(i)]) return;
    auto s = door[size_t(i)];
    auto& P = s->Points;
    const int64_t U = int64_t(P.size()) - 1;
    // Slot 2 says what is dragged: 0 the whole spot, -2 its origin alone, 1 or more the index of a
    // corner's x in Points, with its y next. Coordinates in Points start at index 1 and are
    // relative to the spot.
    const int64_t m = MouseDownDoorXY[2];
    const int64_t g = h.LayoutSnapStep();
    if (m == 0) {
      int64_t X2 = X + MouseDownDoorXY[0], Y2 = Y + MouseDownDoorXY[1];
      if (g > 0 && U >= 2) {
        int64_t mx = P[1], my = P[2];
        for (int64_t j = 1; j <= U - 1; j += 2) {
          mx = std::min(mx, P[size_t(j)]);
          my = std::min(my, P[size_t(j + 1)]);
        }
        // The grid holds the outline's least x and y, not the spot's origin, so the offset is
        // added before snapping and taken off after.
        X2 = snap(X2 + mx, g) - mx;
        Y2 = snap(Y2 + my, g) - my;
      }
      // Every corner is tested against the room and pushes the whole spot back, which keeps its
      // shape. This follows the snapping, so the room's edge wins over the grid.
      for (int64_t j = 1; j + 1 <= U; j += 2) {
        const int64_t px = P[size_t(j)], py = P[size_t(j + 1)];
        if (H < Y2 + py) Y2 = H - py;
        if (Y2 + py < 0) Y2 += std::llabs(Y2 + py);
        if (W < X2 + px) X2 = W - px;
        if (X2 + px < 0) X2 += std::llabs(X2 + px);
      }
      s->x = X2;
      s->y = Y2;
    } else if (m == -2) {
      // The origin moves while the corners stay where they are on the screen: from 100 to 110, dx
      // is -10, and a corner at 20 becomes 10, still 120 in the room.
      const int64_t sx = snap(X, g), sy = snap(Y, g);
      const int64_t dx = s->x - sx, dy = s->y - sy;
      s->x = sx;
      s->y = sy;
      for (int64_t j = 1; j + 1 <= U; j += 2) {
        P[size_t(j)] += dx;
        P[size_t(j + 1)] += dy;
      }
    } else {
      int64_t sx = snap(X, g), sy = snap(Y, g);
      if (m >= 1 && m + 1 <= U) {
        sy = sy > H ? H : (sy < 0 ? 0 : sy);
        sx = sx > W ? W : (sx < 0 ? 0 : sx);
        P[size_t(m)] = sx - s->x;
        P[size_t(m + 1)] = sy - s->y;
      }
    }
    s->doorPrep();
    PAINTROOM();
    return;
  }

  if (currentSpot && (X != Globals::lastSpotDragX || Y != Globals::lastSpotDragY) &&
      NowUs() > Globals::lastSpotDragTime + 100000) {
    Globals::lastSpotDragX = X;
    Globals::lastSpotDragY = Y;
    Globals::lastSpotDragTime = NowUs();
    // A copy of the pointer keeps the spot alive through its handler, even if that handler causes
    // currentSpot to be dropped.
    auto spot = currentSpot;
    if (auto& run = RoomModelHooks::Current().triggerHotspotEvent) run(*this, *spot, "MOUSEDRAG");
  }
  if (h.Blegging()) {
    const double t = NowUs();
    // Two rates: the live call runs at most about 15 times a second and only for a new point, the
    // other about 30. The live call stamps both times, so the other does not follow at once.
    if (Pref::superslidelive && t > Globals::lastDragSetposTime + 66667 && (X != gSentX || Y != gSentY)) {
      Globals::lastDragSetposTime = t;
      Globals::lastDragLocalTime = t;
      gSentX = X;
      gSentY = Y;
      setpos(X, Y, true, false, true);
    } else if (t > Globals::lastDragLocalTime + 33000) {
      Globals::lastDragLocalTime = t;
      setpos(X, Y, false, false, false);
    }
  }
}

void TheRoom::bgmouseup(int64_t x, int64_t y) {
  auto& h = Hooks();
  if (mUserDragId != 0) {
    const int64_t id = mUserDragId;
    const std::string name = mUserDragName;
    const bool active = mUserDragActive;
    mUserDragId = 0;
    mUserDragActive = false;
    if (!active) {
      AddWhisperUser(id, name);
      return;
    }
    auto u = getUser(id);
    if (!u || (u->x == mUserDragFromX && u->y == mUserDragFromY)) return;
    const int64_t dx = u->x - mUserDragFromX, dy = u->y - mUserDragFromY;
    // The put-back waits for the user's move from the server, 2000 ms at most.
    AwaitUserDrag(u);
    // The starting place is kept apart, because a new press on a user overwrites mUserDragFromX
    // and mUserDragFromY while the wait is still on.
    mUserDragAwaitFromX = mUserDragFromX;
    mUserDragAwaitFromY = mUserDragFromY;
    sendWhisper(currentUserId, id, "`move " + std::to_string(dx) + " " + std::to_string(dy));
    return;
  }

  if (View().drawing) {
    if (h.TextPressActive()) h.TextPressEnd(x, y);
    if (h.StampActive()) h.StampEnd();
    auto& points = h.paintpoints();
    const int64_t n = int64_t(points.size()) - 1;
    if (n < 0) return;
    const int64_t o = penOffset();
    // The release point closes the stroke unless it is already last. A click without a drag gets
    // its point twice, so DrawNthLine receives at least two points.
    if (n < 3 || points[size_t(n - 1)] != x - o || points[size_t(n)] != y - o) {
      points.push_back(x - o);
      points.push_back(y - o);
    }
    h.DrawNthLine(*this, Pref::painttool, Pref::penback, Pref::paintcolor, Pref::paintsize, points);
    points.clear();
    return;
  }

  // Picture drag before authoring, as the drag takes them: a picture moved on the screen
  // is sent, not left for the next room description to put back.
  if (View().dragImages && View().operatorOn) {
    Grab g;
    if (readGrab(View().pictureGrab, g) && g.index >= 0 && g.index < int64_t(door.size()) && door[size_t(g.index)]) {
      auto s = door[size_t(g.index)];
      const int64_t nx = x + g.dx - s->x, ny = y + g.dy - s->y;
      sendSetPicLoc(ROOMINFOid, g.id, ny, nx);
      h.SetChatField(std::to_string(nx) + " " + std::to_string(ny) + " PICLOC");
    }
    // Dropped even when nothing was sent; otherwise a later press that hits no picture would drag
    // this one again.
    h.SetPictureGrab("");
    return;
  }

  if (View().authoring && View().operatorOn) {
    const int64_t i = View().authoringSpot;
    if (i < 0 || i >= int64_t(door.size()) || !door[size_t(i)]) return;
    if (x == MouseDownDoorXY[3] && y == MouseDownDoorXY[4]) return;
    auto s = door[size_t(i)];
    // Moving the whole spot needs only its location sent. A changed corner or origin, or Alt held,
    // alters more than that, so the room data is sent instead, unless it comes back empty.
    if (MouseDownDoorXY[2] == 0 && !AltHeld()) sendDoorLoc(ROOMINFOid, s->id, s->x, s->y);
    else if (const std::string save = roomdataSEND(false, true); !save.empty()) Write(save);
    return;
  }

  if (currentSpot) {
    auto spot = currentSpot;
    if (auto& run = RoomModelHooks::Current().triggerHotspotEvent) run(*this, *spot, "MOUSEUP");
    currentSpot.reset();
  }
  if (h.Blegging()) {
    // The last position goes out regardless of the drag's rate limits, so the avatar ends where
    // the button was released.
    setpos(x, y, true, false, true);
    h.SetBlegging(false);
    if (currentUser) currentUser->paintfacechange(false);
  }
}
