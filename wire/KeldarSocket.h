#pragma once
// The connection to one chat server. It settles the byte order with the server at the
// start of every connection, cuts the stream into whole messages for the session, and
// builds every message the client sends, one virtual builder per message type.
//
// Two ways out: most builders go through SENDTOSERVER, which drops a message until the
// session is fully logged on; the log-on messages and a few others call Write themselves
// and go out whenever the socket is connected. Write hides the platform socket's own, so
// every write made through the session passes the packet log. Both ask Event_Sending
// first: there the session holds what its scripts send to a budget.
//
// Edges:
// - A PacketReceived handler runs inside the data event, one message at a time; it may
//   write, disconnect, close or destroy the socket, and no further message of that read is
//   delivered after a close, a disconnect (ryit cleared) or the socket's end.
// - The server's opening message ("tiyr" or "ryit") is taken whole; what came with it in
//   the same read is framed as the following messages.
// - A header whose length is negative or larger than any message we accept ends the
//   connection: it is logged, the socket closes, and Event_ProtocolError runs.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/base/Color.h"
#include "platform/base/MemoryBlock.h"
#include "net/TCPDNSSocket.h"
#include "wire/KeldarFramer.h"

// The name-resolving socket.
using KeldarSocketBase = TCPDNSSocket;

class KeldarSocket : public KeldarSocketBase {
public:
  // Expires when the socket (and the room built on it) is destroyed: a weak hold for those
  // that must not keep a closed tab alive.
  std::weak_ptr<const void> LifeToken() const { return alive_; }
  KeldarSocket();
  ~KeldarSocket() override;

  // ---- properties, in declaration order ----
  std::string sessionNick;
  // Keeps the name the connection logs on with; an open window that shows it looks again.
  void RememberNick(const std::string& nick);
  int64_t currentUserId { 0 };
  bool fullyloggedin { false };
  int64_t lastInboundTicks { 0 };
  int64_t lastOutboundTicks { 0 };
  uint8_t logpackets { 0 };  // 0 off, 1 on
  std::string Kaddy;
  int64_t Kport { 9998 };
  bool pwSent { false };
  bool retryregistration { false };
  bool ryit { false };
  bool sentregi { false };
  // The server's text encoding by name ("windows-1252", "UTF-8"); empty for none.
  std::string serverTextEncoding;
  bool servertype { false };  // true little-endian, false big-endian
  int64_t userroomid { 0 };

  // ---- operations ----
  virtual bool AlreadyConnected();
  virtual std::string LogNavigationError(int64_t code);
  virtual std::string LogServerDown(int64_t code, const std::string& text);

  virtual void sendAutr(const std::string& answer);
  virtual void sendBagProp(int64_t propId, uint32_t checksum);
  virtual void sendBlow(int64_t flags, bool toAllUsers, int64_t reference, const std::string& receivers,
                        int64_t subTag, const std::string& text);
  virtual void sendBye();
  virtual void sendDoorLoc(int64_t roomId, int64_t spotId, int64_t x, int64_t y);
  // A 'draw' stroke carries its point count and length in 16 bits: longer paths are not sent.
  static constexpr int64_t kMaxDrawPoints = 8187;
  // A text stroke's font name travels with a length byte.
  static constexpr size_t kMaxDrawFontBytes = 255;
  // A font name from outside (a room's script, another user's stroke) as it is kept: cut to
  // what that byte holds, at a character boundary, and never cut to nothing, so the fonts
  // and wrapped lines kept by name hold short keys and a name keeps its meaning.
  static std::string CutFontName(std::string_view name);
  virtual void sendDraw(bool fill, bool front, fw::Color penColor, int64_t penSize,
                        const std::vector<int64_t>& points, uint8_t penAlpha, uint8_t fillAlpha,
                        fw::Color fillColor);
  virtual void sendDrawClear(int64_t command);
  virtual void sendDrawEllipse(bool fill, bool front, uint8_t penAlpha, uint8_t fillAlpha,
                               fw::Color penColor, fw::Color fillColor, int64_t penSize,
                               const std::vector<int64_t>& shape);
  virtual void sendDrawText(int64_t x, int64_t y, const std::string& text);
  virtual void sendDrawTextStyled(int64_t x, int64_t y, const std::string& text, const std::string& font,
                                  int64_t size, bool bold, bool italic, bool underline, fw::Color color,
                                  uint8_t alpha, bool front);
  virtual void sendExtendedInfoRequest();
  virtual void sendFace(int64_t face);
  virtual void sendFaceColor(int64_t colour);
  virtual void sendFileQuery(const std::string& fileName);
  virtual void sendGetip();
  virtual void sendGlobalMsg(const std::string& text);
  virtual void sendLockRoom(int64_t roomId, int64_t doorId);
  virtual void sendMacroDress(const std::vector<int64_t>& propIds, int64_t face, int64_t colour);
  virtual void sendNewRoom();  // 'nRom', header only, through the send path
  virtual void sendNewSpot();
  virtual void sendOperatorRequest(const std::string& password);
  virtual void sendPing();
  virtual void sendPong();
  virtual void sendPropDelete(int64_t index);
  virtual void sendPropDress(const std::vector<int64_t>& propIds);
  virtual void sendPropDrop(int64_t x, int64_t y, int64_t propId, uint32_t checksum);
  virtual void sendPropMove(int64_t x, int64_t y, int64_t index);
  virtual void sendPropRequest(int64_t propId);
  virtual void sendRegistration(int64_t a, int64_t b);
  virtual void sendRoomListRequest();
  virtual void sendRoomMsg(const std::string& text);
  virtual void sendRoomNav(int64_t roomId);
  virtual void sendSetPicLoc(int64_t roomId, int64_t spotId, int64_t y, int64_t x);
  virtual void sendSignalMsg(const std::string& text, int64_t target);
  virtual void sendSpotDelete(int64_t spotId);
  virtual void sendSpotState(int64_t reference, int64_t roomId, int64_t spotId, int64_t state);
  virtual void sendSusrMsg(const std::string& text);
  virtual void sendTalk(int64_t reference, const std::string& text);
  virtual void sendUnlockroom(int64_t roomId, int64_t doorId);
  virtual void sendUserListRequest();
  virtual void sendUserLocation(int64_t x, int64_t y);
  virtual void sendUserName(const std::string& name, bool remember);
  virtual void sendWhisper(int64_t reference, int64_t target, const std::string& text);
  virtual void sendXtlk(const std::string& text, int64_t reference);

  // Writes the message once the session is fully logged on; drops it before.
  void SENDTOSERVER(const std::string& message);
  // Writes the bytes as they are, in one call, and logs them when logpackets is on.
  void Write(const std::string& message);
  // A message Event_Sending held back goes out now, the way it would have gone then: after
  // the log-on (dropped while not fully logged on) or at once.
  void SendHeld(const std::string& message, bool afterLogon);
  // Also drops what is buffered for framing.
  void Close();
  // True once this connection has said goodbye: until the next connection nothing is
  // written and no message is delivered.
  bool SaidGoodbye() const { return saidGoodbye_; }

  // Takes bytes as if read from the socket and delivers the whole messages among them.
  // The data event runs this with everything the socket has read.
  void ReceiveBytes(std::string_view bytes);
  // True while the messages of one read are being delivered: what they show may wait for
  // Event_MessagesHandled, which comes once after the last of them.
  bool ReceivingMessages() const { return receiving_ > 0; }

  // The platform socket's events are handled here, once for every session; the subclass
  // hears of a new connection through Event_ServerConnected, after the reset below it.
  void Event_Connected() final;
  void Event_DataAvailable() final;

  // ---- events for the subclass ----
  virtual void Event_ServerConnected() {}
  virtual void Event_DataSent() {}
  // type is the 32-bit type widened with its sign; data the whole message, header included.
  virtual void Event_PacketReceived(int64_t type, fw::MemoryBlock data) { (void)type; (void)data; }
  // The stream broke (a length no message can have). The socket is closed already; by
  // default this goes the way of a lost connection, through the error event.
  virtual void Event_ProtocolError(const std::string& why);
  // After the messages of one read, unless a handler destroyed the socket.
  virtual void Event_MessagesHandled() {}
  // Every message on its way out through SENDTOSERVER (afterLogon) or Write: false holds it
  // back, to be dropped or sent later through SendHeld.
  virtual bool Event_Sending(const std::string& message, bool afterLogon) {
    (void)message;
    (void)afterLogon;
    return true;
  }

  // A message type from its four characters, the first in the most significant byte.
  static constexpr uint32_t Type(const char (&four)[5]) {
    return uint32_t(uint8_t(four[0])) << 24 | uint32_t(uint8_t(four[1])) << 16 |
           uint32_t(uint8_t(four[2])) << 8 | uint32_t(uint8_t(four[3]));
  }
  // The packet-log entry of one message: label and text. At most kPacketLogBytes body bytes
  // are written out; secrets (log-on, operator and room passwords) give only their length.
  static constexpr size_t kPacketLogBytes = 4096;
  static constexpr fw::Color kPacketSentColour = fw::Color::RGB(0x00, 0xAA, 0x00);
  static constexpr fw::Color kPacketReceivedColour = fw::Color::RGB(0xDD, 0x00, 0x00);
  static std::pair<std::string, std::string> PacketLogEntry(const std::string& message, bool littleEndian);

  // Fields take the low bits of their 64-bit values.
  static int16_t Low16(int64_t v) { return static_cast<int16_t>(static_cast<uint16_t>(v)); }
  static int32_t Low32(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }

  // Unsent bytes past which Write drops new messages: twice the largest message.
  static constexpr int64_t kMaxUnsentBytes = 2 * KeldarFramer::kMaxMessageSize;

protected:
  // A zeroed block of 12 + bodyLength bytes in the server's byte order with type and length.
  fw::MemoryBlock NewMessage(uint32_t type, int64_t bodyLength, int64_t reference = 0) const;
  void debugLog(int64_t category, const std::string& text, uint32_t colour) const;

private:
  void sendBareRequest(uint32_t type, bool direct, int64_t reference = 0);
  void sendPlainText(uint32_t type, const std::string& text, bool keepBreaks, int64_t reference, bool direct);
  void sendShort(uint32_t type, int64_t value, bool direct);
  void sendShortPair(uint32_t type, int64_t first, int64_t second, bool direct);
  void sendLengthPrefixed(uint32_t type, const std::string& bytes);
  void sendLoggedOn(const std::string& message);
  void writeOut(const std::string& message);  // the unsent bound, the write and the packet log
  std::string prepareChatText(const std::string& text, bool keepBreaks) const;
  std::string prepareUserName(const std::string& name) const;
  void protocolError(const std::string& what);
  void deliverBuffered();  // the messages of one read, then Event_MessagesHandled
  void deliverMessages(const std::weak_ptr<bool>& alive);

  KeldarFramer framer_;
  int receiving_ { 0 };
  bool dropping_ { false };  // Write drops while the server leaves too much unread
  bool saidGoodbye_ { false };  // this connection's 'bye ' has gone out
  std::shared_ptr<bool> alive_ { std::make_shared<bool>(true) };
};
