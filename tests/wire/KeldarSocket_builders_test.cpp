// Every outgoing message against its layout, in both byte orders, over a real connection;
// and which of them go out before the log-on is complete.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "wire/KeldarCrypt.h"
#include "wire/KeldarSocket.h"
#include "wire/KeldarSocketHooks.h"
#include "tests/support/ScriptedServer.h"
#include "tests/support/TestEnv.h"

namespace {

constexpr uint32_t T(const char (&four)[5]) { return KeldarSocket::Type(four); }

struct Session : KeldarSocket {
  bool opened = false;
  int dataSent = 0;
  void Event_ServerConnected() override { opened = true; }
  void Event_DataSent() override { ++dataSent; }
};

// One field of an expected message: a number of 1, 2 or 4 bytes, or raw bytes (width 0).
struct Field {
  // The width picks the setter in expected(). Numbers follow the byte order of the block, and
  // negative ones wrap to their width, so -2 in two bytes is 0xFFFE. Raw bytes are copied as they
  // stand, which suits text that is already encrypted or converted.
  int64_t offset;
  int width;
  int64_t value;
  std::string bytes;
};
Field I8(int64_t at, int64_t v) { return {at, 1, v, {}}; }
Field I16(int64_t at, int64_t v) { return {at, 2, v, {}}; }
Field I32(int64_t at, int64_t v) { return {at, 4, v, {}}; }
Field Raw(int64_t at, std::string b) { return {at, 0, 0, std::move(b)}; }

struct Case {
  const char* name;
  bool direct;  // written at once; otherwise held back until the log-on is complete
  std::function<void(KeldarSocket&)> send;
  int64_t size;  // 0: nothing is sent
  uint32_t type;
  int64_t reference;
  std::vector<Field> fields;
};

// Fills in the header, with size - 12 as the length, then lays the listed fields over it, so a
// case leaves out bytes that are zero. A closing NUL therefore shows up in the size alone: talk
// with "café" is 12 + 4 + 1 = 17. Size 0 gives an empty string, which moves expectReceived on by
// nothing.
std::string expected(const Case& c, bool little) {
  if (c.size == 0) return {};
  fw::MemoryBlock m(c.size);
  m.SetLittleEndian(little);
  m.SetUInt32Value(0, c.type);
  m.SetInt32Value(4, static_cast<int32_t>(c.size - 12));
  m.SetInt32Value(8, static_cast<int32_t>(c.reference));
  for (const auto& f : c.fields) {
    switch (f.width) {
      case 0: m.SetStringValue(f.offset, f.bytes); break;
      case 1: m.SetUInt8Value(f.offset, static_cast<uint8_t>(f.value)); break;
      case 2: m.SetUInt16Value(f.offset, static_cast<uint16_t>(f.value)); break;
      default: m.SetUInt32Value(f.offset, static_cast<uint32_t>(f.value)); break;
    }
  }
  return m.ToString();
}

// The table counts on encryption keeping the length: "bob:pw" is 6 bytes, so its autr is 12 + 1 +
// 6 = 19. cases() calls this while it builds the table, which is why the test initialises
// encryption first.
std::string enc(const std::string& plain) { return KeldarCrypt::EncryptString(fw::MemoryBlock::FromString(plain)); }

// sendBlow receives the ids as finished bytes, so they are put in the server's order here.
// servertype is settled by the handshake, so the case calls this inside its send function and not
// while the table is being built. {77, 88} gives 8 bytes, which the message carries from offset
// 20.
std::string idsInServerOrder(const KeldarSocket& s, std::initializer_list<int32_t> ids) {
  fw::MemoryBlock b(4 * static_cast<int64_t>(ids.size()));
  b.SetLittleEndian(s.servertype);
  int64_t at = 0;
  for (int32_t id : ids) b.SetInt32Value(at++ * 4, id);
  return b.ToString();
}

std::string recordHead() {
  std::string head(44, '\0');
  head.replace(0, 5, "\x04Tiny");
  // Sets the low bytes of six big-endian words at offsets 32 to 42, giving 1 to 6. The rAst case
  // expects these words at 76 to 86 in the server's byte order, so sendBagProp has to swap each of
  // them for a little-endian server.
  for (int i = 0; i < 6; ++i) head[33 + 2 * i] = static_cast<char>(i + 1);
  head[42] = 0x01;  // flags word 0x0106: the high byte must travel too
  return head;
}

// The hooks are static and outlive this call, so the test clears them when it ends. The user name
// holds a two-byte UTF-8 ë that leaves as the single byte EB, which is why regi expects a length
// of 3.
void installHooks() {
  KeldarSocketHooks::RegistrationSettings = [] {
    KeldarSocketHooks::Registration r;
    r.userName = "Zo\xC3\xAB";
    r.identity1[0] = 0x11111111;
    r.identity1[1] = 0x22222222;
    r.identity2[0] = 0x33333333;
    r.identity2[1] = 0x44444444;
    r.versionShort = 1020003;
    r.versionMajor = 1;
    r.versionMinor = 2;
    return r;
  };
  KeldarSocketHooks::ServeBagProp = [](int32_t id, uint32_t) -> std::optional<KeldarSocketHooks::ServedProp> {
    // Id 513 finds nothing here, and its case expects no message at all. For 512 the value on the
    // wire is the 0xDEADBEEF returned below, not the 77 passed to sendBagProp.
    if (id != 512) return std::nullopt;
    return KeldarSocketHooks::ServedProp {512, recordHead(), "PAYLOAD!", 0xDEADBEEF};
  };
  // These values return in the "draw script text" case: size 14 at offset 22, bold with italic as
  // 5 at offset 40, and in the last eight bytes the fill (0A 01 01 01) ahead of the pen colour (FF
  // 09 08 07).
  KeldarSocketHooks::ScriptPenState = [] {
    KeldarSocketHooks::ScriptPen p;
    p.front = true;
    p.font = "Sans";
    p.size = 14;
    p.color = fw::Color::RGB(9, 8, 7);
    p.bold = p.italic = true;
    p.alpha = 255;
    p.fillAlpha = 10;
    p.fillColor = fw::Color::RGB(1, 1, 1);
    return p;
  };
}

// The list is sent in this order twice per connection, before and after log-on, and the order
// matters: "regi only once" relies on the regi just before it, and bye has to stay last. A new
// case that is not direct must be marked so, because both the byte totals and the DataSent count
// come from that flag.
std::vector<Case> cases() {
  // These lengths sit around the text limits. A length byte holds 255, so x300 in autr becomes 12
  // + 1 + 255 = 268 bytes. Talk keeps 254 bytes plus a NUL, 267 in total. x253 followed by a
  // three-byte character would be cut inside that character, so the whole character goes and 253
  // bytes remain. In xtlk the count at offset 12 is the text plus 3: 257 for 254 bytes, 3 for
  // none.
  const std::string x300(300, 'x'), x254(254, 'x'), x253(253, 'x');
  // zrns has to carry the line break and the full 1000 bytes unchanged: 16 + 1000 + 1 = 1017. The
  // other texts differ: gmsg turns a line break into the byte 0B, and rmsg turns it into a space.
  std::string signal(1000, 's');
  signal.replace(10, 2, "\r\n");
  // Each colour component is sent as two equal bytes, so 255, 128, 0 becomes FF FF 80 80 00 00.
  // The later alpha byte is FF from the separate argument 255, not this colour's 200.
  const fw::Color orange = fw::Color::RGB(255, 128, 0, 200);  // the top byte never travels
  // Check the coordinate order of each call before changing one: sendUserLocation(100, 200) sends
  // 200 first, while sendSetPicLoc keeps the order it was given. The drawn line also swaps its
  // pairs and sends later points as steps: {10, 20, 15, 18} becomes 20, 10, then 18 - 20 = -2 and
  // 15 - 10 = 5. Ids keep their low 32 bits, so 0x100000022 in usrD is sent as 0x22.
  return {
      {"autr", true, [](KeldarSocket& s) { s.sendAutr("bob:pw"); }, 19, T("autr"), 0,
       {I8(12, 6), Raw(13, enc("bob:pw"))}},
      {"autr cut to its length byte", true, [x300](KeldarSocket& s) { s.sendAutr(x300); }, 268, T("autr"), 0,
       {I8(12, 255), Raw(13, enc(x300.substr(0, 255)))}},
      {"autr empty", true, [](KeldarSocket& s) { s.sendAutr(""); }, 13, T("autr"), 0, {}},
      {"rAst", false, [](KeldarSocket& s) { s.sendBagProp(512, 77); }, 96, T("rAst"), 0,
       {I32(12, 0x50726F70), I32(16, 512), I32(20, 0xDEADBEEF), I32(24, 20), I16(34, 1), I32(40, 20),
        Raw(44, "\x04Tiny"), I16(76, 1), I16(78, 2), I16(80, 3), I16(82, 4), I16(84, 5), I16(86, 0x0106),
        Raw(88, "PAYLOAD!")}},
      {"rAst not in bag", false, [](KeldarSocket& s) { s.sendBagProp(513, 0); }, 0, 0, 0, {}},
      {"blow to two", true,
       [](KeldarSocket& s) { s.sendBlow(0, false, 1234, idsInServerOrder(s, {77, 88}), T("verc"), "v1"); }, 35,
       T("blow"), 1234, {I32(16, 2), I32(20, 77), I32(24, 88), I32(28, T("verc")), Raw(32, "v1")}},
      {"blow to all", true, [](KeldarSocket& s) { s.sendBlow(0, true, 1234, "", T("info"), "\x05"); }, 26,
       T("blow"), 1234, {I32(16, -1), I32(20, T("info")), Raw(24, "\x05")}},
      {"coLs", false, [](KeldarSocket& s) { s.sendDoorLoc(7, 3, 100, 200); }, 20, T("coLs"), 0,
       {I16(12, 7), I16(14, 3), I16(16, 200), I16(18, 100)}},
      {"draw line", false,
       [orange](KeldarSocket& s) { s.sendDraw(false, true, orange, 3, {10, 20, 15, 18}, 255, 0, fw::Color {}); },
       48, T("draw"), 0,
       {I16(16, 0x8000), I16(18, 26), I16(22, 3), I16(24, 1), Raw(26, "\xFF\xFF\x80\x80\x00\x00"), I16(32, 20),
        I16(34, 10), I16(36, -2), I16(38, 5), Raw(40, std::string("\xFF\xFF\x80\x00\x00\x00\x00\x00", 8))}},
      {"draw filled point", false,
       [](KeldarSocket& s) {
         // A single point gives a count of 0 at offset 24, since the count leaves out the starting
         // point. 40000 does not fit a signed 16-bit field and wraps to 40000 - 65536 = -25536,
         // which the server gets after the -5.
         s.sendDraw(true, false, fw::Color::RGB(1, 2, 3), 1, {40000, -5}, 0, 7, fw::Color::RGB(4, 5, 6));
       },
       44, T("draw"), 0,
       {I16(16, 0x0100), I16(18, 22), I16(22, 1), I16(24, 0), Raw(26, "\x01\x01\x02\x02\x03\x03"), I16(32, -5),
        I16(34, 40000 - 65536), Raw(36, std::string("\x00\x01\x02\x03\x07\x04\x05\x06", 8))}},
      {"draw clear", false, [](KeldarSocket& s) { s.sendDrawClear(3); }, 22, T("draw"), 0, {I16(16, 3)}},
      {"draw undo", false, [](KeldarSocket& s) { s.sendDrawClear(4); }, 22, T("draw"), 0, {I16(16, 4)}},
      {"draw ellipse", false,
       [](KeldarSocket& s) {
         // Unlike the points of a line, these four numbers travel in the given order and without
         // subtraction. The two opacities, 200 and 100, become C8 and 64, each placed in front of
         // its own colour.
         s.sendDrawEllipse(true, true, 200, 100, fw::Color::RGB(1, 2, 3), fw::Color::RGB(4, 5, 6), 2,
                           {50, 60, -1, 30});
       },
       48, T("draw"), 0,
       {I16(16, 0xC100), I16(18, 26), I16(22, 2), I16(24, 1), Raw(26, "\x01\x01\x02\x02\x03\x03"), I16(32, 50),
        I16(34, 60), I16(36, -1), I16(38, 30), Raw(40, "\xC8\x01\x02\x03\x64\x04\x05\x06")}},
      {"draw script text", false, [](KeldarSocket& s) { s.sendDrawText(10, 20, "hello"); }, 60, T("draw"), 0,
       {I16(16, 0xA000), I16(18, 38), I16(22, 14), Raw(26, "\x09\x09\x08\x08\x07\x07"), I16(32, 10), I16(34, 20),
        I16(36, 1), I16(38, 1), I8(40, 5), Raw(41, "\x04Sans"), Raw(46, "hello"),
        Raw(52, "\x0A\x01\x01\x01\xFF\x09\x08\x07")}},
      {"draw styled text", false,
       [](KeldarSocket& s) { s.sendDrawTextStyled(5, 6, "", "", 20, true, false, true, fw::Color::RGB(1, 2, 3), 128, false); },
       51, T("draw"), 0,
       {I16(16, 0x2000), I16(18, 29), I16(22, 20), Raw(26, "\x01\x01\x02\x02\x03\x03"), I16(32, 5), I16(34, 6),
        I16(36, 1), I16(38, 1), I8(40, 3), Raw(43, "\x80\x01\x02\x03\x80\x01\x02\x03")}},
      {"sInf", true, [](KeldarSocket& s) { s.sendExtendedInfoRequest(); }, 28, T("sInf"), 0,
       {I32(4, 16), I32(12, 0x70), I32(16, T("TYPE")), I32(20, 4), Raw(24, "KC12")}},
      {"usrF", false, [](KeldarSocket& s) { s.sendFace(5); }, 14, T("usrF"), 0, {I16(12, 5)}},
      {"usrC", false, [](KeldarSocket& s) { s.sendFaceColor(15); }, 14, T("usrC"), 0, {I16(12, 15)}},
      {"qFil", true, [](KeldarSocket& s) { s.sendFileQuery("media.jpg0"); }, 23, T("qFil"), 0,
       {I8(12, 10), Raw(13, "media.jpg0")}},
      {"wimi", true, [](KeldarSocket& s) { s.sendGetip(); }, 12, T("wimi"), 0, {}},
      {"gmsg", false, [](KeldarSocket& s) { s.sendGlobalMsg("a\r\nb"); }, 16, T("gmsg"), 0, {Raw(12, "a\x0B" "b")}},
      {"lock", false, [](KeldarSocket& s) { s.sendLockRoom(86, 2); }, 16, T("lock"), 0, {I16(12, 86), I16(14, 2)}},
      {"usrD", false, [](KeldarSocket& s) { s.sendMacroDress({11, 0x100000022LL}, 5, 9); }, 36, T("usrD"), 0,
       {I16(12, 5), I16(14, 9), I32(16, 2), I32(20, 11), I32(28, 0x22)}},
      {"opSn", false, [](KeldarSocket& s) { s.sendNewSpot(); }, 12, T("opSn"), 0, {}},
      {"susr", true, [](KeldarSocket& s) { s.sendOperatorRequest("\x01\x02\x03"); }, 16, T("susr"), 0,
       {I8(12, 3), Raw(13, "\x01\x02\x03")}},
      {"susr cut to its length byte", true, [x300](KeldarSocket& s) { s.sendOperatorRequest(x300); }, 268,
       T("susr"), 0, {I8(12, 255), Raw(13, x300.substr(0, 255))}},
      {"ping", false, [](KeldarSocket& s) { s.sendPing(); }, 12, T("ping"), 1234, {}},
      {"pong", false, [](KeldarSocket& s) { s.sendPong(); }, 12, T("pong"), 1234, {}},
      {"dPrp all", false, [](KeldarSocket& s) { s.sendPropDelete(-1); }, 16, T("dPrp"), 0, {I32(12, -1)}},
      {"usrP", false, [](KeldarSocket& s) { s.sendPropDress({1, 2, 3}); }, 40, T("usrP"), 0,
       {I32(12, 3), I32(16, 1), I32(24, 2), I32(32, 3)}},
      {"usrP none", false, [](KeldarSocket& s) { s.sendPropDress({}); }, 16, T("usrP"), 0, {}},
      {"nPrp", false, [](KeldarSocket& s) { s.sendPropDrop(120, 80, 512, 77); }, 24, T("nPrp"), 0,
       {I32(12, 512), I32(16, 77), I16(20, 80), I16(22, 120)}},
      {"mPrp", false, [](KeldarSocket& s) { s.sendPropMove(120, 80, 3); }, 20, T("mPrp"), 0,
       {I32(12, 3), I16(16, 80), I16(18, 120)}},
      {"qAst", false, [](KeldarSocket& s) { s.sendPropRequest(9); }, 24, T("qAst"), 0,
       {I32(12, 0x50726F70), I32(16, 9)}},
      {"qAst of 0", false, [](KeldarSocket& s) { s.sendPropRequest(0); }, 0, 0, 0, {}},
      {"regi", true,
       [](KeldarSocket& s) {
         // sendRegistration sends nothing once sentregi is set, so the flag is cleared here to let
         // each of the two rounds send one. The next case leaves it alone and expects silence. The
         // room 70000 that the test sets appears as 70000 - 65536 = 4464 at offset 108.
         s.sentregi = false;
         s.sendRegistration(0, 0);
       },
       140, T("regi"), 0,
       {I32(12, 0x11111111), I32(16, 0x22222222), I8(20, 3), Raw(21, "Zo\xEB"), I32(84, 0x80000008),
        I32(88, 0x33333333), I32(92, 0x44444444), I32(96, 72000), I32(100, 72000), I32(104, 72000),
        I16(108, 4464), Raw(110, "KC1020"), I32(116, 1020003), I32(120, 65), I32(124, 337), I32(128, 1),
        I32(132, 1)}},
      {"regi only once", true, [](KeldarSocket& s) { s.sendRegistration(0, 0); }, 0, 0, 0, {}},
      {"rLst", false, [](KeldarSocket& s) { s.sendRoomListRequest(); }, 12, T("rLst"), 0, {}},
      {"rmsg", false, [](KeldarSocket& s) { s.sendRoomMsg("a\r\nb\nc"); }, 18, T("rmsg"), 0, {Raw(12, "a b c")}},
      {"navR", false, [](KeldarSocket& s) { s.sendRoomNav(70000); }, 14, T("navR"), 0, {I16(12, 4464)}},
      {"pLoc", true, [](KeldarSocket& s) { s.sendSetPicLoc(7, 3, 200, 100); }, 20, T("pLoc"), 0,
       {I16(12, 7), I16(14, 3), I16(16, 200), I16(18, 100)}},
      {"zrns", false, [signal](KeldarSocket& s) { s.sendSignalMsg(signal, 42); }, 1017, T("zrns"), 0,
       {I32(12, 42), Raw(16, signal)}},
      {"opSd", true, [](KeldarSocket& s) { s.sendSpotDelete(-1); }, 14, T("opSd"), 0, {I16(12, -1)}},
      {"sSta", true, [](KeldarSocket& s) { s.sendSpotState(1234, 86, 3, 1); }, 18, T("sSta"), 1234,
       {I16(12, 86), I16(14, 3), I16(16, 1)}},
      {"smsg", true, [](KeldarSocket& s) { s.sendSusrMsg("help"); }, 17, T("smsg"), 0, {Raw(12, "help")}},
      {"talk cut", true, [x300](KeldarSocket& s) { s.sendTalk(1234, x300); }, 267, T("talk"), 1234,
       {Raw(12, x254)}},
      {"talk cut before a character", true, [x253](KeldarSocket& s) { s.sendTalk(1234, x253 + "\xE2\x98\x83"); },
       266, T("talk"), 1234, {Raw(12, x253)}},
      {"talk in Windows-1252", true, [](KeldarSocket& s) { s.sendTalk(1234, "caf\xC3\xA9"); }, 17, T("talk"), 1234,
       {Raw(12, "caf\xE9")}},
      {"unlo", true, [](KeldarSocket& s) { s.sendUnlockroom(86, 2); }, 16, T("unlo"), 0, {I16(12, 86), I16(14, 2)}},
      {"uLst", false, [](KeldarSocket& s) { s.sendUserListRequest(); }, 12, T("uLst"), 0, {}},
      {"uLoc", false, [](KeldarSocket& s) { s.sendUserLocation(100, 200); }, 16, T("uLoc"), 0,
       {I16(12, 200), I16(14, 100)}},
      {"usrN", true, [](KeldarSocket& s) { s.sendUserName("Bo\x01" "b", false); }, 16, T("usrN"), 0,
       {I8(12, 3), Raw(13, "Bob")}},
      // A name of a million characters: its start, converted, fills the 31 bytes.
      {"usrN of a long name", true,
       [](KeldarSocket& s) {
         // The name starts with a no-break space, which arrives as a plain space and is kept,
         // whereas a name of nothing but spaces sends no message. Each é shrinks from two bytes to
         // one, so the 31 bytes are 3 for the start plus 28 times E9.
         std::string name = "\xC2\xA0" "Al";
         for (int i = 0; i < (1 << 20); ++i) name += "\xC3\xA9";
         s.sendUserName(name, false);
       },
       44, T("usrN"), 0, {I8(12, 31), Raw(13, " Al" + std::string(28, '\xE9'))}},
      {"usrN blank", true, [](KeldarSocket& s) { s.sendUserName("  ", true); }, 0, 0, 0, {}},
      {"xwis", true, [](KeldarSocket& s) { s.sendWhisper(1234, 77, "psst"); }, 23, T("xwis"), 1234,
       {I32(12, 77), I16(16, 7), Raw(18, enc("psst"))}},
      {"xtlk empty", false, [](KeldarSocket& s) { s.sendXtlk("", 1234); }, 15, T("xtlk"), 1234, {I16(12, 3)}},
      {"xtlk cut", false, [x300](KeldarSocket& s) { s.sendXtlk(x300, 1234); }, 269, T("xtlk"), 1234,
       {I16(12, 257), Raw(14, enc(x254))}},
      // Last: once it is said, nothing more goes out on the connection.
      {"bye", false, [](KeldarSocket& s) { s.sendBye(); }, 12, T("bye "), 0, {}},
  };
}

// Checks what the server received against the cases, message by message.
void expectReceived(const std::string& received, const std::vector<Case>& list, bool little, bool loggedOn) {
  // Offset of the next expected message. Callers first wait until the summed sizes have arrived,
  // because substr throws once this passes the end of the received bytes.
  size_t at = 0;
  for (const auto& c : list) {
    if (!loggedOn && !c.direct) continue;
    const std::string want = expected(c, little);
    EXPECT_EQ(received.substr(at, want.size()), want) << c.name;
    at += want.size();
  }
  EXPECT_EQ(received.size(), at) << "nothing more was sent";
}

TEST(KeldarSocketBuilders, LayoutsInBothByteOrdersBeforeAndAfterLogOn) {
  // Encryption and hooks come before cases(), which encrypts some expected texts as it runs.
  KeldarCrypt::InitializeEncryption();
  installHooks();
  const auto list = cases();
  for (bool little : {false, true}) {
    SCOPED_TRACE(little ? "little-endian" : "big-endian");
    kc_test::ScriptedServer server;
    fw::MemoryBlock opening(12);
    opening.SetLittleEndian(little);
    opening.SetUInt32Value(0, T("tiyr"));
    server.Send(opening.ToString());
    Session s;
    s.SetAddress("127.0.0.1");
    s.SetPort(server.Port());
    s.Connect();
    ASSERT_TRUE(kc_test::RunLoopUntil([&] { return s.ryit; }, 20000));
    ASSERT_EQ(s.servertype, little);
    // This id is the reference that ping and pong are expected to carry.
    s.currentUserId = 1234;
    s.userroomid = 70000;

    // Logging on: only what is written straight goes out, with no DataSent and no stamp.
    s.lastOutboundTicks = -1;
    size_t directBytes = 0;
    for (const auto& c : list) {
      c.send(s);
      if (c.direct) directBytes += static_cast<size_t>(c.size);
    }
    ASSERT_TRUE(server.WaitForBytes(directBytes));
    // Leaves time for surplus bytes to arrive, so that the check for nothing more sent can fail.
    fw::DoEvents(50);
    expectReceived(server.Received(), list, little, false);
    EXPECT_EQ(s.dataSent, 0);
    EXPECT_EQ(s.lastOutboundTicks, -1);

    // Logged on: everything goes out, and each held-back message raises DataSent once.
    s.fullyloggedin = true;
    size_t allBytes = 0;
    int held = 0;
    for (const auto& c : list) {
      allBytes += static_cast<size_t>(c.size);
      // Cases of size 0, such as a prop that is not in the bag, send nothing and so must not raise
      // DataSent.
      held += !c.direct && c.size > 0;
    }
    // Splits off the second round. Its bytes have to match the list exactly, which also shows that
    // messages refused before log-on are not queued and sent later.
    const size_t before = server.ReceivedSize();
    for (const auto& c : list) c.send(s);
    ASSERT_TRUE(server.WaitForBytes(before + allBytes));
    fw::DoEvents(50);
    expectReceived(server.Received().substr(before), list, little, true);
    EXPECT_EQ(s.dataSent, held);
    EXPECT_GE(s.lastOutboundTicks, 0);
  }
  // Empties the static hooks so that later tests in this process do not get these fixed values.
  KeldarSocketHooks::RegistrationSettings = nullptr;
  KeldarSocketHooks::ServeBagProp = nullptr;
  KeldarSocketHooks::ScriptPenState = nullptr;
}

TEST(KeldarSocketBuilders, NameChangeRemembersTheCleanedName) {
  Session s;
  s.sendUserName("  ", true);
  EXPECT_EQ(s.sessionNick, "") << "a blank name changes nothing";
  // The literal is split because \x7Fb would be read as one longer hex escape. The control
  // character is dropped, and with true as second argument the cleaned name is remembered; the
  // call with false below leaves it alone.
  s.sendUserName("Bo\x7F" "b", true);
  EXPECT_EQ(s.sessionNick, "Bob");
  s.sendUserName("Other", false);
  EXPECT_EQ(s.sessionNick, "Bob");
}

}  // namespace
