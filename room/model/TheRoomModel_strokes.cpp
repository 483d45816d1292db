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
  KeepStrokes({ stroke }, true);
  paintrect(stroke->left, stroke->top, stroke->width, stroke->height, true);
}

void TheRoomModel::KeepStrokes(std::vector<std::shared_ptr<DrawInfo>> strokes, bool repaint) {
  draw.insert(draw.end(), std::make_move_iterator(strokes.begin()), std::make_move_iterator(strokes.end()));
  int64_t bytes = 0;
  for (const auto& d : draw) bytes += d ? d->KeptBytes() : 0;
  size_t gone = 0;
  while (draw.size() - gone > 1 && (int64_t(draw.size() - gone) > kMaxStrokes || bytes > kMaxStrokeBytes)) {
    if (const auto& d = draw[gone]) {
      bytes -= d->KeptBytes();
      if (repaint) paintrect(d->left, d->top, d->width, d->height, true);
    }
    ++gone;
  }
  draw.erase(draw.begin(), draw.begin() + long(gone));
}
