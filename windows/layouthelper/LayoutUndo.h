#pragma once
// The layout helper's undo of its own spot changes: before a change the spot's place and
// outline are kept as a short text, after it only when the spot really changed; an entry
// restores only into the same connection at the same room id. At most 30 entries.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DoorInfo;
class TheRoom;

namespace LayoutUndo {

// "x,y:" and the outline's corner numbers after element 0, comma-separated.
std::string DoorState(const DoorInfo& spot);
struct Restore {
  int64_t x, y;
  std::vector<int64_t> outline;  // what was outline element 1 onward
};
// A state text read back; nothing when it is not one colon with one comma before it.
std::optional<Restore> ParseDoorState(std::string_view text);

class Stack {
public:
  static constexpr size_t kDepth = 30;
  void Push(const std::shared_ptr<TheRoom>& room, int64_t roomId, int64_t spotId, std::string state);
  void Pop();
  // The newest entry goes when the spot is gone (nullptr) or shows that state still.
  void KeepIfChanged(const DoorInfo* spotNow);
  // Undo can act in this room now: an entry, authoring on, the same room object and id.
  bool Ready(const TheRoom* room, int64_t roomIdNow, bool authoring) const;
  size_t Size() const { return entries_.size(); }
  int64_t NewestSpot() const { return entries_.empty() ? 0 : entries_.back().spot; }
  const std::string& NewestState() const;

private:
  struct Entry {
    std::weak_ptr<TheRoom> room;
    int64_t roomId, spot;
    std::string state;
  };
  std::vector<Entry> entries_;
};

}  // namespace LayoutUndo
