/*
 * Keeps the room's list of drawn strokes and marks what has to be painted again. Command 3 empties
 * the list, 4 takes off the newest stroke, and any other command adds one. What is added goes
 * through DropOldestStrokes, which holds the list to its limits.
 */
#include "room/model/RoomWire.h"
#include "room/model/TheRoomModel.h"

void TheRoomModel::drawCMD(const fw::MemoryBlock& message) {
  bool little = netLittleEndian();
  int64_t command = RoomWire::I16(message, 16, little);
  if (command == 3) {
    bool had = !draw.empty();
    draw.clear();
    if (had) PAINTROOMAtMostOncePerPeriod();
    return;
  }
  if (command == 4) {
    if (draw.empty()) return;
    auto last = draw.back();
    draw.pop_back();
    // A last stroke without an area is skipped only when the list is now empty.
    if ((last->width > 0 && last->height > 0) || !draw.empty())
      paintrect(last->left, last->top, last->width, last->height, true);
    return;
  }
  // The record is copied once, straight into the stroke that keeps it.
  std::string record;
  if (RoomWire::Has(message, 22, 1))
    record.assign(reinterpret_cast<const char*>(message.Data()) + 22, size_t(message.Size() - 22));
  auto stroke = std::make_shared<DrawInfo>(std::move(record), little, int16_t(command));
  draw.push_back(stroke);
  DropOldestStrokes(true);
  paintrect(stroke->left, stroke->top, stroke->width, stroke->height, true);
}

void TheRoomModel::KeepStrokes(std::vector<std::shared_ptr<DrawInfo>> strokes, bool repaint) {
  for (auto& s : strokes) draw.push_back(std::move(s));
  DropOldestStrokes(repaint);
}

void TheRoomModel::DropOldestStrokes(bool repaint) {
  // Both limits must hold, the oldest strokes going first. The newest stays even if it alone
  // exceeds the byte limit.
  while (draw.size() > 1 && (int64_t(draw.size()) > kMaxStrokes || draw.Bytes() > kMaxStrokeBytes)) {
    const auto gone = draw.front();
    draw.pop_front();
    if (repaint && gone) paintrect(gone->left, gone->top, gone->width, gone->height, true);
  }
}
