// Avatar, room, door, spot and list messages: small fixed layouts of 16-bit fields.
#include <string>

#include "wire/KeldarSocket.h"

// The body is two 16-bit fields straight after the 12-byte header, at 12 and 14. With direct set,
// the message goes through Write, which does not look at fullyloggedin; otherwise SENDTOSERVER
// drops it silently until logon is complete. Event_Sending can stop it on both routes.
void KeldarSocket::sendShortPair(uint32_t type, int64_t first, int64_t second, bool direct) {
  fw::MemoryBlock m = NewMessage(type, 4);
  m.SetInt16Value(12, Low16(first));
  m.SetInt16Value(14, Low16(second));
  if (direct)
    Write(m.ToString());
  else
    SENDTOSERVER(m.ToString());
}

// One-field form of sendShortPair, with the same choice of route.
void KeldarSocket::sendShort(uint32_t type, int64_t value, bool direct) {
  fw::MemoryBlock m = NewMessage(type, 2);
  m.SetInt16Value(12, Low16(value));
  if (direct)
    Write(m.ToString());
  else
    SENDTOSERVER(m.ToString());
}

void KeldarSocket::sendFace(int64_t face) { sendShort(Type("usrF"), face, false); }
void KeldarSocket::sendFaceColor(int64_t colour) { sendShort(Type("usrC"), colour, false); }

// The wire puts the vertical coordinate first.
void KeldarSocket::sendUserLocation(int64_t x, int64_t y) { sendShortPair(Type("uLoc"), y, x, false); }

// Entries are 8 bytes apart and only the id in their first half is set here. Three ids give a body
// of 28 bytes, with ids at 16, 24 and 32. An empty list still sends a count of 0.
void KeldarSocket::sendPropDress(const std::vector<int64_t>& propIds) {
  const auto p = static_cast<int64_t>(propIds.size());
  fw::MemoryBlock m = NewMessage(Type("usrP"), 8 * p + 4);
  m.SetInt32Value(12, static_cast<int32_t>(p));
  for (int64_t i = 0; i < p; ++i) m.SetInt32Value(16 + 8 * i, Low32(propIds[i]));
  SENDTOSERVER(m.ToString());
}

// Face and colour come before the count, so the entries start at 20 instead of the 16 used by
// sendPropDress. Two ids give a body of 24 bytes, with ids at 20 and 28.
void KeldarSocket::sendMacroDress(const std::vector<int64_t>& propIds, int64_t face, int64_t colour) {
  const auto p = static_cast<int64_t>(propIds.size());
  fw::MemoryBlock m = NewMessage(Type("usrD"), 8 * p + 8);
  m.SetInt16Value(12, Low16(face));
  m.SetInt16Value(14, Low16(colour));
  m.SetInt32Value(16, static_cast<int32_t>(p));
  for (int64_t i = 0; i < p; ++i) m.SetInt32Value(20 + 8 * i, Low32(propIds[i]));
  SENDTOSERVER(m.ToString());
}

void KeldarSocket::sendRoomNav(int64_t roomId) { sendShort(Type("navR"), roomId, false); }

void KeldarSocket::sendLockRoom(int64_t roomId, int64_t doorId) { sendShortPair(Type("lock"), roomId, doorId, false); }
// Unlike sendLockRoom this takes the direct route, so it does not wait for fullyloggedin and does
// not refresh lastOutboundTicks.
void KeldarSocket::sendUnlockroom(int64_t roomId, int64_t doorId) {
  sendShortPair(Type("unlo"), roomId, doorId, true);
}

// The reference travels in the header at offset 8, not in the body, which holds just the three
// 16-bit fields.
void KeldarSocket::sendSpotState(int64_t reference, int64_t roomId, int64_t spotId, int64_t state) {
  debugLog(2, "sendSpotState spot=" + std::to_string(spotId) + " state=" + std::to_string(state), 0x00FF00);
  fw::MemoryBlock m = NewMessage(Type("sSta"), 6, Low32(reference));
  m.SetInt16Value(12, Low16(roomId));
  m.SetInt16Value(14, Low16(spotId));
  m.SetInt16Value(16, Low16(state));
  Write(m.ToString());
}

namespace {

// Fills the block it is handed and returns it, so the caller must allocate a body of at least 8
// bytes (offsets 12 to 19). The parameters follow the wire order, y before x.
fw::MemoryBlock spotPlace(fw::MemoryBlock m, int64_t roomId, int64_t spotId, int64_t y, int64_t x) {
  m.SetInt16Value(12, KeldarSocket::Low16(roomId));
  m.SetInt16Value(14, KeldarSocket::Low16(spotId));
  m.SetInt16Value(16, KeldarSocket::Low16(y));
  m.SetInt16Value(18, KeldarSocket::Low16(x));
  return m;
}

// Log text in x, y order, the reverse of spotPlace, showing the values as they were before Low16.
std::string placeText(int64_t spotId, int64_t x, int64_t y) {
  return std::to_string(spotId) + " -> (" + std::to_string(x) + "," + std::to_string(y) + ")";
}

}  // namespace

// The log line is written first, so it appears even when SENDTOSERVER then drops the message.
void KeldarSocket::sendDoorLoc(int64_t roomId, int64_t spotId, int64_t x, int64_t y) {
  debugLog(2, "sendDoorLoc id=" + placeText(spotId, x, y), 0x00FF00);
  SENDTOSERVER(spotPlace(NewMessage(Type("coLs"), 8), roomId, spotId, y, x).ToString());
}

// Takes y before x, the opposite of sendDoorLoc. Both are int64_t, so the compiler will not notice
// swapped arguments.
void KeldarSocket::sendSetPicLoc(int64_t roomId, int64_t spotId, int64_t y, int64_t x) {
  debugLog(2, "sendSetPicLoc spot=" + placeText(spotId, x, y), 0x00FF00);
  Write(spotPlace(NewMessage(Type("pLoc"), 8), roomId, spotId, y, x).ToString());
}

void KeldarSocket::sendNewRoom() {
  debugLog(2, "sendNewRoom", 0x00FF00);
  sendBareRequest(Type("nRom"), false);
}

void KeldarSocket::sendNewSpot() {
  debugLog(2, "sendNewSpot", 0x00FF00);
  sendBareRequest(Type("opSn"), false);
}

void KeldarSocket::sendSpotDelete(int64_t spotId) {
  debugLog(2, "sendSpotDelete id=" + std::to_string(spotId), 0x00FF00);
  sendShort(Type("opSd"), spotId, true);
}

void KeldarSocket::sendUserListRequest() { sendBareRequest(Type("uLst"), false); }
void KeldarSocket::sendRoomListRequest() { sendBareRequest(Type("rLst"), false); }
void KeldarSocket::sendGetip() { sendBareRequest(Type("wimi"), true); }

void KeldarSocket::sendFileQuery(const std::string& fileName) {
  // A room-media name never comes near 255 bytes; a longer one is cut to what the length
  // byte can say rather than sent with a length that disagrees with its bytes.
  sendLengthPrefixed(Type("qFil"), fileName.substr(0, 255));
}
