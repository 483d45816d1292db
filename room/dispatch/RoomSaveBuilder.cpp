/*
 * Turns a room into the bytes of its save message and holds that message to the server's stroke
 * and size limits. The room is described afresh, laid out by RoomDescription::Write and then
 * measured; paint is given up first when the result is too large, and the save is refused only if
 * that does not help. An empty string means nothing may be sent. The same path can measure without
 * logging a save or clearing temporary data, which is how the paint meter gets its base size.
 */
#include "room/dispatch/RoomSaveBuilder.h"

#include "core/Globals.h"
#include "core/Strings.h"

namespace {

// A single pass, so a "%1" inside an inserted value is not expanded again. Any other percent sign
// is copied as it stands.
std::string Fill(const std::string& text, const std::string& one, const std::string& two) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2')) {
      out += text[i + 1] == '1' ? one : two;
      ++i;
    } else {
      out.push_back(text[i]);
    }
  }
  return out;
}

}  // namespace

std::string RoomSaveBuilder::Grouped(int64_t value) {
  const std::string digits = std::to_string(value < 0 ? -value : value);
  std::string out = value < 0 ? "-" : "";
  for (size_t i = 0; i < digits.size(); ++i) {
    // A comma goes in where the digits left are a multiple of three: 1234567 gets one before the 2
    // and one before the 5.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

std::string RoomSaveBuilder::roomdataSEND(const Room& room, bool measureOnly, bool withPaint) {
  if (room.id <= 0) {
    Globals::DebugLogCat(Globals::HOT, "roomdataSEND refused: room id is " + std::to_string(room.id) + ", nothing sent",
                         fw::Color::RGB(255, 0, 0));
    return {};
  }
  if (!measureOnly) {
    Globals::DebugLogCat(Globals::HOT, "roomdataSEND (door/script/settings save)", fw::Color::RGB(0, 255, 0));
    if (room.roomdataDeleteTemp) room.roomdataDeleteTemp();
  }
  RoomDescription d = room.describe();
  // Measuring leaves the paint out whatever withPaint says; PaintBytesUsed relies on this and adds
  // the strokes itself.
  bool paint = withPaint && !measureOnly;
  int64_t dropped = 0;
  if (paint) {
    int64_t strokes = 0;
    for (const auto& s : d.strokes)
      if (!s.rawData.empty()) ++strokes;
    if (strokes > kMaxStrokes) {
      Globals::DebugLogCat(Globals::HOT,
                           "roomdataSEND: " + std::to_string(strokes) + " paint strokes, over the server's " +
                               std::to_string(kMaxStrokes) + " -- saved without the paint",
                           fw::Color::RGB(204, 0, 0));
      dropped = strokes;
      paint = false;
    }
  }
  int64_t paintBytes = 0;
  const std::string message = d.Write(room.littleEndian, paint, &paintBytes);
  const auto size = static_cast<int64_t>(message.size());
  if (!measureOnly) {
    const int64_t limit = room.bigRoomData ? kMaxBigBytes : kMaxBytes;
    if (size > limit) {
      if (paint && paintBytes > 0) {
        Globals::DebugLogCat(Globals::HOT,
                             "roomdataSEND: " + std::to_string(size) + " bytes with " + std::to_string(paintBytes) +
                                 " of paint, cap " + std::to_string(limit) + " -- saving without the paint",
                             fw::Color::RGB(204, 0, 0));
        // Recurses at most once, since the inner call has no paint left to drop. If even that is
        // too large, it reports so itself and returns empty, and the message about lost paint is
        // skipped.
        std::string plain = roomdataSEND(room, measureOnly, false);
        if (!plain.empty() && room.logmsg)
          room.logmsg(Fill(Strings::roomsavednopaint_fmt(), Grouped(size), Grouped(limit)));
        return plain;
      }
      if (room.logmsg) room.logmsg(Fill(Strings::roomtoobig_fmt(), Grouped(size), Grouped(limit)));
      return {};
    }
  }
  if (dropped > 0 && room.logmsg)
    room.logmsg(Fill(Strings::roomsavednopaintstrokes_fmt(), std::to_string(dropped), std::to_string(kMaxStrokes)));
  return message;
}

// The result covers the whole message, not the strokes alone: 5000 bytes without paint and two
// strokes of 30 bytes give 5000 + 2 * 40 = 5080.
int64_t RoomSaveBuilder::PaintBytesUsed(const Room& room) {
  if (room.id <= 0) return 0;
  int64_t bytes = static_cast<int64_t>(roomdataSEND(room, true, true).size());
  for (const auto& s : room.describe().strokes) bytes += RoomDescription::kStrokeRecord + static_cast<int64_t>(s.rawData.size());
  return bytes;
}
