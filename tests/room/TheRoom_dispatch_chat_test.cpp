/*
 * Sends plain and enciphered talk, whispers and signals through the dispatcher and compares the
 * recorded calls with the expected text. Its main concern is talk that comes back under the user's
 * own id: shortly after a whisper it means a refusal, unless the text is something the user did
 * say to the room. That choice depends on the recorder's whisper count, whisper time and list of
 * own talk.
 */
#include "wire/KeldarCrypt.h"
#include "tests/room/DispatchCases.h"

using namespace dispatch_test;

namespace {

// An enciphered line as 'xtlk' and 'xwis' carry it.
void Enciphered(Body& b, const std::string& text) {
  // The cipher is set up before it is used, so a row does not depend on an earlier one having done
  // so.
  KeldarCrypt::InitializeEncryption();
  const std::string bytes = KeldarCrypt::EncryptString(fw::MemoryBlock::FromString(text));
  // The length field counts itself and the closing zero, hence the 3 added: an empty text has
  // length 3.
  b.i16(static_cast<int64_t>(bytes.size()) + 3).raw(bytes).u8(0);
}

// Times are in microseconds. A refusal 1.5 s after the whisper still counts as one, while the rows
// that set now to 4000000, 3 s after it, get ordinary talk.
void WhisperJustSent(Recorder& r) {
  r.myId = 7;
  r.whisperCount = 2;
  r.whisperTime = 1000000;
  r.now = 2500000;  // 1.5 s later
}

TEST(TheRoomDispatchChat, Messages) {
  // A length of 1 is less than the field's own 3 bytes and gives an empty line, while 200 with two
  // bytes left makes the message be ignored.
  const Case cases[] = {
    { "talk", "talk", 3, [](Body& b) { b.cstr("hi there"); }, "chat 3 hi there" },
    { "talk without closing zero reads to the end", "talk", 3, [](Body& b) { b.raw("hi"); }, "chat 3 hi" },
    { "enciphered talk", "xtlk", 3, [](Body& b) { Enciphered(b, "secret \xE9"); }, "chat 3 secret \xE9" },
    { "enciphered talk, empty", "xtlk", 3, [](Body& b) { b.i16(3).u8(0); }, "chat 3 " },
    { "field length below 3", "xtlk", 3, [](Body& b) { b.i16(1); }, "chat 3 " },
    { "field length past the end", "xtlk", 3, [](Body& b) { b.i16(200).raw("ab"); }, "" },
    { "plain whisper has no speaker", "whis", 3, [](Body& b) { b.cstr("psst"); }, "whisper 0 psst" },
    { "enciphered whisper while away plays a sound", "xwis", 3, [](Body& b) { Enciphered(b, "yo"); },
      "whisper 3 yo | sound Whispered", [](Recorder& r) { r.appActive = false; } },
    { "signal", "zrns", 3, [](Body& b) { b.i32(8).cstr("GO"); }, "signal 3>8 GO" },
    { "refusal of a whisper", "talk", 7, [](Body& b) { b.cstr("whatever"); },
      "log Whisper not delivered (user disconnected).", WhisperJustSent },
    { "enciphered refusal", "xtlk", 7, [](Body& b) { Enciphered(b, "x"); },
      "log Whisper not delivered (user disconnected).", WhisperJustSent },
    { "own room talk right after a whisper is still shown", "talk", 7, [](Body& b) { b.cstr("hello room"); },
      "chat 7 hello room", [](Recorder& r) { WhisperJustSent(r); r.ownTalk = { "hello room" }; } },
    { "a late refusal is talk", "talk", 7, [](Body& b) { b.cstr("late"); }, "chat 7 late",
      [](Recorder& r) { WhisperJustSent(r); r.now = 4000000; } },
    { "own talk with no whisper pending", "talk", 7, [](Body& b) { b.cstr("x"); }, "chat 7 x",
      [](Recorder& r) { r.myId = 7; } },
    { "echo of the own whisper plays nothing", "xwis", 7, [](Body& b) { Enciphered(b, "e"); }, "whisper 7 e",
      [](Recorder& r) { WhisperJustSent(r); r.appActive = false; } },
  };
  RunCases(cases, std::size(cases));
}

TEST(TheRoomDispatchChat, WhisperCountFollowsRefusalsAndEchoes) {
  Recorder r;
  WhisperJustSent(r);
  TheRoomDispatch d(r);
  auto send = [&](const fw::MemoryBlock& m) { d.PacketReceivedImpl(m.Int32Value(0), m); };
  send(Message("talk", 7, Body(false).cstr("no").bytes(), false));
  // Refusal and echo each settle one whisper, so the count goes from 2 to 1 here and to 0 after
  // the echo.
  EXPECT_EQ(r.whisperCount, 1);
  Body b(false);
  Enciphered(b, "echo");
  send(Message("xwis", 7, b.bytes(), false));
  EXPECT_EQ(r.whisperCount, 0);
  r.whisperCount = 3;
  // Eight seconds after the whisper the pending ones are given up together: one late line takes
  // the count from 3 straight to 0.
  r.now = 9000000;
  send(Message("talk", 7, Body(false).cstr("late").bytes(), false));
  EXPECT_EQ(r.whisperCount, 0);
}

}  // namespace
