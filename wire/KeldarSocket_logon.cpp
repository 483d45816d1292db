// The log-on messages, the operator request and the name change: all written straight
// away, so they work before the log-on is complete.
#include <algorithm>

#include "core/PrefWatch.h"
#include "core/StringUtils.h"
#include "wire/KeldarCrypt.h"
#include "wire/KeldarSocket.h"
#include "wire/KeldarSocketHooks.h"
#include "wire/WireText.h"

namespace {

constexpr int64_t kNameMax = 31;
constexpr int64_t kLengthByteMax = 255;

KeldarSocketHooks::Registration registrationSettings() { return KeldarSocketHooks::CurrentRegistration(); }

}  // namespace

std::string KeldarSocket::prepareUserName(const std::string& name) const {
  // Every character gives at least a byte on the wire, so only the name's start can reach
  // the 31 it holds: a script's 16 MiB name is not converted whole for them.
  constexpr int64_t kConvertedMax = 16 << 10;
  const std::string start = int64_t(name.size()) > kConvertedMax ? StringUtils::trunkUnicode(name, kConvertedMax) : name;
  bool utf8 = true;
  std::string out = WireText::DefineOutEncoding(start, serverTextEncoding, &utf8);
  std::replace(out.begin(), out.end(), '\0', '!');
  return WireText::CutForWire(out, kNameMax, utf8, serverTextEncoding);
}

void KeldarSocket::sendRegistration(int64_t, int64_t) {
  if (sentregi) return;
  const auto settings = registrationSettings();
  fw::MemoryBlock m = NewMessage(Type("regi"), 128);
  m.SetUInt32Value(12, settings.identity1[0]);
  m.SetUInt32Value(16, settings.identity1[1]);
  std::string name = StringUtils::CleanUserName(sessionNick.empty() ? settings.userName : sessionNick);
  if (name.empty()) name = "Guest";
  m.SetPString(20, prepareUserName(name));
  m.SetUInt32Value(84, 0x80000008u);
  m.SetUInt32Value(88, settings.identity2[0]);
  m.SetUInt32Value(92, settings.identity2[1]);
  m.SetInt32Value(96, 72000);
  m.SetInt32Value(100, 72000);
  m.SetInt32Value(104, 72000);
  m.SetInt16Value(108, static_cast<int16_t>(userroomid));
  m.SetStringValue(110, ("KC" + std::to_string(settings.versionShort)).substr(0, 6));
  m.SetInt32Value(116, static_cast<int32_t>(settings.versionShort));
  m.SetInt32Value(120, 65);
  m.SetInt32Value(124, retryregistration ? 273 : 337);
  m.SetInt32Value(128, 1);
  m.SetInt32Value(132, 1);
  sentregi = true;
  Write(m.ToString());
}

void KeldarSocket::sendLengthPrefixed(uint32_t type, const std::string& bytes) {
  fw::MemoryBlock m = NewMessage(type, static_cast<int64_t>(bytes.size()) + 1);
  m.SetPString(12, bytes);
  Write(m.ToString());
}

void KeldarSocket::sendAutr(const std::string& answer) {
  // The length byte holds at most 255; cut the typed text at a character boundary first.
  const std::string text = StringUtils::trunkUnicode(answer, kLengthByteMax);
  sendLengthPrefixed(Type("autr"), KeldarCrypt::EncryptString(fw::MemoryBlock::FromString(text)));
}

void KeldarSocket::sendOperatorRequest(const std::string& password) {
  pwSent = true;
  // Already enciphered by the caller: bytes, cut only to what the length byte can say.
  sendLengthPrefixed(Type("susr"), password.substr(0, kLengthByteMax));
}

void KeldarSocket::RememberNick(const std::string& nick) {
  if (sessionNick == nick) return;
  sessionNick = nick;
  PrefWatch::Changed();
}

void KeldarSocket::sendUserName(const std::string& name, bool remember) {
  const std::string cleaned = StringUtils::CleanUserName(name);
  if (cleaned.empty()) return;
  if (remember) RememberNick(cleaned);
  sendLengthPrefixed(Type("usrN"), prepareUserName(cleaned));
}

void KeldarSocket::sendExtendedInfoRequest() {
  const auto settings = registrationSettings();
  const std::string version =
      "KC" + std::to_string(settings.versionMajor) + std::to_string(settings.versionMinor);
  // The length field says 16 whatever the version text adds; the servers expect that.
  fw::MemoryBlock m = NewMessage(Type("sInf"), 16);
  m.SetSize(24 + static_cast<int64_t>(version.size()));
  m.SetInt32Value(12, 0x70);
  m.SetUInt32Value(16, Type("TYPE"));
  m.SetInt32Value(20, 4);
  m.SetStringValue(24, version);
  Write(m.ToString());
}
