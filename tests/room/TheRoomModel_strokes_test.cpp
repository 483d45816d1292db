/*
 * Feeds hand-built draw messages to room.drawCMD and checks the strokes the room keeps.
 * drawMessage wraps a record in the message layout, and polygon builds one kind of record with a
 * count that may disagree with its points. The command word chooses between adding a polygon, text
 * or ellipse, deleting the newest stroke and clearing them all. The stroke list also keeps a
 * running byte total, which has to match its contents after additions, evictions and deletions.
 */
#include "tests/room/RoomModelTestSupport.h"
#include "wire/KeldarSocket.h"

using namespace roomtest;

namespace {
// After the 12-byte header come 10 bytes of draw header and then the record. The command sits at
// byte 16, which is 4 bytes into the body, and the length in the header covers the 10 bytes plus
// the record.
std::string drawMessage(int64_t command, const std::string& record) {
  std::string m = Header("draw", 10 + int64_t(record.size()), 0) + std::string(10, '\0') + record;
  put16(m, 16, command);
  return m;
}

// Writes the pen size, the count and then the points from byte 10, 4 bytes each. The count is the
// number of steps after the first corner, so 3 corners go with 2. It is passed apart from the
// points so that a test can make it wrong.
std::string polygon(int64_t pen, const std::vector<std::pair<int64_t, int64_t>>& pts, int64_t count, bool colours) {
  std::string r(10 + 4 * pts.size(), '\0');
  put16(r, 0, pen);
  put16(r, 2, count);
  r[4] = char(200);
  for (size_t i = 0; i < pts.size(); ++i) {
    put16(r, 10 + 4 * i, pts[i].second);  // vertical first
    put16(r, 12 + 4 * i, pts[i].first);
  }
  // The optional colours are two groups of four bytes with alpha first: 0x80 for the pen, then
  // 0x40 for the fill.
  if (colours) r += std::string("\x80\x01\x02\x03\x40\x04\x05\x06", 8);
  return r;
}

class StrokesTest : public RoomFixture {};
}  // namespace

TEST_F(StrokesTest, PolygonsReadTheirPointsColoursAndBounds) {
  // Points after the first are steps from the one before: 10,20 then 5,5 then 5,-10 reaches 15,25
  // and 20,15. The box grows by half the pen plus 2 on each side, so pen 4 gives left 10 - 4 = 6
  // and width 10 + 8 = 18. With one corner or none it is a square of the pen size, starting at
  // minus half the pen. The last case shows that 0x8003 adds a polygon, although plain 3 clears.
  struct Case {
    const char* what;
    int64_t command;
    std::string record;
    size_t points;
    uint8_t penAlpha, fillAlpha;
    int64_t pensize;
    std::vector<int64_t> bounds;
  } cases[] = {
    { "line with colour block", 0, polygon(4, { { 10, 20 }, { 5, 5 }, { 5, -10 } }, 2, true), 3, 0x80, 0, 4,
      { 6, 11, 18, 18 } },
    { "filled without block", 0x100, polygon(4, { { 10, 20 }, { 5, 5 } }, 1, false), 2, 255, 255, 0,
      { 8, 18, 9, 9 } },
    { "count beyond the record", 0, polygon(2, { { 1, 1 }, { 1, 1 } }, 500, false), 2, 255, 0, 2, { -2, -2, 7, 7 } },
    { "count zero", 0, polygon(6, { { 1, 1 } }, 0, false), 1, 255, 0, 6, { -3, -3, 6, 6 } },
    { "count negative", 0, polygon(6, { { 1, 1 } }, -1, false), 0, 255, 0, 6, { -3, -3, 6, 6 } },
    { "command-like word with the front bit", int64_t(int16_t(0x8003)), polygon(2, { { 1, 1 } }, 0, false), 1, 255,
      0, 2, { -1, -1, 2, 2 } },
  };
  for (auto& c : cases) {
    room.draw.clear();
    room.drawCMD(Block(drawMessage(c.command, c.record)));
    ASSERT_EQ(room.draw.size(), 1u) << c.what;
    auto& s = *room.draw[0];
    EXPECT_EQ(s.pointsMac.size(), 2 * c.points) << c.what;
    EXPECT_EQ(s.penAlpha, c.penAlpha) << c.what;
    EXPECT_EQ(s.fillAlpha, c.fillAlpha) << c.what;
    EXPECT_EQ(s.pensize, c.pensize) << c.what;
    EXPECT_EQ((std::vector<int64_t> { s.left, s.top, s.width, s.height }), c.bounds) << c.what;
    // The record is kept exactly as received, even where the count was wrong and fewer points were
    // read.
    EXPECT_EQ(s.rawData, c.record) << c.what;
  }
}

TEST_F(StrokesTest, TextsAndEllipses) {
  std::string text(20, '\0');
  put16(text, 0, 12);
  // A text puts the horizontal position first, at byte 10, while a polygon puts the vertical one
  // there. The 50 and 60 become left 48 and top 58.
  put16(text, 10, 50);
  put16(text, 12, 60);
  text[18] = 5;  // bold, italic
  text[19] = 5;
  text.replace(20, 0, "Arial");
  text += std::string("hi\0", 3) + std::string("\xff\x10\x20\x30\xff\x40\x50\x60", 8);
  room.drawCMD(Block(drawMessage(0x2000, text)));
  auto& t = *room.draw.back();
  EXPECT_EQ(t.textfont, "Arial");
  EXPECT_EQ(t.msg, "hi");
  EXPECT_TRUE(t.bold && t.italic && !t.underline);
  EXPECT_EQ(t.colorfill, fw::Color::RGB(0x40, 0x50, 0x60));
  EXPECT_EQ((std::vector<int64_t> { t.left, t.top, t.width, t.height }), (std::vector<int64_t> { 48, 58, 34, 28 }));

  std::string shortText(20, '\0');
  shortText[19] = 30;  // a font name running past the record
  // The record ends at byte 20 but claims a 30-byte font name. A stroke is still added, with no
  // font and no width.
  room.drawCMD(Block(drawMessage(0x2000, shortText)));
  EXPECT_TRUE(room.draw.back()->textfont.empty());
  EXPECT_EQ(room.draw.back()->width, 0);

  std::string oval(18, '\0');
  put16(oval, 0, 2);
  put16(oval, 10, 100);
  put16(oval, 12, 100);
  put16(oval, 14, 20);
  put16(oval, 16, 10);
  room.drawCMD(Block(drawMessage(0x4000, oval)));
  auto& o = *room.draw.back();
  // The position is the centre and 20 by 10 the full size. Pen 2 adds 3 on each side, so left is
  // 100 - 10 - 3 = 87 and width 20 + 6 = 26.
  EXPECT_EQ((std::vector<int64_t> { o.left, o.top, o.width, o.height }), (std::vector<int64_t> { 87, 92, 26, 16 }));
}

TEST_F(StrokesTest, ClearAllAndDeleteLast) {
  room.drawCMD(Block(drawMessage(4, "")));  // nothing to delete
  room.drawCMD(Block(drawMessage(3, "")));
  EXPECT_TRUE(calls.empty()) << "a clear of no strokes repaints nothing";
  room.drawCMD(Block(drawMessage(0, polygon(2, { { 1, 1 }, { 9, 9 } }, 1, false))));
  room.drawCMD(Block(drawMessage(0, polygon(2, { { 1, 1 }, { 1, 1 } }, 1, false))));
  rects.clear();
  room.drawCMD(Block(drawMessage(4, "")));
  EXPECT_EQ(room.draw.size(), 1u);
  ASSERT_EQ(rects.size(), 1u);
  // Deleting one stroke repaints a single area and flushes it; clearing them all schedules a paint
  // of the whole room.
  EXPECT_TRUE(rects[0].flush);
  calls.clear();
  room.drawCMD(Block(drawMessage(3, "")));
  EXPECT_TRUE(room.draw.empty());
  EXPECT_EQ(calls, (std::vector<std::string> { "PAINTROOMAtMostOncePerPeriod" }));
}

// The oldest strokes give way to the count or to the bytes the strokes hold, whichever comes
// first; a stroke keeps no more corners than a sender may send, and its record whole.
TEST_F(StrokesTest, TheOldestStrokesGiveWayToTheCountOrTheBytes) {
  const int64_t most = KeldarSocket::kMaxDrawPoints;
  struct Case {
    const char* what;
    int64_t steps;  // of each stroke
    int64_t sent;
    size_t corners;  // each stroke keeps
  } cases[] = {
    { "strokes of one corner, past the count", 0, TheRoomModel::kMaxStrokes + 10, 1 },
    { "strokes of as many corners as a record holds", 32766, 100, size_t(most) },
    { "strokes of as many corners as may be sent", most - 1, 200, size_t(most) },
  };
  for (const auto& c : cases) {
    room.draw.clear();
    for (int64_t i = 0; i < c.sent; ++i) {
      std::vector<std::pair<int64_t, int64_t>> pts(size_t(c.steps + 1), { 0, 0 });
      // The first corner's horizontal value is the stroke's number, which the checks below read
      // back as pointsMac[0] to see which strokes survived.
      pts[0] = { i, 1 };  // which stroke it is
      room.drawCMD(Block(drawMessage(0, polygon(0, pts, c.steps, false))));
    }
    ASSERT_FALSE(room.draw.empty()) << c.what;
    int64_t bytes = 0;
    for (const auto& d : room.draw) {
      bytes += d->KeptBytes();
      EXPECT_EQ(d->pointsMac.size(), 2 * c.corners) << c.what;
      EXPECT_EQ(d->rawData.size(), size_t(10 + 4 * (c.steps + 1))) << c.what;
    }
    EXPECT_EQ(room.draw.Bytes(), bytes) << c.what << ": the running total";
    EXPECT_LE(int64_t(room.draw.size()), TheRoomModel::kMaxStrokes) << c.what;
    EXPECT_LE(bytes, TheRoomModel::kMaxStrokeBytes) << c.what;
    // The newest are kept, and the next older would have passed a bound.
    EXPECT_EQ(room.draw.back()->pointsMac[0], c.sent - 1) << c.what;
    const int64_t kept = int64_t(room.draw.size());
    // The survivors must be an unbroken run ending at the newest: with 100 sent and 40 kept, the
    // front would be number 60.
    EXPECT_EQ(room.draw.front()->pointsMac[0], c.sent - kept) << c.what;
    // Strokes within a case have equal size, so the front one's bytes stand for those of the
    // stroke dropped just before it.
    EXPECT_TRUE(kept == TheRoomModel::kMaxStrokes ||
                bytes + room.draw.front()->KeptBytes() > TheRoomModel::kMaxStrokeBytes)
        << c.what;
  }
  // Delete-last takes the newest, cut or not, and its bytes from the total.
  const int64_t newest = room.draw.back()->KeptBytes(), total = room.draw.Bytes();
  room.drawCMD(Block(drawMessage(4, "")));
  // The last case sent 200 strokes numbered from 0, so with 199 deleted the newest is 198.
  EXPECT_EQ(room.draw.back()->pointsMac[0], 198);
  EXPECT_EQ(room.draw.Bytes(), total - newest);
  room.drawCMD(Block(drawMessage(3, "")));
  EXPECT_EQ(room.draw.Bytes(), 0);
}
