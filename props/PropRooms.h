#pragma once
// What the prop cache needs of the open rooms, which sit above it: the props they show
// (worn, faces, loose, the local user's own) for the in-use test and the prune estimate,
// the marks of a changed prop, and the shown room's repaint. The room installs its side
// at start-up; until then there are no rooms, so nothing is in use and nothing is marked.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/Color.h"

struct PropInfo;

// One open room as the cache sees it. Users are reached by index, 0 .. UserCount() − 1.
class PropRoom {
public:
  virtual ~PropRoom() = default;
  virtual const std::vector<int64_t>& PropOwnIDs() const = 0;
  virtual int64_t UserCount() const = 0;
  // The worn props of a user; updateProp re-points a slot in place.
  virtual std::vector<std::shared_ptr<PropInfo>>& WornProps(int64_t user) = 0;
  virtual const PropInfo* FaceProp(int64_t user) const = 0;  // nullptr: no face record
  virtual int64_t UserX(int64_t user) const = 0;
  virtual int64_t UserY(int64_t user) const = 0;
  virtual bool& UserHeadprop(int64_t user) = 0;
  virtual void UserInitAnimate(int64_t user) = 0;
  // Loose props: index 0 holds none.
  virtual const std::vector<int64_t>& LoosePropIDs() const = 0;
  virtual int64_t LoosePropX(int64_t n) const = 0;
  virtual int64_t LoosePropY(int64_t n) const = 0;
  // Queues a rectangle for the room's next paint.
  virtual void PropPaintRect(int64_t left, int64_t top, int64_t width, int64_t height) = 0;
  // Paints the queued rectangles soon, on the room's flush timer (never under the caller).
  virtual void PropFlushSoon() = 0;
  // A web download failed: ask the web prop service for the prop again (the room spaces
  // and counts its requests), after dropping it from the ids already offered.
  virtual void PropRequestAgain(int64_t id) { (void)id; }
  // The bag was rebuilt: forget what was asked and asked for on this connection and ask
  // again for the props of every user and every loose prop.
  virtual void PropReloadAll() {}
  // A line in the room's chat log.
  virtual void PropLogLine(const std::string& text, fw::Color colour) { (void)text; (void)colour; }
};

class PropRooms {
public:
  virtual ~PropRooms() = default;
  // The rooms open in the main window, in its list order; no null entries.
  virtual std::vector<PropRoom*> Rooms() { return {}; }
  // The room the main window shows, or nullptr.
  virtual PropRoom* CurrentRoom() { return nullptr; }
};

namespace PropM {
PropRooms& Rooms();
// Installs the rooms' side; nullptr goes back to no rooms.
void SetPropRooms(std::shared_ptr<PropRooms> rooms);
}  // namespace PropM
