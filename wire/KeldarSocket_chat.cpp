// Chat and text messages, the keep-alive pair and the goodbye.
#include "core/StringUtils.h"
#include "wire/KeldarCrypt.h"
#include "wire/KeldarSocket.h"
#include "wire/WireText.h"

namespace {

// Chat texts stay two bytes short of what the cipher can take.
constexpr int64_t kChatTextMax = 254;

std::string encipher(const std::string& text) {
  return KeldarCrypt::EncryptString(fw::MemoryBlock::FromString(text));
}

}  // namespace

// Cleans the line, converts it to the server's encoding and only then cuts it, because the limit
// counts encoded bytes: 200 two-byte characters make 400 bytes, far over 254. The conversion
// reports through utf8 which kind of bytes the cut has to deal with.
std::string KeldarSocket::prepareChatText(const std::string& text, bool keepBreaks) const {
  bool utf8 = true;
  const std::string encoded =
      WireText::DefineChatOutEncoding(StringUtils::SanitizeChatLine(text, keepBreaks), serverTextEncoding, &utf8);
  return WireText::CutForWire(encoded, kChatTextMax, utf8, serverTextEncoding);
}

void KeldarSocket::sendPlainText(uint32_t type, const std::string& text, bool keepBreaks, int64_t reference,
                                 bool direct) {
  const std::string t = prepareChatText(text, keepBreaks);
  // One byte more than the text: the block starts zeroed, so its last byte ends the string.
  // "hello" gives a body of 6, with the text at 12 to 16 and the zero at 17.
  fw::MemoryBlock m = NewMessage(type, static_cast<int64_t>(t.size()) + 1, reference);
  m.SetStringValue(12, t);
  if (direct)
    Write(m.ToString());
  else
    SENDTOSERVER(m.ToString());
}

void KeldarSocket::sendTalk(int64_t reference, const std::string& text) {
  sendPlainText(Type("talk"), text, true, reference, true);
}

void KeldarSocket::sendGlobalMsg(const std::string& text) { sendPlainText(Type("gmsg"), text, true, 0, false); }
void KeldarSocket::sendRoomMsg(const std::string& text) { sendPlainText(Type("rmsg"), text, false, 0, false); }
void KeldarSocket::sendSusrMsg(const std::string& text) { sendPlainText(Type("smsg"), text, true, 0, true); }

void KeldarSocket::sendXtlk(const std::string& text, int64_t reference) {
  const std::string t = encipher(prepareChatText(text, true));
  const auto n = static_cast<int64_t>(t.size());
  fw::MemoryBlock m = NewMessage(Type("xtlk"), n + 3, reference);
  // The count covers its own two bytes, the text and the closing zero: 10 enciphered bytes give
  // 13, with the text at 14 to 23 and the zero at 24.
  m.SetInt16Value(12, static_cast<int16_t>(n + 3));
  m.SetStringValue(14, t);
  SENDTOSERVER(m.ToString());
}

void KeldarSocket::sendWhisper(int64_t reference, int64_t target, const std::string& text) {
  const std::string t = encipher(prepareChatText(text, true));
  const auto n = static_cast<int64_t>(t.size());
  // The target adds 4 bytes to the layout of sendXtlk: 10 enciphered bytes make a body of 17,
  // while the count at 16 still says 13.
  fw::MemoryBlock m = NewMessage(Type("xwis"), n + 7, reference);
  m.SetInt32Value(12, static_cast<int32_t>(target));
  m.SetInt16Value(16, static_cast<int16_t>(n + 3));
  m.SetStringValue(18, t);
  Write(m.ToString());
}

// Unlike the chat messages, the text goes out as given: it is not cleaned, converted or cut here.
void KeldarSocket::sendSignalMsg(const std::string& text, int64_t target) {
  const auto s = static_cast<int64_t>(text.size());
  fw::MemoryBlock m = NewMessage(Type("zrns"), s + 5);
  m.SetInt32Value(12, static_cast<int32_t>(target));
  m.SetStringValue(16, text);
  SENDTOSERVER(m.ToString());
}

void KeldarSocket::sendBlow(int64_t flags, bool toAllUsers, int64_t reference, const std::string& receivers,
                            int64_t subTag, const std::string& text) {
  const auto l = static_cast<int64_t>(receivers.size());
  const auto x = static_cast<int64_t>(text.size());
  // The 13 is flags, receiver count and sub tag at 4 bytes each, plus the closing zero. Two
  // receivers (8 bytes) and a 5-byte text give a body of 26, the sub tag at 28 and the text at 32.
  fw::MemoryBlock m = NewMessage(Type("blow"), l + x + 13, reference);
  m.SetInt32Value(12, static_cast<int32_t>(flags));
  m.SetInt32Value(16, toAllUsers ? -1 : static_cast<int32_t>(l / 4));
  m.SetStringValue(20, receivers);
  m.SetUInt32Value(20 + l, static_cast<uint32_t>(subTag));
  m.SetStringValue(24 + l, text);
  Write(m.ToString());
}

void KeldarSocket::sendBareRequest(uint32_t type, bool direct, int64_t reference) {
  const std::string m = NewMessage(type, 0, reference).ToString();
  if (direct)
    Write(m);
  else
    SENDTOSERVER(m);
}

void KeldarSocket::sendPing() { sendBareRequest(Type("ping"), false, currentUserId); }
void KeldarSocket::sendPong() { sendBareRequest(Type("pong"), false, currentUserId); }
void KeldarSocket::sendBye() {
  // Goes out before the flag below is raised, since that flag stops all writing. Before the log-on
  // SENDTOSERVER drops the message, so the flag then stays down.
  sendBareRequest(Type("bye "), false);
  // Once it is said the connection is left: nothing more goes out on it, and what the
  // server still sends is not handled, so the left room's scripts hear nothing more.
  if (fullyloggedin) saidGoodbye_ = true;
}
