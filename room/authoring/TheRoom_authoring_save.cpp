// The one place a spot's outline and location commit: every outline edit of authoring
// (shapes, pending steps, layout pins, the "~doorsize" and "~doorshape" commands) ends
// here, saves the whole room at once, and is taken back when the save cannot go out.
#include "core/Strings.h"
#include "platform/base/String.h"
#include "room/TheRoom.h"
#include "room/authoring/AuthoringSupport.h"
#include "room/authoring/DoorShapes.h"

using namespace Authoring;

bool Authoring::WriteSave(TheRoom& room, const std::string& save) {
  const bool goesOut = (room.IsConnected() || room.IsConnecting()) && room.BytesLeftToSend() <= KeldarSocket::kMaxUnsentBytes;
  room.Write(save);
  // A save the connection drops would otherwise go unnoticed until the room comes back.
  if (!goesOut) room.logmsg(Strings::roomsavenotsent(), fw::Color::RGB(0xCC, 0, 0));
  return goesOut;
}

bool TheRoom::SaveDoorShape(DoorInfo& spot, const std::vector<int64_t>& corners, int64_t x, int64_t y) {
  auto& h = Hooks();
  // The room description stores places and corners in 16 bits: a value beyond them would
  // reach the server wrapped, so the edit is refused as it stands.
  bool fits = Fits16(x) && Fits16(y);
  for (int64_t v : corners) fits = fits && Fits16(v);
  if (!fits) {
    Globals::DebugLogCat(Globals::HOT, "SaveDoorShape refused: a value outside the room's 16 bits",
                         fw::Color::RGB(255, 0, 0));
    logmsg("This spot was not changed: its place and corners must lie from -32768 to 32767.", fw::Color::RGB(0xCC, 0, 0));
    return false;
  }
  const std::vector<int64_t> oldPoints = spot.Points;
  const int64_t oldX = spot.x, oldY = spot.y;
  spot.prepDraw(true);
  const int64_t lead = spot.Points.empty() ? 0 : spot.Points[0];
  spot.Points.assign(1, lead);
  spot.Points.insert(spot.Points.end(), corners.begin(), corners.end());
  spot.x = x;
  spot.y = y;
  spot.doorPrep();
  spot.prepDraw(true);
  // Written at once, before log-on too; what the connection cannot take is taken back
  // like a save that could not be built, so the result never claims a save that was lost.
  const std::string save = roomdataSEND(false, true);
  const bool sent = !save.empty() && WriteSave(*this, save);
  if (!sent) {
    spot.prepDraw(true);
    spot.Points = oldPoints;
    spot.x = oldX;
    spot.y = oldY;
    spot.doorPrep();
    spot.prepDraw(true);
  }
  h.UpdateEnvironment();
  PAINTnow();
  return sent;
}

bool TheRoom::ReshapeDoor(const std::shared_ptr<DoorInfo>& spot, const std::string& kind, int64_t count,
                          int64_t turn) {
  int64_t minX, minY, maxX, maxY;
  if (!spot || spot->temp || !CornerBox(spot->Points, minX, minY, maxX, maxY)) return false;
  const int64_t width = maxX - minX, height = maxY - minY;
  if (width < 4 || height < 4) {
    logmsg("This spot is too small to take a shape (under 4 x 4): give it a size with ~doorsize first.",
           fw::Color::RGB(0xCC, 0, 0));
    return false;
  }
  const std::vector<int64_t> shape =
      fw::String::Equals(kind, "regular")
          ? DoorShapes::Regular((int64_t(spot->Points.size()) - 1) / 2, width, height)
          : DoorShapes::Make(kind, count, width, height, double(turn), DoorShapes::DefaultThick(kind));
  std::vector<int64_t> corners;
  corners.reserve(shape.size());
  for (size_t i = 0; i + 1 < shape.size(); i += 2) {
    corners.push_back(shape[i] + minX);
    corners.push_back(shape[i + 1] + minY);
  }
  return SaveDoorShape(*spot, corners, spot->x, spot->y);
}
