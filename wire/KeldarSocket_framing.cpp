// Data arrival: the byte-order handshake and the cutting of whole messages.
#include "platform/loop/Loop.h"
#include "wire/KeldarSocket.h"

void KeldarSocket::Event_DataAvailable() {
  lastInboundTicks = fw::Ticks();
  framer_.Take(ReadAll());
  deliverBuffered();
}

void KeldarSocket::ReceiveBytes(std::string_view bytes) {
  framer_.Append(bytes);
  deliverBuffered();
}

void KeldarSocket::deliverBuffered() {
  // Kept on the stack because a handler may destroy the socket: once this has expired, no member
  // may be touched, not even receiving_.
  const std::weak_ptr<bool> alive = alive_;
  // A count rather than a flag: a read nested inside a waiting handler raises it to 2 and leaves
  // it at 1 for the outer one.
  ++receiving_;
  deliverMessages(alive);
  if (alive.expired()) return;
  --receiving_;
  Event_MessagesHandled();
}

void KeldarSocket::deliverMessages(const std::weak_ptr<bool>& alive) {
  while (true) {
    if (saidGoodbye_) {
      framer_.Clear();
      return;
    }
    // Looked up again each round: when the handshake and a message share a read, the first round
    // sets ryit and the second cuts the message.
    const bool handshakeDone = ryit;
    fw::MemoryBlock message;
    switch (framer_.Next(handshakeDone, servertype, message)) {
      case KeldarFramer::Result::NeedMore:
        return;
      case KeldarFramer::Result::BadLength:
        protocolError("message length " + std::to_string(framer_.BadLengthValue()));
        return;
      case KeldarFramer::Result::BadOpening:
        protocolError("no handshake in the first " + std::to_string(framer_.Buffered()) + " bytes");
        return;
      case KeldarFramer::Result::Handshake:
        // Set before the event, so that a disconnect inside the handler, which clears it, is still
        // seen by the check below.
        ryit = true;
        Event_PacketReceived(Type("ryit"), fw::MemoryBlock(12));
        break;
      case KeldarFramer::Result::Message: {
        // Read in its own statement: within the call, the move might empty message first.
        const int64_t type = message.Int32Value(0);
        Event_PacketReceived(type, std::move(message));
        break;
      }
    }
    // The handler may have destroyed us, or ended the connection (a disconnect clears
    // ryit): what is left of this read belongs to nobody now.
    if (alive.expired()) return;
    if (!ryit) {
      framer_.Clear();
      return;
    }
  }
}

void KeldarSocket::protocolError(const std::string& what) {
  const std::string why = "protocol error: " + what + " from " + Kaddy +
                          ":" + std::to_string(Kport) + ", connection closed";
  debugLog(3, why, 0xFF0000);
  Close();
  Event_ProtocolError(why);
}

void KeldarSocket::Event_ProtocolError(const std::string& why) {
  (void)why;
  Event_Error(kLostConnection);
}
