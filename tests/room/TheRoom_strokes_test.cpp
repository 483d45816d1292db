// A room painted on by its server through the real connection: strokes by the hundred
// thousand come in reads of a mebibyte, and what the room holds of them, and the areas it
// waits to repaint, stay within their bounds from the first stroke to the last.
#include <algorithm>

#include "platform/draw/Graphics.h"
#include "platform/draw/Picture.h"
#include "tests/room/TheRoomFixture.h"

namespace kc_test {
namespace {

// The room as the program has it; it notes what it held at its fullest after each stroke
// and each mark.
class WatchedRoom : public TheRoom {
public:
  int64_t mostRects = 0, mostStrokes = 0, mostBytes = 0;
  void paintrect(int64_t left, int64_t top, int64_t width, int64_t height, bool flush) override {
    TheRoom::paintrect(left, top, width, height, flush);
    mostRects = std::max(mostRects, int64_t(PAINTrects.size() - 1) / 4);
  }
  void drawCMD(const fw::MemoryBlock& message) override {
    TheRoom::drawCMD(message);
    mostStrokes = std::max(mostStrokes, int64_t(draw.size()));
    mostBytes = std::max(mostBytes, draw.Bytes());
  }
};

std::string Big16(int64_t v) { return { char(uint16_t(v) >> 8), char(uint16_t(v) & 0xFF) }; }

// A short line of pen 2 from (x, y), one step down and right: a record of 18 bytes.
std::string SmallLine(int64_t x, int64_t y) {
  return Big16(2) + Big16(1) + std::string(6, '\0') + Big16(y) + Big16(x) + Big16(1) + Big16(1);
}
std::string DrawMessage(int64_t command, const std::string& record) {
  return Message(T("draw"), std::string(4, '\0') + Big16(command) + std::string(4, '\0') + record, 0, false);
}

// 200,000 small strokes spread over the room, each in a place of its own, then a ping; then
// delete-last and a ping. The room keeps the newest strokes, each record as it came, with
// their running total right; the areas waiting for the paint never pass their bound, the
// marks past it becoming the one area that covers them.
TEST_F(SessionTest, StrokesByTheHundredThousandKeepTheHeldBytesAndTheRepaintAreasBounded) {
  constexpr int64_t kStrokes = 200000;
  ScriptedServer server;
  WatchedRoom session;
  auto background = fw::Picture::New(640, 480, 32);
  background->Graphics()->FillRect(0, 0, 640, 480);
  session.SetBackground(background);
  connect(session, server, false);
  letIn(session, server, false, 5);

  auto place = [](int64_t i) { return std::pair<int64_t, int64_t> { i * 37 % 620, i / 620 * 7 % 460 }; };
  std::string flood;
  flood.reserve(size_t(kStrokes) * 40);
  for (int64_t i = 0; i < kStrokes; ++i) flood += DrawMessage(0, SmallLine(place(i).first, place(i).second));
  const size_t before = server.ReceivedSize();
  server.Send(flood + Message(T("ping"), "", 0, false));
  ASSERT_TRUE(server.WaitForText("pong", before, 120000)) << "the ping behind the strokes was not answered";

  EXPECT_EQ(int64_t(session.draw.size()), TheRoomModel::kMaxStrokes);
  EXPECT_LE(session.mostStrokes, TheRoomModel::kMaxStrokes);
  EXPECT_LE(session.mostBytes, TheRoomModel::kMaxStrokeBytes);
  EXPECT_LE(session.mostRects, TheRoom::kMaxPaintRects);
  EXPECT_GT(session.mostRects, 1) << "the marks were never apart";
  int64_t held = 0;
  for (const auto& d : session.draw) held += d->KeptBytes();
  EXPECT_EQ(session.draw.Bytes(), held);
  auto last = [&](int64_t back) { return SmallLine(place(kStrokes - back).first, place(kStrokes - back).second); };
  EXPECT_EQ(session.draw.back()->rawData, last(1));
  EXPECT_EQ(session.draw.front()->rawData, last(TheRoomModel::kMaxStrokes));

  const size_t afterFlood = server.ReceivedSize();
  server.Send(DrawMessage(4, "") + Message(T("ping"), "", 0, false));
  ASSERT_TRUE(server.WaitForText("pong", afterFlood));
  EXPECT_EQ(session.draw.back()->rawData, last(2)) << "delete-last took another stroke";
  EXPECT_EQ(int64_t(session.draw.size()), TheRoomModel::kMaxStrokes - 1);
  session.Close();
}

}  // namespace
}  // namespace kc_test
