#include "room/model/RoomWire.h"
#include "room/model/TheRoomModel.h"

void TheRoomModel::drawCMD(const fw::MemoryBlock& message) {
  bool little = netLittleEndian();
  int64_t command = RoomWire::I16(message, 16, little);
  if (command == 3) {
    bool had = !draw.empty();
    draw.clear();
    ClearPaintRects();
    if (had) PAINTROOM();
    return;
  }
  if (command == 4) {
    if (draw.empty()) return;
    auto last = draw.back();
    draw.pop_back();
    if ((last->width > 0 && last->height > 0) || !draw.empty())
      paintrect(last->left, last->top, last->width, last->height, true);
    return;
  }
  fw::MemoryBlock record =
      RoomWire::Has(message, 22, 0) ? message.Mid(22, message.Size() - 22) : fw::MemoryBlock(int64_t(0));
  auto stroke = std::make_shared<DrawInfo>(record, little, int16_t(command));
  // The oldest stroke gives way once a room holds as many as it can.
  if (int64_t(draw.size()) >= kMaxStrokes) draw.erase(draw.begin());
  draw.push_back(stroke);
  paintrect(stroke->left, stroke->top, stroke->width, stroke->height, true);
}
