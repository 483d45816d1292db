// The two ways out, the common message layout and the packet log.
#include <algorithm>
#include <utility>

#include "platform/loop/Loop.h"
#include "wire/KeldarSocket.h"
#include "wire/KeldarSocketHooks.h"

fw::MemoryBlock KeldarSocket::NewMessage(uint32_t type, int64_t bodyLength, int64_t reference) const {
  fw::MemoryBlock m(12 + bodyLength);
  m.SetLittleEndian(servertype);
  m.SetUInt32Value(0, type);
  m.SetInt32Value(4, static_cast<int32_t>(bodyLength));
  m.SetInt32Value(8, static_cast<int32_t>(reference));
  return m;
}

void KeldarSocket::SENDTOSERVER(const std::string& message) {
  if (fullyloggedin && Event_Sending(message, true)) sendLoggedOn(message);
}

void KeldarSocket::Write(const std::string& message) {
  if (Event_Sending(message, false)) writeOut(message);
}

void KeldarSocket::SendHeld(const std::string& message, bool afterLogon) {
  if (!afterLogon)
    writeOut(message);
  else if (fullyloggedin)
    sendLoggedOn(message);
}

void KeldarSocket::sendLoggedOn(const std::string& message) {
  Event_DataSent();
  writeOut(message);
  lastOutboundTicks = fw::Ticks();
}

void KeldarSocket::writeOut(const std::string& message) {
  if (saidGoodbye_) return;
  // A server that stops reading while a room's scripts go on talking would have every
  // message kept here, without end: past the bound new ones are dropped until it has read
  // enough, with a line when that starts and one when it ends.
  if (BytesLeftToSend() > kMaxUnsentBytes) {
    if (!std::exchange(dropping_, true))
      debugLog(3, "the server has left " + std::to_string(BytesLeftToSend()) +
                      " bytes unread: messages to it are dropped until it reads", 0xCC0000);
    return;
  }
  if (std::exchange(dropping_, false)) debugLog(3, "the server reads again: messages to it go out", 0x00AA00);
  KeldarSocketBase::Write(message);
  if (logpackets == 0 || !KeldarSocketHooks::PacketLog) return;
  auto [label, text] = PacketLogEntry(message, servertype);
  KeldarSocketHooks::PacketLog(label, kPacketSentColour, text);
}

std::pair<std::string, std::string> KeldarSocket::PacketLogEntry(const std::string& message, bool littleEndian) {
  std::string label;
  for (size_t i = 0; i < 4 && i < message.size(); ++i)
    if (message[i] != '\0') label.push_back(message[i]);
  if (message.size() < 12) return {label, "\n\\x"};
  // The label reads length and reference in the connection's order, so they read right.
  fw::MemoryBlock head = fw::MemoryBlock::FromString(std::string_view(message).substr(0, 12));
  head.SetLittleEndian(littleEndian);
  label += "[" + std::to_string(head.Int32Value(4)) + "][" + std::to_string(head.Int32Value(8)) + "]";

  const size_t bodySize = message.size() - 12;
  const uint32_t type = head.UInt32Value(0);
  // Credentials, operator passwords and room descriptions (which carry the room's password)
  // stay out of the log, enciphered or not.
  if (type == Type("autr") || type == Type("susr") || type == Type("room") || type == Type("sRom"))
    return {label, "\n(" + std::to_string(bodySize) + " bytes not logged)"};
  // A room's entry password goes out as a talk line.
  static constexpr std::string_view kRoomPassword = "'roompassword ";
  if (type == Type("talk") && std::string_view(message).substr(12).starts_with(kRoomPassword))
    return {label, "\n(" + std::to_string(bodySize) + " bytes not logged)"};

  // A prop or picture transfer is megabytes: its start is enough to recognise it, and the
  // view is not flooded.
  static constexpr char kHex[] = "0123456789ABCDEF";
  const size_t shown = std::min(bodySize, kPacketLogBytes);
  std::string text = "\n\\x";
  text.reserve(3 + shown * 4 + 32);
  for (size_t i = 12; i < 12 + shown; ++i) {
    if (i > 12) text += "\\x";
    const auto b = static_cast<uint8_t>(message[i]);
    text.push_back(kHex[b >> 4]);
    text.push_back(kHex[b & 15]);
  }
  if (shown < bodySize) text += "... (" + std::to_string(bodySize) + " bytes)";
  return {label, text};
}
