// Script drawing in a real session on the scripted server, in both byte orders: each
// drawing command's 'draw' message as the server reads it, with the pen's values in it.
#include "tests/host/ScriptSessionTest.h"

#include "host/KeldarController.h"
#include "host/KeldarZirnModule.h"

using namespace kc_test;

namespace {

class PenWire : public ScriptSessionTest {
protected:
  void SetUp() override {
    ScriptSessionTest::SetUp();
    KeldarZirnModule::ResetPen();
  }
  void TearDown() override {
    KeldarZirnModule::ResetPen();
    ScriptSessionTest::TearDown();
  }
  // The 'draw' messages the server received from offset `from` on, each a block in the
  // connection's byte order.
  static std::vector<fw::MemoryBlock> Draws(const ScriptedServer& server, size_t from, bool little) {
    std::vector<fw::MemoryBlock> out;
    const std::string r = server.Received();
    // Each message is a 12-byte head, with the type at 0 and the data length at 4, followed by
    // that much data. `from` must lie on a message's start, since each step goes by the length
    // just read. A message still arriving ends the scan, so a caller can poll until enough have
    // come.
    for (size_t at = from; at + 12 <= r.size();) {
      fw::MemoryBlock head = block(r.substr(at, 12), little);
      const size_t size = 12 + size_t(head.Int32Value(4));
      if (at + size > r.size()) break;
      if (head.UInt32Value(0) == T("draw")) out.push_back(block(r.substr(at, size), little));
      at += size;
    }
    return out;
  }
};

}  // namespace

TEST_F(PenWire, DrawingCommandsReachTheServerAsDrawMessages) {
  for (bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian server" : "big-endian server");
    // The pass before left the font, size and position changed; without the reset the second byte
    // order would send other values.
    KeldarZirnModule::ResetPen();
    ScriptedServer server;
    TheRoom session;
    tabs->rooms = {&session};
    KeldarController& kc = KeldarController::Of(session);
    connect(session, server, little);
    letIn(session, server, little, 5);
    // Taken once the session is let in, so the traffic of joining is left out of the scan.
    const size_t from = server.ReceivedSize();

    // 16374 numbers make 8,187 points, the largest path sent; 16376 make 8,188, which is refused
    // and ends the script. This script therefore gives seven messages, and the undo below is the
    // eighth.
    kc.executeScript(
        "10 20 110 120 LINE 5 0 LINETO 100 100 -20 30 OVAL \"Sans\" PENFONT 1 PENBOLD 2 PENSIZE \"hi\" 5 6 DRAWTEXT"
        " [10 10 20 20 30 10] POLYGON PAINTCLEAR 16374 ARRAY POLYGON 16376 ARRAY POLYGON",
        false);
    kc.executeScript("PAINTUNDO", false);  // the refused path ended the script before
    std::vector<fw::MemoryBlock> d;
    ASSERT_TRUE(RunLoopUntil([&] { return (d = Draws(server, from, little)).size() >= 8; }, 10000))
        << d.size() << " " << server.ReceivedSize() - from << [&] {
             std::string o;
             for (auto& m : d) o += " " + std::to_string(m.Size()) + "/" + std::to_string(m.UInt16Value(16));
             return o;
           }();
    ASSERT_EQ(d.size(), 8u) << "the path of 8,188 points is not sent";

    // From 22 on a path holds the pen size, at 24 the number of points less one, and at 32 the
    // start followed by the steps from point to point, y before x. The line (10, 20) to (110, 120)
    // is 20, 10, 100, 100; the polygon's last step, (20, 20) to (30, 10), is -10, 10.
    struct Path {
      uint16_t flags;
      int64_t size, count;
      std::vector<int16_t> deltas;  // dy, dx pairs
    } paths[] = {
        {0, 1, 1, {20, 10, 100, 100}},                // LINE
        {0, 1, 1, {120, 110, 0, 5}},                  // LINETO from the line's end
        {0x0100, 2, 2, {10, 10, 10, 10, -10, 10}},    // POLYGON, filled by the fill opacity
    };
    const size_t pathAt[] = {0, 1, 4};
    for (size_t i = 0; i < 3; ++i) {
      const fw::MemoryBlock& m = d[pathAt[i]];
      const Path& p = paths[i];
      SCOPED_TRACE(i);
      EXPECT_EQ(m.UInt16Value(16), p.flags);
      EXPECT_EQ(m.Int16Value(18), m.Size() - 22);
      EXPECT_EQ(m.Int16Value(22), p.size);
      EXPECT_EQ(m.Int16Value(24), p.count);
      for (size_t k = 0; k < p.deltas.size(); ++k) EXPECT_EQ(m.Int16Value(32 + 2 * int64_t(k)), p.deltas[k]);
      EXPECT_EQ(m.UInt8Value(m.Size() - 8), 255) << "pen opacity";
      EXPECT_EQ(m.UInt8Value(m.Size() - 4), 255) << "fill opacity";
    }
    const fw::MemoryBlock& oval = d[2];
    EXPECT_EQ(oval.UInt16Value(16), 0x4000 | 0x0100);
    // Unlike a path, the box is not turned into steps: the values stand in the command's order,
    // with the side of -20 raised to 0.
    const int16_t box[] = {100, 100, 0, 30};
    for (int k = 0; k < 4; ++k) EXPECT_EQ(oval.Int16Value(32 + 2 * k), box[k]);

    const fw::MemoryBlock& text = d[3];
    EXPECT_EQ(text.UInt16Value(16), 0x2000);
    EXPECT_EQ(text.Int16Value(18), text.Size() - 22);
    EXPECT_EQ(text.Int16Value(22), 2) << "the pen size is the text size";
    EXPECT_EQ(text.Int16Value(32), 5);
    EXPECT_EQ(text.Int16Value(34), 6);
    EXPECT_EQ(text.UInt8Value(40), 1) << "bold";
    // The font is a length byte and its letters, 5 bytes from 41, so the text begins at 46.
    EXPECT_EQ(text.StringValue(41, 5), std::string("\x04Sans"));
    EXPECT_EQ(text.StringValue(46, 2), "hi");

    EXPECT_EQ(d[5].Size(), 22);
    EXPECT_EQ(d[5].UInt16Value(16), 3) << "PAINTCLEAR";
    EXPECT_EQ(d[6].Int16Value(24), 8186) << "8,187 points";
    EXPECT_EQ(d[6].Int16Value(18), 32766);
    // The wait ends at eight messages whatever they are; the undo in last place is what shows that
    // no 8,188-point path came before it.
    EXPECT_EQ(d[7].UInt16Value(16), 4) << "PAINTUNDO";
    EXPECT_EQ(KeldarZirnModule::PENPOSX, 115);
    EXPECT_EQ(KeldarZirnModule::PENPOSY, 120);
    session.Destroy();
  }
}

TEST_F(PenWire, LongFontsAndTextsStillLandWhereTheMessageSaysTheyStart) {
  ScriptedServer server;
  TheRoom session;
  tabs->rooms = {&session};
  connect(session, server, false);
  letIn(session, server, false, 5);
  const size_t from = server.ReceivedSize();
  // 300 bytes of font in two-byte letters, and a text that would pass the length field.
  std::string font;
  for (int i = 0; i < 150; ++i) font += "\xC3\xA9";
  KeldarController::Of(session).executeScript(
      "\"" + font + "\" PENFONT \"" + std::string(40000, '0') + "\" 1 2 DRAWTEXT", false);
  // The builder itself refuses a path whose count and length would wrap.
  session.sendDraw(false, false, fw::Color {}, 1, std::vector<int64_t>(2 * 8188, 0), 255, 255, fw::Color {});
  // Sent after the refused path as an end mark: had that path gone out, it would stand second, in
  // place of the undo.
  session.sendDrawClear(4);
  std::vector<fw::MemoryBlock> d;
  ASSERT_TRUE(RunLoopUntil([&] { return (d = Draws(server, from, false)).size() >= 2; }, 10000));
  ASSERT_EQ(d.size(), 2u);
  EXPECT_EQ(d[1].Size(), 22) << "the undo came next";
  // Each letter takes two bytes, so 127 whole letters make 254, and a cut at 255 would split the
  // next one.
  EXPECT_EQ(KeldarZirnModule::PENFONT.size(), 254u) << "cut before a character that would pass 255 bytes";
  const fw::MemoryBlock& m = d[0];
  EXPECT_EQ(m.UInt8Value(41), 254);
  EXPECT_EQ(m.Int16Value(18), m.Size() - 22);
  // The 40,000-character text has to be cut for this to hold, since the length field is a signed
  // 16-bit number.
  EXPECT_LE(m.Size() - 22, 32767);
  EXPECT_EQ(m.StringValue(42 + 254, 1), "0") << "the text starts right after the font";
  session.Destroy();
}
