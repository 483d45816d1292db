// Room talk and whispers, plain and enciphered, and script signals of other clients.
#include "core/Strings.h"
#include "wire/KeldarCrypt.h"
#include "room/dispatch/TheRoomDispatch.h"

namespace {

// The enciphered line of 'xtlk' and 'xwis': a field length that counts itself and the
// closing zero, then the bytes. A length below 3 carries no text.
std::string Enciphered(const fw::MemoryBlock& m) {
  const int64_t n = m.Int16Value(12) - 3;
  if (n <= 0) return {};
  return KeldarCrypt::DecryptString(fw::MemoryBlock::FromString(m.StringValue(14, n)));
}

}  // namespace

// A talk line from the own id soon after a group whisper is the server refusing that
// whisper. The echo of a line the user just said in the room is not: it is shown. Every own
// echo takes its line's record as it comes, also while no whisper waits: a record left
// behind would take a later refusal for that echo.
bool TheRoomDispatch::whisperRefused(const fw::MemoryBlock& m, const std::string& text) {
  if (m.Int32Value(8) != mHooks.currentUserId()) return false;
  if (mHooks.TakeOwnTalkEcho(text)) return false;
  int64_t& pending = mHooks.mWhisperSentCount();
  if (pending <= 0) return false;
  if (mHooks.Microseconds() - mHooks.mWhisperSentTime() >= 3000000.0) {
    pending = 0;
    return false;
  }
  --pending;
  mHooks.logmsg(Strings::whispernotdelivered(), fw::Color::RGB(255, 0, 0));
  return true;
}

void TheRoomDispatch::talk(const fw::MemoryBlock& m) {
  const std::string text = m.CString(12);
  if (whisperRefused(m, text)) return;
  mHooks.CHAT(m.Int32Value(8), text, false);
}

void TheRoomDispatch::xtlk(const fw::MemoryBlock& m) {
  const std::string text = Enciphered(m);
  if (whisperRefused(m, text)) return;
  mHooks.CHAT(m.Int32Value(8), text, false);
}

void TheRoomDispatch::whis(const fw::MemoryBlock& m) { mHooks.CHAT(0, m.CString(12), true); }

void TheRoomDispatch::xwis(const fw::MemoryBlock& m) {
  const int64_t from = m.Int32Value(8);
  const std::string text = Enciphered(m);
  int64_t& pending = mHooks.mWhisperSentCount();
  if (pending > 0 && from == mHooks.currentUserId()) --pending;
  mHooks.CHAT(from, text, true);
  if (!mHooks.AppActive() && from != mHooks.currentUserId()) mHooks.PlayInternalSound("Whispered");
}

void TheRoomDispatch::zrns(const fw::MemoryBlock& m) {
  const int64_t sender = m.Int32Value(8);
  const int64_t target = m.Int32Value(12);
  mHooks.Signal(sender, target, m.CString(16));
}
