#pragma once
// What an in-program prop drag carries: where the props come from and which props they
// are. The drag owns it: PropDragScope puts it in place for the length of one drag and
// takes it away when the drag ends, wherever it ends, so that a later unrelated text
// drop can never be taken for a prop drop. Drop targets read PropDragRecord::Current().
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "props/BagEdits.h"

struct PropDragRecord {
  enum class Source { Bag, WornOrCopy, Loose };
  Source source { Source::Bag };
  int64_t looseNumber { -1 };  // the loose prop's number on the server (Source::Loose)
  std::vector<std::pair<int32_t, uint32_t>> props;  // id and checksum; the first is the dragged one
  // A drag out of a bag window: that window, the category it showed and the props'
  // positions in it (one per entry of props), so that its own drops edit the right entries.
  const void* sourceWindow { nullptr };
  int64_t category { -1 };
  std::vector<int64_t> positions;

  // The dragged props as the bag's edits take them: each with its recorded position.
  std::vector<PropM::BagEntryRef> Refs() const {
    std::vector<PropM::BagEntryRef> out;
    for (size_t i = 0; i < props.size(); ++i)
      out.push_back({i < positions.size() ? positions[i] : -1, props[i].first, props[i].second});
    return out;
  }

  static std::optional<PropDragRecord>& Current() {
    static std::optional<PropDragRecord> record;
    return record;
  }
};

class PropDragScope {
public:
  explicit PropDragScope(PropDragRecord record) { PropDragRecord::Current() = std::move(record); }
  ~PropDragScope() { PropDragRecord::Current().reset(); }
  PropDragScope(const PropDragScope&) = delete;
  PropDragScope& operator=(const PropDragScope&) = delete;
};
